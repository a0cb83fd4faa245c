// Do it mode's steps: the learner performs each action of a command on the
// drawing, and the page waits for it. The actions after one step become the
// learner's steps: one pick each (do_picks.js), compared with the engine's
// next action (or its run of passes) by do_judge.js, or done by the page
// where nothing is to be decided. The answer is always the engine's own
// action. Pure functions of the actions between two steps, as actionAt gives
// them, and the step they start from.

import { mergeTake } from "./action_narration.js";
import { NIL } from "../engine/engine.js";

const slot = (address) => address / 3;
const nextOf = (state, address) => state.records[slot(address)].next;

// The kinds of learner step; "auto" is one the page does by itself: writing
// the key, a split of the sort, an insertion that fails.
export const DO_STEP_KINDS = [
  "scan",
  "clear",
  "mark",
  "rewind",
  "newLink",
  "newHead",
  "compare",
  "unlink",
  "relink",
  "miss",
  "take",
  "rest",
  "sortHead",
  "auto",
];

const record = (address) => ({ on: "record", address });
const control = (name) => ({ on: "control", name });
const target = (address) => (address === NIL ? { on: "nil" } : record(address));

// The prompts never tell the answer: the walk's mark and its end share one,
// and so do delete's compare, its unlink and its miss, so that seeing that
// the walk is done, or that the key was found, is the learner's to do.
const WALK = "Pick the record the walk from the head marks next, or rewind the cursor if the walk is done.";
const DELETE_WALK =
  "Pick the next record whose key delete compares, or, once it has found the key, the link it rewrites; or say that the key is not found.";
const PROMPTS = {
  scan: "Pick the record the scan claims, or say that it runs off the end.",
  clear: "Pick what the collection does first: clear every mark, mark a record, or rewind the cursor.",
  mark: WALK,
  rewind: WALK,
  newLink: "Pick where the new record's link points: a record, or −1.",
  newHead: "Pick where the head points now.",
  compare: DELETE_WALK,
  unlink: DELETE_WALK,
  relink: "Pick where the rewritten link now points: a record, or −1.",
  miss: DELETE_WALK,
  // Once a run is used up, what the merge links next is the head of the
  // rest: the same question, so that seeing it is the learner's too.
  take: "Pick the record the merge links next after its merged run.",
  takeFirst: "Pick the record the merge takes first: it begins the merged run.",
  rest: "Pick the record the merge links next after its merged run.",
  sortHead: "Pick where the head points now that the list is sorted.",
};

// What each kind of step can be answered with: every target some action
// could take at that point, so that a real mistake (a record where delete
// has found its key, rewinding before the walk is done) is judged, and only
// a pick that makes no sense there is refused. Controls go by their names.
const DELETE_PICKS = ["record", "head", "link", "notFound"];
const ACCEPTS = {
  scan: ["record", "runOff"],
  clear: ["clearMarks", "record", "rewind"],
  mark: ["record", "rewind"],
  rewind: ["record", "rewind"],
  newLink: ["record", "nil"],
  newHead: ["record", "nil"],
  compare: DELETE_PICKS,
  unlink: DELETE_PICKS,
  relink: ["record", "nil"],
  miss: DELETE_PICKS,
  take: ["record", "nil"],
  rest: ["record", "nil"],
  sortHead: ["record", "nil"],
  auto: [],
};
// The learner's steps for `actions`, those after one step (the step itself
// is not needed: each action carries the pool as it left it):
// [{ kind, at, first, last, expect, prompt, accepts }]. `at` is the step the
// actions follow, as each action has it; first..last are the actions the
// step performs: a scan's passes go with its claim or its running off;
// delete's rewrite is two steps over one action, "unlink" (which link) then
// "relink" (where it now points). An "auto" step has expect and prompt null.
// accepts lists the pick targets that make sense: "record", "nil", "head",
// "link" and the names of controls.
export function doSteps(actions) {
  const steps = [];
  const add = (kind, first, last, expect, prompt = PROMPTS[kind] ?? null) =>
    steps.push({
      kind,
      at: actions[first].step,
      first,
      last,
      expect,
      prompt,
      accepts: ACCEPTS[kind],
    });
  for (let k = 0; k < actions.length; k++) {
    const action = actions[k];
    switch (action.kind) {
      case "scanPasses":
      case "scanClaims":
      case "scanRunsOff": {
        let last = k;
        while (actions[last].kind === "scanPasses" && last + 1 < actions.length) last++;
        const end = actions[last];
        add("scan", k, last, end.kind === "scanClaims" ? record(end.record) : control("runOff"));
        k = last;
        break;
      }
      case "collectionClears":
        add("clear", k, k, control("clearMarks"));
        break;
      case "collectionMarks":
        add("mark", k, k, record(action.record));
        break;
      case "collectionRewinds":
        add("rewind", k, k, control("rewind"));
        break;
      case "insertWritesNext":
        add("newLink", k, k, target(nextOf(action, action.record)));
        break;
      case "insertMovesHead":
        add("newHead", k, k, record(action.record));
        break;
      case "deleteCompares":
        add("compare", k, k, record(action.record));
        break;
      case "deleteMovesHead":
        add("unlink", k, k, { on: "head" });
        add("relink", k, k, target(action.head));
        break;
      case "deleteRelinks":
        add("unlink", k, k, { on: "link", address: action.record });
        add("relink", k, k, target(nextOf(action, action.record)));
        break;
      case "deleteMisses":
        add("miss", k, k, control("notFound"));
        break;
      case "mergeTakesFirst":
      case "mergeTakes": {
        const prompt = action.kind === "mergeTakesFirst" ? PROMPTS.takeFirst : PROMPTS.take;
        add("take", k, k, record(mergeTake(action, action).taken), prompt);
        break;
      }
      case "mergeAppendsRest":
        add("rest", k, k, record(nextOf(action, action.record)));
        break;
      case "sortMovesHead":
        add("sortHead", k, k, target(action.head));
        break;
      default:
        add("auto", k, k, null);
    }
  }
  return steps;
}

// The pool as it was before `step`: the action before its first, or the
// step the actions follow.
export function stateBefore(step, actions, start) {
  return step.first === 0 ? start : actions[step.first - 1];
}
// A 64-bit FNV-1a of a list of integers, as 16 hex digits: two 32-bit lanes
// with different offsets.
function hashOf(words) {
  let low = 0x811c9dc5;
  let high = 0x050c5d1f;
  for (const word of words) {
    for (let shift = 0; shift < 32; shift += 8) {
      const byte = (word >>> shift) & 0xff;
      low = Math.imul(low ^ byte, 0x01000193) >>> 0;
      high = Math.imul(high ^ byte, 0x01000193) >>> 0;
      high = (high + low) >>> 0;
    }
  }
  return high.toString(16).padStart(8, "0") + low.toString(16).padStart(8, "0");
}

// A step's identity, so that it counts once whatever Undo, stepping back or
// typing the same again does: the step its actions follow, its kind, its
// place among those actions, and the pool before it (`before`, as
// stateBefore gives it). Nothing of the input's bytes goes in, so spacing
// typed differently is the same step. The step number keeps apart two
// commands that meet the same pool, as a delete that missed and the one
// after it do; the pool keeps apart the same place in sessions that got
// there by different commands.
export function doStepId(step, before) {
  const words = [before.cursor, before.head];
  for (const r of before.records) words.push(r.key, r.next, r.mark);
  return `${step.at}:${step.kind}@${step.first}:${hashOf(words)}`;
}
