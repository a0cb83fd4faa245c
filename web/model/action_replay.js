// The actions between one step and the next, replayed by the engine when
// first looked at and kept for the last few steps asked: moving action by
// action through one command asks for the same step again and again, and
// predict mode looks ahead to the next collection's. Pure: no DOM here.

import { actionAt, actionsAfter } from "../engine/engine.js";

// Steps whose actions are kept.
const KEPT = 4;

export class ActionReplay {
  constructor(engine) {
    this.engine = engine;
    this.result = null;
    this.kept = new Map(); // step → its actions, of `result`, the newest last
  }

  // The actions after step `at` of `result`, decoded.
  after(result, at) {
    if (result !== this.result) {
      this.result = result;
      this.kept.clear();
    }
    const list = this.kept.get(at) ?? this.#replay(result, at);
    this.kept.delete(at);
    this.kept.set(at, list);
    if (this.kept.size > KEPT) this.kept.delete(this.kept.keys().next().value);
    return list;
  }

  #replay(result, at) {
    const part = this.engine.actions(result, at);
    const { first, end } = actionsAfter(part, at);
    const list = [];
    for (let k = first; k < end; k++) list.push(actionAt(part, k));
    return list;
  }
}
