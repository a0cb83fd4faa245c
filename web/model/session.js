// What the page works out from a session: its input, the engine's run of it,
// and what the timeline, the console and the drawing derive from the run.
// Pure but for the engine's run, which is the program's own core.

import { stepAt } from "../engine/engine.js";
import { usedSoFar } from "./pool_picture.js";
import { describeSteps, echoPlaces, sameSteps } from "./timeline.js";

const encoder = new TextEncoder();

// The sentence that says why the engine refused a session.
export function refusal(refused) {
  const limit = refused.limit.toLocaleString("en");
  const what = { input: `${limit} bytes of input`, output: `${limit} bytes of output`, steps: `${limit} steps` };
  return `This session is longer than the engine takes: it has more than ${what[refused.refused]}.`;
}

// The session of input `text`: { input, bytes, result, view, echoes, used,
// same }, or { refused } with the sentence that says why the engine took
// none. `run` is the engine's run where it is already known (Undo's cut);
// otherwise `engine` runs it. Where `before` is a session of the same input
// up to a point, what it worked out for the steps both share is kept:
// Enter and Undo cost what changed, not the session.
//
// `view` is the run as the timeline's modules take it: { count, ended,
// waitingFor, entries, step(i) }; `echoes` where each typed line shows;
// `used` which records each step has handed out so far; `same` how many
// first steps this run shares with the run `basis`, `before`'s.
export function runSession(engine, text, before = null, run = null) {
  const bytes = encoder.encode(text);
  const result = run ?? engine.run(bytes);
  if (result.refused) return { refused: refusal(result) };
  const same = before === null ? 0 : sameSteps(before.bytes, before.result, bytes, result);
  const entries = describeSteps(bytes, result, before?.view.entries, same);
  return {
    input: text,
    bytes,
    result,
    view: {
      count: result.steps.count,
      ended: result.ended,
      waitingFor: result.waitingFor,
      entries,
      step: (i) => stepAt(result.steps, i),
    },
    echoes: echoPlaces(bytes, result, before?.echoes, same),
    used: usedSoFar(result.steps),
    same,
    basis: before?.result ?? null,
  };
}
