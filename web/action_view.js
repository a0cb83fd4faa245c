// What the page shows of an action: the actions between one step and the
// next, replayed by the engine when first looked at and kept for that step;
// the state before an action; the chains a sort's action is about; and the
// key a delete looks for.

import { mergeTake } from "./action_narration.js";
import { actionAt, actionsAfter, NIL } from "./engine.js";

export class StepActions {
  constructor(engine) {
    this.engine = engine;
    this.result = null;
    this.at = -1;
    this.list = [];
  }

  // The actions after step `at` of `result`, decoded.
  after(result, at) {
    if (result === this.result && at === this.at) return this.list;
    const part = this.engine.actions(result, at);
    const { first, end } = actionsAfter(part, at);
    const list = [];
    for (let k = first; k < end; k++) list.push(actionAt(part, k));
    this.result = result;
    this.at = at;
    this.list = list;
    return list;
  }
}

// The chains a sort's action shows: the two runs a split leaves, or the
// merged run so far and what is left of the two being merged; null for any
// other action, whose chain is the list's.
export function chainsOf(action) {
  if (action.kind === "sortSplits") {
    return [
      { label: "run a", head: action.runs[0] },
      { label: "run b", head: action.runs[1] },
    ];
  }
  if (!["mergeTakesFirst", "mergeTakes", "mergeAppendsRest"].includes(action.kind)) return null;
  const tail = action.kind === "mergeTakes" ? mergeTake(action, action).taken : action.record;
  return [
    {
      label: "merged",
      head: action.merged === undefined || action.merged === NIL ? action.record : action.merged,
      last: action.kind === "mergeAppendsRest" ? NIL : tail,
    },
    { label: "run a", head: action.runs[0] },
    { label: "run b", head: action.runs[1] },
  ];
}
