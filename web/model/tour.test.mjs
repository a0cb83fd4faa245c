// The built-in lessons, against the engine: every stop stands where its
// caption says what it says, every question it asks is there to ask, and
// every lesson is short, in order and readable as a file.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { NIL, actionAt, instantiateEngine, stepAt } from "../engine/engine.js";
import { mergeTake } from "./action_narration.js";
import { actionQuestion } from "./action_question.js";
import { formatLesson, parseLesson } from "./lesson.js";
import { questionAt } from "./question.js";
import { describeSteps } from "./timeline.js";
import { TOUR } from "./tour.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

function runOf(text) {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  const actions = new Map();
  return {
    result,
    count: result.steps.count,
    entries: describeSteps(input, result),
    step: (i) => stepAt(result.steps, i),
    // The actions that follow step i, as plain objects.
    actions(i) {
      if (!actions.has(i)) {
        const part = engine.actions(result, i);
        actions.set(
          i,
          Array.from({ length: part.count }, (_, k) => actionAt(part, k)),
        );
      }
      return actions.get(i);
    },
  };
}

const slot = (address) => address / 3;
const inUse = (state) => state.records.filter((r) => r.mark === -1).map((r) => r.address);
function chainOf(state) {
  const chain = [];
  for (let a = state.head; a !== NIL && chain.length <= 10; a = state.records[slot(a)].next) chain.push(a);
  return chain;
}
const ALL = Array.from({ length: 10 }, (_, s) => s * 3);

// What the drawing shows at a stop, as facts to check: of the state there
// (the step, or the state the action left), of the action, of the label of
// the step, of what the program printed on its way to the step, and of the
// answer to the question asked there.
const CHECKS = {
  label: (f, expected) => assert.equal(f.run.entries[f.stop.step].label, expected),
  printed: (f, words) => {
    const { outputEnd } = f.run.result.steps;
    const output = f.run.result.output.subarray(outputEnd[f.stop.step - 1], outputEnd[f.stop.step]);
    assert.match(new TextDecoder().decode(output), words);
  },
  cursor: (f, cursor) => assert.equal(f.state.cursor, cursor),
  head: (f, head) => assert.equal(f.state.head, head),
  inUse: (f, addresses) => assert.deepEqual(inUse(f.state), addresses),
  chain: (f, addresses) => assert.deepEqual(chainOf(f.state), addresses),
  chainKeys: (f, keys) =>
    assert.deepEqual(
      chainOf(f.state).map((a) => f.state.records[slot(a)].key),
      keys,
    ),
  keys: (f, keys) => {
    for (const [a, key] of Object.entries(keys)) assert.equal(f.state.records[slot(Number(a))].key, key, `key at ${a}`);
  },
  next: (f, links) => {
    for (const [a, next] of Object.entries(links)) assert.equal(f.state.records[slot(Number(a))].next, next);
  },
  // The keys each record holds, as at another step: only links moved.
  keysAsAt: (f, step) =>
    assert.deepEqual(
      f.state.records.map((r) => r.key),
      f.run.step(step).records.map((r) => r.key),
    ),
  // An action's kind, or a step's.
  kind: (f, kind) => assert.equal(f.state.kind, kind),
  record: (f, address) => assert.equal(f.action.record, address),
  unlinked: (f, address) => assert.equal(f.action.unlinked, address),
  taken: (f, address) => assert.equal(mergeTake(f.action, f.action).taken, address),
  // The scan after the collection: its call is the second of allocate's.
  afterCollection: (f, after) => assert.equal(f.action.calls.at(-1).ordinal > 0, after),
  answer: (f, answer) => assert.deepEqual(f.question?.answer, answer),
};

// For each lesson, the facts at each of its stops, in order.
const FACTS = {
  "What a record is": [
    { inUse: [], head: NIL, cursor: 0 },
    { inUse: [0], head: 0, keys: { 0: 5 }, next: { 0: NIL } },
    { head: 3, keys: { 3: 7 }, next: { 3: 0 }, chainKeys: [7, 5] },
    { label: "p: print the list", chain: [3, 0], chainKeys: [7, 5] },
    { label: "f: show the pool", inUse: [0, 3] },
  ],
  "How the scan hands records out": [
    { kind: "scanClaims", record: 0, cursor: 1 },
    { keys: { 0: 1, 3: 2, 6: 3 }, cursor: 3 },
    { label: "delete 1", chain: [6, 3], inUse: [0, 3, 6], cursor: 3 },
    { answer: [9] },
    { kind: "scanClaims", record: 9, cursor: 4 },
    { label: "f: show the pool", inUse: [0, 3, 6, 9], keys: { 0: 1 }, chain: [9, 6, 3] },
  ],
  "What garbage is": [
    { chain: [3, 0], keys: { 3: 2, 0: 1 } },
    { label: "delete 1", chain: [3], next: { 3: NIL } },
    { label: "f: show the pool", inUse: [0, 3], keys: { 0: 1 }, chain: [3], answer: [0] },
    { kind: "collection", inUse: [3] },
    { label: "f: show the pool", inUse: [3], keys: { 0: 1 } },
  ],
  "How the collection marks and frees": [
    { label: "delete 5", cursor: 10, inUse: ALL, chain: [27, 24, 21, 18, 15, 9, 6, 3, 0] },
    { kind: "scanRunsOff", afterCollection: false },
    { kind: "collectionClears", inUse: [] },
    { kind: "collectionMarks", record: 27, inUse: [27], answer: 24 },
    { kind: "collection", inUse: ALL.filter((a) => a !== 12), cursor: 0 },
    { kind: "scanClaims", record: 12, cursor: 5 },
  ],
  "Why delete leaves garbage": [
    { chain: [6, 3, 0], chainKeys: [3, 2, 1] },
    { kind: "deleteCompares", record: 6, keys: { 6: 3 } },
    { kind: "deleteCompares", record: 3, keys: { 3: 2 }, answer: 6 },
    { kind: "deleteRelinks", record: 6, unlinked: 3, next: { 6: 0 } },
    { label: "p: print the list", chainKeys: [3, 1] },
    { label: "f: show the pool", inUse: [0, 3, 6], keys: { 3: 2 }, chain: [6, 0] },
  ],
  "How the sort relinks": [
    { label: "p: print the list", head: 9, chainKeys: [2, 3, 1, 3] },
    { kind: "sortSplits", record: 6, next: { 6: NIL } },
    { kind: "mergeTakesFirst", record: 9, keys: { 9: 2, 6: 3 } },
    { kind: "mergeTakes", taken: 9, keys: { 6: 3, 0: 3 }, answer: 0 },
    { kind: "mergeTakes", taken: 0 },
    { label: "s: sort", head: 3, chainKeys: [1, 2, 3, 3], chain: [3, 9, 0, 6], keysAsAt: 7 },
  ],
  "Running out of memory": [
    { cursor: 10, inUse: ALL, chain: [27, 24, 21, 18, 15, 12, 9, 6, 3, 0] },
    { kind: "scanRunsOff", afterCollection: false },
    { kind: "collection", inUse: ALL, cursor: 0, answer: [NIL] },
    { kind: "scanRunsOff", afterCollection: true, cursor: 10 },
    { label: "insert 11: out of memory", printed: /Out of memory: List insertion of 11 failed/, head: 27 },
    { label: "p: print the list", chainKeys: [10, 9, 8, 7, 6, 5, 4, 3, 2, 1] },
  ],
};

// Everything known at a stop: the run, the stop, the action (or null), the
// state there, and the question a predict stop asks there.
function factsAt(run, stop) {
  const action = stop.action === null ? null : run.actions(stop.step)[stop.action - 1];
  const question =
    stop.action === null
      ? questionAt(run, stop.step + 1)
      : actionQuestion(run.actions(stop.step), stop.action, run.step(stop.step));
  return { run, stop, action, state: action ?? run.step(stop.step), question };
}

test("seven lessons, one for each first idea, each short and readable as a file", () => {
  assert.deepEqual(
    Object.keys(FACTS),
    TOUR.map((l) => l.title),
  );
  for (const lesson of TOUR) {
    assert.ok(lesson.stops.length >= 3 && lesson.stops.length <= 6, lesson.title);
    assert.deepEqual(parseLesson(formatLesson(lesson)), { lesson, notes: [] }, lesson.title);
    const order = lesson.stops.map((s) => s.step * 1000 + (s.action ?? 0));
    assert.deepEqual(
      order,
      [...order].sort((a, b) => a - b),
      `${lesson.title}: stops in the timeline's order`,
    );
    for (const { caption } of lesson.stops) {
      // Read in ten seconds: at most forty words.
      assert.ok(caption.split(/\s+/).length <= 40, caption);
      // Records named as everywhere on the page: record n is at 3n.
      for (const [, n, at] of caption.matchAll(/(\d+) \(at (\d+)\)/g)) assert.equal(Number(at), 3 * Number(n), caption);
      assert.doesNotMatch(caption, /[<>]|\brecords? \d+\b(?! \(at)/i, caption);
    }
  }
});

test("every stop stands where its caption says what it says", () => {
  for (const lesson of TOUR) {
    const run = runOf(lesson.input);
    assert.equal(run.result.ended, "end of input", lesson.title);
    lesson.stops.forEach((stop, i) => {
      const where = `${lesson.title}, stop ${i + 1}`;
      assert.ok(stop.step < run.count, where);
      if (stop.action !== null) assert.ok(stop.action <= run.actions(stop.step).length, where);
      const facts = FACTS[lesson.title][i];
      assert.ok(facts && Object.keys(facts).length > 0, `${where} has facts to check`);
      const known = factsAt(run, stop);
      for (const [name, expected] of Object.entries(facts)) {
        try {
          CHECKS[name](known, expected);
        } catch (error) {
          error.message = `${where}, ${name}: ${error.message}`;
          throw error;
        }
      }
      // A stop that asks a prediction asks one that is there to ask.
      if (stop.ask === "predict") assert.ok(known.question, `${where} has a question to ask`);
      if (stop.ask === "predict") assert.ok("answer" in facts, `${where}: its answer is checked`);
    });
    assert.equal(FACTS[lesson.title].length, lesson.stops.length, lesson.title);
  }
});
