// Do it in the playground, without its page: an exercise opened from its
// link, done pick by pick to the end with the engine's own actions; a wrong
// pick taken back or fixed; Show me; a refused pick; and moves that stop at
// the step to do.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { doStepAt, pickNamed } from "./do_mode.js";
import { Playground } from "./playground.js";
import { openLink } from "./session_changes.js";
import { scoreOf } from "./score.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

function playground(hash) {
  const effects = [];
  const p = new Playground(engine, (effect) => effects.push(effect));
  assert.equal(openLink(p, hash), true);
  return { p, effects, state: p.state };
}

// Does every step from the place shown on, with the right pick, and gives
// the kinds of the engine's actions they covered, in order.
function doAll(p) {
  const covered = [];
  for (let open = doStepAt(p, p.state); open !== null; open = doStepAt(p, p.state)) {
    const { actions, step } = open;
    if (step.kind !== "relink") covered.push(...actions.slice(step.first, step.last + 1).map((a) => a.kind));
    p.pick(step.expect);
    assert.equal(p.state.doSaid.verdict, "right", step.kind);
  }
  return covered;
}

test("an exercise opens from its link in Do it mode, and the right picks do exactly the engine's actions", () => {
  for (const name of ["collect-7", "delete-7", "sort-7"]) {
    const { p, state } = playground(`#exercise=${name}`);
    assert.equal(state.mode, "do");
    assert.equal(state.detail, "action");
    assert.deepEqual(state.exercise, { kind: name.split("-")[0], seed: 7 });
    const start = state.at;
    const covered = doAll(p);
    // Every action of the task but the page's own, in the engine's order.
    const engineKinds = [];
    for (let at = start; at < state.session.view.count - 1; at++)
      engineKinds.push(...p.actionsAfter(at).map((a) => a.kind));
    const own = new Set(["insertWritesKey", "sortSplits", "insertFails"]);
    assert.deepEqual(
      covered,
      engineKinds.filter((k) => !own.has(k)),
      name,
    );
    // Nothing is left to do: the end of the session is a move away.
    p.moveToStep(state.session.view.count - 1);
    assert.equal(state.at, state.session.view.count - 1, `${name}: done to the end`);
    const { right, wrong, fixed, shown } = scoreOf(state.score);
    assert.deepEqual([wrong, fixed, shown], [0, 0, 0]);
    assert.equal(right, state.score.size);
    assert.ok(right >= 3, `${name}: ${right} steps`);
  }
});

test("a wrong pick counts once and is taken back, or fixed; Show me does the step; a refused pick counts nothing", () => {
  const { p, effects, state } = playground("#exercise=delete-3");
  const place = () => [state.at, state.act];
  const before = place();
  const open = doStepAt(p, state);
  assert.equal(open.step.kind, "compare");
  // A record off the list: wrong, drawn a moment, and the place stays.
  const off = state.session.view.step(state.at).records.find((r) => r.address !== open.step.expect.address);
  p.pick({ on: "record", address: off.address });
  assert.equal(effects.at(-1), "wrong");
  assert.equal(state.doSaid.verdict, "wrong");
  assert.match(state.doSaid.sentence, /^Not quite: .* It is taken back: try again\.$/);
  assert.notEqual(state.doWrong, null);
  assert.deepEqual(place(), before);
  // Tried again: right, but the step stays counted wrong.
  p.pick(open.step.expect);
  assert.deepEqual(scoreOf(state.score), { right: 0, wrong: 1, fixed: 0, shown: 0 });
  assert.equal(state.doWrong, null);
  // A pick no step could take: refused, counted nothing.
  p.pick(pickNamed("record:4"));
  assert.equal(state.doSaid.verdict, "refused");
  assert.equal(state.score.size, 1);
  // In the Fix style a wrong pick is done right for the learner.
  p.setFeedback("fix");
  const next = doStepAt(p, state);
  const wrongPick = next.step.accepts.includes("nil") ? { on: "nil" } : { on: "control", name: "notFound" };
  p.pick(wrongPick);
  assert.equal(state.doSaid.verdict, "fixed");
  assert.match(state.doSaid.sentence, / Fixed: /);
  assert.notEqual(doStepAt(p, state)?.id, next.id);
  // Show me does the step, counted as shown.
  p.showStep();
  assert.equal(state.doSaid.verdict, "shown");
  const counts = scoreOf(state.score);
  assert.deepEqual([counts.wrong, counts.fixed, counts.shown], [1, 1, 1]);
});

test("→ and the slider stop at the step to do; stepping back and doing it again counts nothing twice", () => {
  const { p, state } = playground("#exercise=sort-2");
  const start = [state.at, state.act];
  p.moveBy(+1);
  assert.deepEqual([state.at, state.act], start, "→ waits for the pick");
  p.moveToStep(state.session.view.count - 1);
  assert.deepEqual([state.at, state.act], start, "the slider too");
  const first = doStepAt(p, state);
  p.pick(first.step.expect);
  const done = state.score.size;
  p.moveBy(-1);
  p.moveBy(-1);
  p.moveToStep(state.session.view.count - 1);
  assert.equal(doStepAt(p, state).id !== first.id, true, "the done step is not asked again");
  assert.equal(state.score.size, done);
  // The exercise's link keeps its name, the mode and the place.
  assert.match(p.fragment(), /^#exercise=sort-2&step=\d+&mode=do&detail=action(&action=\d+)?$/);
});
