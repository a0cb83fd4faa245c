// What a place on the timeline shows, and what an open question hides: the
// reachable records, a collection's chain and the records it frees, the
// chain view, and, inside a command, how many actions are left and where
// the one shown leads.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { actionAt, actionsAfter, instantiateEngine, stepAt } from "../engine/engine.js";
import { usedSoFar } from "./pool_picture.js";
import { placeView } from "./place_view.js";
import { questionAt } from "./question.js";
import { describeSteps } from "./timeline.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const sessionOf = (text) => {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  const view = {
    count: result.steps.count,
    ended: result.ended,
    waitingFor: result.waitingFor,
    entries: describeSteps(input, result),
    step: (i) => stepAt(result.steps, i),
  };
  const actionsAt = (at) => {
    const part = engine.actions(result, at);
    const { first, end } = actionsAfter(part, at);
    return [...Array(end - first).keys()].map((k) => actionAt(part, first + k));
  };
  return { view, used: usedSoFar(result.steps), actionsAt };
};
// Everything a place shows in words and marks, as one string.
const told = (shown) =>
  JSON.stringify([
    shown.picture.title,
    shown.picture.records.map((r) => [r.state, r.traced, r.freed, r.labels.map((l) => l.text + (l.tail ?? ""))]),
    shown.chain,
    shown.label,
    shown.sentence,
  ]);

const { view, used, actionsAt } = sessionOf("i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\n");
const collection = [...Array(view.count).keys()].find((i) => view.step(i).kind === "collection");
const at = (i, extra = {}) =>
  placeView(view, { at: i, act: null, actions: [], used, pending: null, holding: false, narrow: false, ...extra });

test("before a collection's question is answered, nothing tells what the walk keeps or frees", () => {
  const pending = questionAt(view, collection);
  const open = at(collection - 1, { pending });
  assert.equal(open.revealing, false);
  assert.equal(open.chain, null);
  assert.doesNotMatch(told(open), /garbage|on the list|kept|freed|Garbage|On the list/);
  assert.ok(open.picture.records.every((r) => r.state === "inuse" || r.state === "free"));
  // With nothing open, the same step shows the chain the walk will keep.
  const plain = at(collection - 1);
  assert.match(told(plain), /kept/);
  assert.ok(plain.picture.records.some((r) => r.traced));
  assert.notEqual(plain.chain, null);
});

test("right after an answer the verdict's step reveals, but not a collection's answer still to come", () => {
  // The last insertion of the fill was answered; the collection's question waits.
  const afterHandOut = at(collection - 1, { pending: questionAt(view, collection), holding: true });
  assert.equal(afterHandOut.revealing, false);
  assert.doesNotMatch(told(afterHandOut), /kept/);
  // The collection's question answered: its freed record shows, though the
  // hand-out after it waits.
  const afterCollection = at(collection, { pending: questionAt(view, collection + 1), holding: true });
  assert.equal(afterCollection.revealing, true);
  assert.deepEqual(
    afterCollection.picture.records.filter((r) => r.freed).map((r) => r.address),
    [12],
  );
});

test("inside a command, an open question hides how many actions are left and where this one leads", () => {
  const actions = actionsAt(collection - 1);
  const marks = actions.findIndex((a) => a.kind === "collectionMarks");
  const place = { at: collection - 1, act: marks + 1, actions };
  const pending = { kind: "action", index: marks + 1, step: collection - 1 };
  const asked = at(collection - 1, { ...place, pending });
  assert.doesNotMatch(asked.label, / of \d+:/);
  assert.doesNotMatch(asked.sentence, /follows its link|walk ends/);
  assert.match(asked.sentence, /^The walk marks record /);
  const free = at(collection - 1, place);
  assert.match(free.label, new RegExp(`, action ${marks + 1} of ${actions.length}: the walk marks record `));
  assert.match(free.sentence, /next the walk follows its link to record /);
  // The pool inside a command: the list as the head reaches it, and, with
  // every mark cleared, the records it does not reach free by their mark;
  // the record touched marked.
  assert.ok(free.picture.records.every((r) => r.state === "list" || r.state === "free"));
  assert.deepEqual(
    free.picture.records.filter((r) => r.touched).map((r) => r.address),
    [actions[marks].record],
  );
  assert.equal(free.chain.apart?.label ?? "Not reached from the head", "Not reached from the head");
});
