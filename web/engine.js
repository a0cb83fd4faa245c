// The engine: the program's own core, compiled to WebAssembly, run on a
// whole session. One call in, plain objects and typed arrays out.
//
// The module imports nothing, so it is instantiated from its bytes alone,
// which is what lets a page opened from disk carry it inside itself.

export const RECORDS = 10;
export const MM_IN_USE = -1;
export const MM_FREE = -2;
export const NIL = -1;

// What a step is: the program about to read a command word or an integer,
// or the pool right after a collection.
export const STEP_KINDS = ["word", "integer", "collection"];

// How a run ended, by the engine's outcome code: the program's own three
// ends, then the limits a refused session passed.
const OUTCOMES = [
  { ended: "quit" },
  { ended: "end of input", waitingFor: "word" },
  { ended: "end of input", waitingFor: "integer" },
  { refused: "input" },
  { refused: "output" },
  { refused: "steps" },
];

// Instantiates the engine from the bytes of its module and returns
// { limits, run }. `run(input)` takes the session's input, bytes or a string
// (encoded as UTF-8), and returns
//   { ended, waitingFor?, output, steps }   the program's output as bytes,
//                                            and its steps (see copySteps);
//   { refused, limit }                     a session beyond a limit: "input"
//                                            bytes, "output" bytes or "steps".
export async function instantiateEngine(bytes) {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  const e = instance.exports;
  const limits = {
    input: e.inputLimit(),
    output: e.outputLimit(),
    steps: e.stepLimit(),
  };

  function run(input) {
    const session = typeof input === "string" ? new TextEncoder().encode(input) : input;
    if (session.length > limits.input) {
      return { refused: "input", limit: limits.input };
    }
    // Fresh views every time: views taken before a run see nothing if the
    // memory was ever replaced.
    new Uint8Array(e.memory.buffer, e.inputArea(), session.length).set(session);
    const outcome = OUTCOMES[e.run(session.length)];
    if (outcome.refused) {
      return { ...outcome, limit: limits[outcome.refused] };
    }
    const memory = e.memory.buffer;
    return {
      ...outcome,
      output: new Uint8Array(memory, e.outputArea(), e.outputLength()).slice(),
      steps: copySteps(memory, e),
    };
  }

  return { limits, run };
}

// The steps of the last run, one typed array per field, copied out of the
// module's memory. Step i's records are entries i*RECORDS to i*RECORDS+9 of
// key, next and mark, in address order; cursor is a slot (0 to 10, 10 past
// the last record); inputEnd and outputEnd count the bytes consumed and
// written before the step.
function copySteps(memory, e) {
  const count = e.stepCount();
  const column = (Type, pointer, length) => new Type(memory, pointer, length).slice();
  return {
    count,
    kind: column(Uint8Array, e.stepKind(), count),
    cursor: column(Int8Array, e.stepCursor(), count),
    head: column(Int8Array, e.stepHead(), count),
    operationCount: column(Uint32Array, e.stepOperationCount(), count),
    inputEnd: column(Uint32Array, e.stepInputEnd(), count),
    outputEnd: column(Uint32Array, e.stepOutputEnd(), count),
    key: column(Int32Array, e.stepKey(), count * RECORDS),
    next: column(Int8Array, e.stepNext(), count * RECORDS),
    mark: column(Int8Array, e.stepMark(), count * RECORDS),
  };
}

// Step i of a run's steps as one plain object:
// { kind, cursor, head, operationCount, inputEnd, outputEnd,
//   records: [{ address, key, next, mark }] }.
export function stepAt(steps, i) {
  const records = [];
  for (let slot = 0; slot < RECORDS; slot++) {
    const at = i * RECORDS + slot;
    records.push({
      address: slot * 3,
      key: steps.key[at],
      next: steps.next[at],
      mark: steps.mark[at],
    });
  }
  return {
    kind: STEP_KINDS[steps.kind[i]],
    cursor: steps.cursor[i],
    head: steps.head[i],
    operationCount: steps.operationCount[i],
    inputEnd: steps.inputEnd[i],
    outputEnd: steps.outputEnd[i],
    records,
  };
}
