// Predict mode: which steps ask, in what order a move meets them, how a
// guess is judged, and a tally that counts each question once.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine, stepAt, NIL } from "../engine/engine.js";
import { firstQuestion, identityOf, judge, openQuestion, questionAt, reveal, studentStart } from "./question.js";
import { logLine, settle, tallyText } from "./tally.js";
import { describeSteps } from "./timeline.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const runOf = (text) => {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  const run = {
    count: result.steps.count,
    entries: describeSteps(input, result),
    step: (i) => stepAt(result.steps, i),
  };
  return { ...run, id: (question) => identityOf({ view: run }, question, null) };
};
const FILL = "i 1 2 3 4 5 6 7 8 9 10 -1\n";
const none = () => false;

test("predict mode asks before each hand-out and each collection, the collection first", () => {
  const run = runOf(`${FILL}d 5 i 11 12 -1 g p`);
  const asked = [];
  for (let i = 0; i < run.count; i++) {
    const q = questionAt(run, i);
    if (q) asked.push([run.entries[i].label, q.kind, q.answer]);
  }
  assert.deepEqual(asked, [
    ...[...Array(10)].map((_, n) => [`insert ${n + 1}`, "hand-out", [n * 3]]),
    ["collection", "collection", [12]],
    ["insert 11", "hand-out", [12]],
    ["collection", "collection", []],
    ["insert 12: out of memory", "hand-out", [NIL]],
    ["collection", "collection", []],
  ]);
  // A move forward stops at the first question not settled yet; the
  // question open at a step is the one right after it, until settled.
  const collection = run.entries.findIndex((e) => e.label === "collection");
  const settledAt = (steps) => (q) => steps.includes(q.step);
  assert.equal(firstQuestion(run, collection - 1, run.count - 1, none).step, collection);
  assert.equal(firstQuestion(run, collection - 1, run.count - 1, settledAt([collection])).step, collection + 1);
  assert.equal(firstQuestion(run, 0, 1, none), null);
  assert.equal(openQuestion(run, collection - 1, none).step, collection);
  assert.equal(openQuestion(run, collection - 1, settledAt([collection])), null);
  assert.equal(openQuestion(run, collection - 2, none), null);
  // Students start right before the first question, past what asks nothing;
  // a session that asks nothing has no such step.
  const printed = runOf(`p f ${FILL}`);
  assert.equal(studentStart(printed), printed.entries.findIndex((e) => e.label === "insert 1") - 1);
  assert.ok(studentStart(printed) > 0);
  assert.equal(studentStart(runOf("p f")), null);
});

test("a line typed while a question is open keeps it open, and its own questions come after in order", () => {
  // The first question of the fill is open at step 1; then "d 4" is typed.
  const before = runOf(FILL);
  const after = runOf(`${FILL}d 4\n`);
  const open = openQuestion(before, 1, none);
  assert.equal(open.step, 2);
  assert.deepEqual(openQuestion(after, 1, none), open);
  assert.equal(after.id(open), before.id(open));
  // Answering each in turn meets all ten hand-outs, in order, and no other.
  const settled = new Set();
  const met = [];
  for (let at = 1; ;) {
    const q = firstQuestion(after, at, after.count - 1, (x) => settled.has(after.id(x)));
    if (q === null) break;
    met.push(after.entries[q.step].label);
    settled.add(after.id(q));
    at = q.step;
  }
  assert.deepEqual(
    met,
    [...Array(10)].map((_, n) => `insert ${n + 1}`),
  );
});

test("a guess is judged, with the reason in one sentence", () => {
  const run = runOf(`${FILL}d 5 i 11 12 -1`);
  const collection = run.entries.findIndex((e) => e.label === "collection");
  const kept =
    "records 9 (at 27), 8 (at 24), 7 (at 21), 6 (at 18), 5 (at 15), 3 (at 9), 2 (at 6), 1 (at 3) and 0 (at 0)";
  const scan =
    "the cursor had run off the end, so the pool collects, and the scan from record 0 (at 0) passes records 0 (at 0), 1 (at 3), 2 (at 6) and 3 (at 9), in use, and stops at the first free record, record 4 (at 12)";
  const cases = [
    [
      collection,
      [12],
      `Right: it frees record 4 (at 12), as you chose, because the walk from the head keeps ${kept}, and record 4 (at 12) in use is not reached.`,
    ],
    [
      collection,
      [],
      `Not quite: you chose nothing, but it frees record 4 (at 12) (record 4 (at 12) is missing), because the walk from the head keeps ${kept}, and record 4 (at 12) in use is not reached.`,
    ],
    [
      collection,
      [0, 12],
      `Not quite: you chose records 0 (at 0) and 4 (at 12), but it frees record 4 (at 12) (record 0 (at 0) stays in use), because the walk from the head keeps ${kept}, and record 4 (at 12) in use is not reached.`,
    ],
    [collection + 1, [12], `Right: it hands out record 4 (at 12), as you chose, because ${scan}.`],
    [collection + 1, [0], `Not quite: you chose record 0 (at 0), but it hands out record 4 (at 12), because ${scan}.`],
    [
      run.count - 2,
      [NIL],
      "Right: it hands out no record (out of memory), as you chose, because all ten records are on the list, so even a collection leaves no record free.",
    ],
    [
      2,
      [3],
      "Not quite: you chose record 1 (at 3), but it hands out record 0 (at 0), because the scan from the cursor at record 0 (at 0) stops at the first free record, record 0 (at 0).",
    ],
  ];
  for (const [step, guess, sentence] of cases) {
    const question = questionAt(run, step);
    assert.deepEqual(
      judge(run, question, guess),
      { right: sentence.startsWith("Right"), sentence },
      `${step} ${guess}`,
    );
  }
  assert.equal(reveal(run, questionAt(run, collection + 1)), `Shown: it hands out record 4 (at 12), because ${scan}.`);
});

test("the tally counts each question once, whatever Undo, retyping or stepping back does", () => {
  const first = runOf("i 5 -1\n");
  const question = questionAt(first, 2);
  let log = new Map();
  const entry = (right, shown = false) => ({
    step: 2,
    kind: "hand-out",
    label: "insert 5",
    guess: "record 0 (at 0)",
    answer: "record 0 (at 0)",
    right,
    shown,
  });
  log = settle(log, first.id(question), entry(false));
  // Undo, then the same line typed again, with other spaces, another key
  // or after a command that changes nothing: the same question, the same
  // pool it is asked of, so the second answer does not count.
  for (const text of ["i 5 -1\n", "i  5   -1\n", "i 6 -1\n", "p\ni 5 -1\n"]) {
    const again = runOf(text);
    const step = again.entries.findIndex((e) => e.label.startsWith("insert "));
    assert.equal(again.id(questionAt(again, step)), first.id(question), text);
    log = settle(log, again.id(questionAt(again, step)), entry(true));
  }
  assert.equal(tallyText(log), "0 of 1 right, 0 shown");
  // A pool that holds something else makes another question.
  const other = runOf("i 7 -1\ni 5 -1\n");
  const second = questionAt(other, 5);
  assert.notEqual(other.id(second), first.id(question));
  log = settle(log, other.id(second), entry(true));
  log = settle(log, "collection:12:x", { ...entry(false, true), step: 7 });
  assert.equal(tallyText(log), "1 of 2 right, 1 shown");
  assert.deepEqual([...log.values()].map(logLine), [
    "Step 2, insert 5: you said record 0 (at 0); it was record 0 (at 0) (not quite).",
    "Step 2, insert 5: you said record 0 (at 0); it was record 0 (at 0) (right).",
    "Step 7, insert 5: no guess; it was record 0 (at 0) (shown).",
  ]);
  assert.equal(tallyText(new Map()), "0 of 0 right, 0 shown");
});
