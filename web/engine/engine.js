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

// What an action did, by the engine's ActionKind (pool/action.h): the
// scan, the collection, insertion, delete and the sort, in that order.
export const ACTION_KINDS = [
  "scanPasses",
  "scanClaims",
  "scanRunsOff",
  "collectionClears",
  "collectionMarks",
  "collectionRewinds",
  "insertWritesKey",
  "insertWritesNext",
  "insertMovesHead",
  "insertFails",
  "deleteCompares",
  "deleteMovesHead",
  "deleteRelinks",
  "deleteMisses",
  "sortSplits",
  "mergeTakesFirst",
  "mergeTakes",
  "mergeAppendsRest",
  "sortMovesHead",
];

// What an action touched of its record, or of the list and the pool.
export const ACTION_FIELDS = ["none", "key", "next", "mark", "head", "cursor"];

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
// { limits, run, actions }.
//
// `run(input, { actionsFor }?)` takes the session's input, bytes or a string
// (encoded as UTF-8), and returns
//   { ended, waitingFor?, input, output, steps }   the session's bytes, the
//       program's output as bytes, and its steps (see copySteps);
//   { refused, limit }   a session beyond a limit: "input" bytes, "output"
//       bytes or "steps".
// With `actionsFor` (a step, or [from, to]) the result also holds `actions`,
// as actions(result, from, to) gives them.
//
// `actions(result, from, to = from + 1)` gives the actions that come after
// steps from to to - 1 of a run (to at most the last step + 1) (see copyActions): the engine replays that
// part of the session alone, so it costs what the part costs, not the
// session. A part with more actions than limits.actions is cut after a whole
// step: `to` says where.
export async function instantiateEngine(bytes) {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  const e = instance.exports;
  const limits = {
    input: e.inputLimit(),
    output: e.outputLimit(),
    steps: e.stepLimit(),
    actions: e.actionLimit(),
  };
  // The result whose steps and input the module holds: a replay starts from
  // them.
  let held = null;

  function runSession(session) {
    // Fresh views every time: views taken before a run see nothing if the
    // memory was ever replaced.
    new Uint8Array(e.memory.buffer, e.inputArea(), session.length).set(session);
    return OUTCOMES[e.run(session.length)];
  }

  function run(input, { actionsFor } = {}) {
    const session = typeof input === "string" ? new TextEncoder().encode(input) : input;
    if (session.length > limits.input) {
      return { refused: "input", limit: limits.input };
    }
    const outcome = runSession(session);
    if (outcome.refused) {
      held = null;
      return { ...outcome, limit: limits[outcome.refused] };
    }
    const memory = e.memory.buffer;
    const result = {
      ...outcome,
      input: session,
      output: new Uint8Array(memory, e.outputArea(), e.outputLength()).slice(),
      steps: copySteps(memory, e),
    };
    held = result;
    if (actionsFor !== undefined) {
      const [from, to] = Array.isArray(actionsFor) ? actionsFor : [actionsFor, actionsFor + 1];
      result.actions = actions(result, from, to);
    }
    return result;
  }

  function actions(result, from, until = from + 1) {
    const to = Math.min(until, result.steps.count);
    if (!(Number.isInteger(from) && Number.isInteger(to) && from >= 0 && from < to)) {
      throw new RangeError(`no steps ${from} to ${until - 1} in a run of ${result.steps.count}`);
    }
    // Another run since: the module needs this one's steps again. A run
    // made of views of the held run's columns (the same steps, fewer) needs
    // nothing.
    if (held?.steps.kind.buffer !== result.steps.kind.buffer) {
      if (!result.input) throw new TypeError("actions of a run that is neither held nor has its input");
      runSession(result.input);
      held = result;
    }
    const recordedTo = e.actions(from, to);
    if (recordedTo < 0) throw new Error(`the replay of steps ${from} to ${to - 1} differs from the run`);
    return copyActions(e.memory.buffer, e, from, recordedTo);
  }

  return { limits, run, actions };
}

// A column of the module's memory, copied out of it.
const copied = (memory, Type, pointer, length) => new Type(memory, pointer, length).slice();

// The steps of the last run, one typed array per field, copied out of the
// module's memory. Step i's records are entries i*RECORDS to i*RECORDS+9 of
// key, next and mark, in address order; cursor is a slot (0 to 10, 10 past
// the last record); inputEnd and outputEnd count the bytes consumed and
// written before the step.
function copySteps(memory, e) {
  const count = e.stepCount();
  const column = (Type, pointer, length) => copied(memory, Type, pointer, length);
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
    actions: column(Uint16Array, e.stepActions(), count),
  };
}

// The actions of a replayed part, one typed array per field, copied out of
// the module's memory: those that come after steps from to to - 1, in the
// order the program did them. `step` is the step each comes after; record
// and field what it touched; operands three addresses per action (what they
// are depends on the kind, see actionAt); site a place in the source and path
// the calls that led there, as indexes into `sites` ({ file, function, line })
// and `paths` ({ parent, site, ordinal }). Action k's pool is as the action
// left it: cursor, head, and entries k*RECORDS to k*RECORDS+9 of key, next
// and mark.
function copyActions(memory, e, from, to) {
  const count = e.actionCount();
  const column = (Type, pointer, length) => copied(memory, Type, pointer, length);
  const text = (pointer) => {
    const bytes = new Uint8Array(memory, pointer);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  };
  const siteCount = e.siteCount();
  const files = new Uint32Array(memory, e.siteFile(), siteCount);
  const functions = new Uint32Array(memory, e.siteFunction(), siteCount);
  const lines = new Int32Array(memory, e.siteLine(), siteCount);
  const sites = [{ file: "", function: "", line: 0 }];
  for (let i = 1; i < siteCount; i++)
    sites.push({ file: text(files[i]), function: text(functions[i]), line: lines[i] });
  const pathCount = e.pathCount();
  const parents = new Uint8Array(memory, e.pathParent(), pathCount);
  const pathSites = new Uint8Array(memory, e.pathSite(), pathCount);
  const ordinals = new Uint8Array(memory, e.pathOrdinal(), pathCount);
  const paths = [{ parent: 0, site: 0, ordinal: 0 }];
  for (let i = 1; i < pathCount; i++) paths.push({ parent: parents[i], site: pathSites[i], ordinal: ordinals[i] });
  return {
    from,
    to,
    count,
    kind: column(Uint8Array, e.actionKind(), count),
    field: column(Uint8Array, e.actionField(), count),
    step: column(Uint32Array, e.actionStep(), count),
    record: column(Int8Array, e.actionRecord(), count),
    operands: column(Int8Array, e.actionOperands(), count * 3),
    site: column(Uint8Array, e.actionSite(), count),
    path: column(Uint8Array, e.actionPath(), count),
    cursor: column(Int8Array, e.actionCursor(), count),
    head: column(Int8Array, e.actionHead(), count),
    key: column(Int32Array, e.actionKey(), count * RECORDS),
    next: column(Int8Array, e.actionNext(), count * RECORDS),
    mark: column(Int8Array, e.actionMark(), count * RECORDS),
    sites,
    paths,
  };
}

// The calls that led to an action, outermost first: [{ function, file, line,
// ordinal }], line being the first line of the function's body and ordinal
// which of its caller's calls (of functions that tell actions) it was.
function callsOf(actions, path) {
  const calls = [];
  for (let p = path; p !== 0; p = actions.paths[p].parent) {
    const { site, ordinal } = actions.paths[p];
    calls.unshift({ ...actions.sites[site], ordinal });
  }
  return calls;
}

// What an action's operands are, by its kind.
function operandsOf(kind, operands) {
  const [first, second, third] = operands;
  if (kind === "sortSplits") return { runs: [first, second] };
  if (kind.startsWith("merge")) return { runs: [first, second], merged: third };
  if (kind === "deleteMovesHead" || kind === "deleteRelinks") return { unlinked: first };
  return {};
}

// Action k of a replayed part as one plain object:
// { kind, step, record, field, file, line, function, calls, runs?, merged?,
//   unlinked?, cursor, head, records: [{ address, key, next, mark }] }.
// `runs` are the heads of two runs: those a split leaves, or what is left of
// the two that a merge merges (NIL once one is used up); `merged` the head of
// the merged run so far; `unlinked` the record delete unlinks.
export function actionAt(actions, k) {
  const kind = ACTION_KINDS[actions.kind[k]];
  const site = actions.sites[actions.site[k]];
  return {
    kind,
    step: actions.step[k],
    record: actions.record[k],
    field: ACTION_FIELDS[actions.field[k]],
    file: site.file,
    line: site.line,
    function: site.function,
    calls: callsOf(actions, actions.path[k]),
    ...operandsOf(kind, actions.operands.subarray(k * 3, k * 3 + 3)),
    cursor: actions.cursor[k],
    head: actions.head[k],
    records: recordsAt(actions, k),
  };
}

// The actions of a part that come after step `step`: indexes first to
// end - 1.
export function actionsAfter(actions, step) {
  let first = 0;
  while (first < actions.count && actions.step[first] < step) first++;
  let end = first;
  while (end < actions.count && actions.step[end] === step) end++;
  return { first, end };
}

function recordsAt(columns, i) {
  const records = [];
  for (let slot = 0; slot < RECORDS; slot++) {
    const at = i * RECORDS + slot;
    records.push({ address: slot * 3, key: columns.key[at], next: columns.next[at], mark: columns.mark[at] });
  }
  return records;
}

// Step i of a run's steps as one plain object:
// { kind, cursor, head, operationCount, inputEnd, outputEnd, actions,
//   records: [{ address, key, next, mark }] }; actions counts those that come
// after the step.
export function stepAt(steps, i) {
  const records = recordsAt(steps, i);
  return {
    kind: STEP_KINDS[steps.kind[i]],
    cursor: steps.cursor[i],
    head: steps.head[i],
    operationCount: steps.operationCount[i],
    inputEnd: steps.inputEnd[i],
    outputEnd: steps.outputEnd[i],
    actions: steps.actions[i],
    records,
  };
}
