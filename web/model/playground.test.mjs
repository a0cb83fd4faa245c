// The playground without its page: sessions typed, opened from links and
// taken back, moves by each detail, and predict mode's questions asked,
// settled and counted, each change drawn once.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { Playground } from "./playground.js";
import { openKept, openLink, openSession, restoreLog, send, undoOrRedo } from "./session_changes.js";
import { tallyText } from "./tally.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

// A playground with an empty session, and the effects of its renders.
function playground() {
  const effects = [];
  const p = new Playground(engine, (effect) => effects.push(effect));
  openSession(p, "");
  effects.length = 0;
  return { p, effects, state: p.state };
}

const FILL = "i 1 2 3 4 5 6 7 8 9 10 -1";

test("lines typed run the program and show its last step; after q nothing more is sent", () => {
  const { p, effects, state } = playground();
  assert.equal(send(p, "i 5 7 -1"), true);
  assert.deepEqual(effects, ["moved"], "one render a line");
  assert.equal(state.at, state.session.view.count - 1);
  assert.equal(state.session.input, "i 5 7 -1\n");
  assert.match(p.see().sentence, /-1 is negative, so the insertion ends/);
  assert.deepEqual(state.sent, ["i 5 7 -1"]);
  assert.equal(send(p, "q"), true);
  assert.equal(send(p, "p"), false);
  assert.equal(state.session.input, "i 5 7 -1\nq\n");
});

test("← and → go by command, by read and by action; a step's actions lie between it and the next", () => {
  const { p, state } = playground();
  send(p, "i 5 7 -1");
  send(p, "p");
  p.moveToStep(0);
  const walk = (detail, moves) => {
    p.setDetail(detail);
    p.moveToStep(0);
    const places = [];
    for (let n = 0; n < moves; n++) {
      p.moveBy(+1);
      places.push(state.act === null ? `${state.at}` : `${state.at}.${state.act}`);
    }
    return places;
  };
  assert.deepEqual(walk("command", 3), ["4", "5", "5"]);
  assert.deepEqual(walk("read", 3), ["1", "2", "3"]);
  // Reading 5 (step 1) is followed by the scan's claim and three writes.
  assert.deepEqual(walk("action", 6), ["1", "1.1", "1.2", "1.3", "1.4", "2"]);
  p.moveBy(-1);
  assert.deepEqual([state.at, state.act], [1, 4]);
  assert.equal(p.see().shown.action.kind, "insertMovesHead");
  // Leaving the action detail leaves the action.
  p.setDetail("read");
  assert.equal(state.act, null);
});

test("predict mode stops before each question, asks it, and counts each answer once", () => {
  const { p, effects, state } = playground();
  p.setMode("predict");
  send(p, `${FILL}`);
  // The timeline stays at the start: the first hand-out is asked first.
  assert.equal(p.see().question.step, 2);
  assert.equal(state.at, 1);
  p.settleQuestion([3]);
  assert.equal(effects.at(-1), "answered");
  let seen = p.see();
  assert.equal(seen.question, null, "the next question waits for a move");
  assert.match(seen.verdict.sentence, /^Not quite: you chose record 1 \(at 3\), but it hands out record 0 \(at 0\)/);
  // The verdict is the question pane's alone: no copy of it goes stale in
  // the status line.
  assert.equal(state.status, "");
  p.moveToStep(state.session.view.count - 1);
  assert.equal(effects.at(-1), "moved");
  assert.equal(state.at, 2, "stopped before the second hand-out");
  p.settleQuestion(null);
  assert.equal(tallyText(state.log), "0 of 1 right, 1 shown");
  // Back on an answered step, its verdict shows; nothing is asked again.
  p.moveToStep(1);
  assert.deepEqual([p.see().question, p.see().verdict], [null, null]);
  p.moveToStep(2);
  seen = p.see();
  assert.equal(seen.question, null);
  assert.match(seen.verdict.sentence, /^Not quite/);
  // At the step after it, the next question is the one open.
  p.moveToStep(3);
  assert.equal(p.see().question.step, 4);
  // Undo and the same line again: the same questions, still settled.
  undoOrRedo(p, "undo");
  send(p, FILL);
  p.moveToStep(2);
  assert.equal(p.see().question, null);
  assert.equal(tallyText(state.log), "0 of 1 right, 1 shown");
  p.resetTally();
  assert.equal(tallyText(state.log), "0 of 0 right, 0 shown");
});

test("stepping by action in predict mode, → waits at an action's question until it is settled", () => {
  const { p, state } = playground();
  send(p, "i 5 -1");
  p.setDetail("action");
  p.setMode("predict");
  p.moveToStep(1);
  p.moveBy(+1);
  const question = p.see().question;
  assert.equal(question.kind, "action");
  assert.match(question.prompt, /Does it pass it or claim it\?/);
  assert.deepEqual([state.at, state.act], [1, null]);
  p.moveBy(+1);
  assert.deepEqual([state.at, state.act], [1, null], "the question holds the place");
  p.settleQuestion(["scanClaims"]);
  assert.deepEqual([state.at, state.act], [1, 1]);
  assert.equal(p.see().verdict.right, true);
  p.moveBy(+1);
  assert.deepEqual([state.at, state.act], [1, 2]);
});

test("Undo takes back the last command, whole, and a session that another replaced; Redo puts them back", () => {
  const { p, effects, state } = playground();
  send(p, "i 1 2 -1");
  send(p, "d 1");
  assert.equal(p.see().canUndo, true);
  undoOrRedo(p, "undo");
  assert.equal(state.session.input, "i 1 2 -1\n");
  assert.equal(state.status, "Undone: “d 1”.");
  assert.equal(effects.at(-1), "undo");
  undoOrRedo(p, "undo");
  assert.equal(state.session.input, "");
  undoOrRedo(p, "redo");
  undoOrRedo(p, "redo");
  assert.equal(state.status, "Redone: “d 1”.");
  assert.equal(state.session.input, "i 1 2 -1\nd 1\n");
  openSession(p, "p\n");
  undoOrRedo(p, "undo");
  assert.equal(state.session.input, "i 1 2 -1\nd 1\n", "the session the new one replaced");
  assert.equal(state.status, "Undone: the session before came back.");
  undoOrRedo(p, "redo");
  assert.equal(state.session.input, "p\n");
  undoOrRedo(p, "redo");
  assert.equal(state.status, "Nothing to redo.");
});

test("a link opens its session at its place with its settings, and the page's own fragment opens the same", () => {
  const { p, state } = playground();
  const cases = [
    ["#input=i%205%207%20-1%0Ap%0A&step=2", { at: 2, act: null, mode: "watch", detail: "read", message: "" }],
    [
      "#input=i%205%20-1%0A&step=1&predict=1&detail=action&action=2",
      { at: 1, act: 2, mode: "predict", detail: "action" },
    ],
    ["#input=p%0A&step=99", { at: 1, act: null }],
    ["#input=p%0A&step=x", { at: 1, message: "The link's step is not a whole number, so it was left out." }],
    ["#input=%E0%A4%A&step=0", { at: 0, message: /not properly encoded.*An empty session was opened instead\.$/ }],
  ];
  for (const [hash, expected] of cases) {
    assert.equal(openLink(p, hash), true, hash);
    for (const [name, value] of Object.entries(expected)) {
      if (value instanceof RegExp) assert.match(state[name], value, `${hash}: ${name}`);
      else assert.equal(state[name], value, `${hash}: ${name}`);
    }
  }
  assert.equal(openLink(p, ""), false);
  send(p, "i 3 -1");
  p.setDetail("action");
  p.moveToStep(1);
  p.moveBy(+1);
  const fragment = p.fragment();
  const other = playground();
  openLink(other.p, fragment);
  assert.deepEqual(
    [other.state.session.input, other.state.at, other.state.act, other.state.detail],
    [state.session.input, state.at, state.act, state.detail],
  );
});

test("a reload brings back a session kept in the history entry's state, and predict mode's log", () => {
  const { p, state } = playground();
  p.setMode("predict");
  send(p, "i 5 -1");
  p.settleQuestion([0]);
  const kept = { input: state.session.input, at: 1, predict: true, detail: "read", log: [...state.log] };
  const other = playground();
  assert.equal(openKept(other.p, kept), true);
  restoreLog(other.p, kept);
  assert.equal(tallyText(other.state.log), "1 of 1 right, 0 shown");
  assert.equal(other.p.see().verdict, null, "at step 1, before the answered question");
  other.p.moveToStep(2);
  assert.equal(other.p.see().verdict.right, true);
  assert.equal(openKept(other.p, { input: 5 }), false);
});
