// The actions between one step and the next, replayed by the engine when
// first looked at and kept for the last step asked: moving action by action
// through one command asks for the same step again and again. Pure: no DOM
// here.

import { actionAt, actionsAfter } from "../engine/engine.js";

export class ActionReplay {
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
