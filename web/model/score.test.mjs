// Do it mode's score: each step counts once, with its first verdict; the
// text and the lines read as the page shows them; a score a reload brings
// back keeps only entries of the right shape.

import assert from "node:assert/strict";
import { test } from "node:test";

import { commandScore, keptScore, record, scoreLine, scoreOf, scoreText } from "./score.js";

const entry = (verdict, fields = {}) => ({
  step: 3,
  act: 1,
  kind: "scan",
  label: "insert 5, the scan",
  done: verdict === "shown" ? null : "record 1 (at 3)",
  answer: "record 0 (at 0)",
  verdict,
  time: 1767225600000,
  ...fields,
});

test("a step counts once, with the verdict of its first pick", () => {
  let score = new Map();
  score = record(score, "a", entry("wrong"));
  // Undo and the right pick, or the step done again after a step back:
  // the same id, so nothing changes.
  const same = record(score, "a", entry("right"));
  assert.equal(same, score);
  score = record(score, "b", entry("right", { step: 4 }));
  score = record(score, "c", entry("fixed", { step: 5 }));
  score = record(score, "d", entry("shown", { step: 6 }));
  assert.deepEqual(scoreOf(score), { right: 1, wrong: 1, fixed: 1, shown: 1 });
  assert.equal(score.get("a").id, "a");
  assert.equal(score.get("a").verdict, "wrong");
  // Shown steps are not among those tried.
  assert.equal(scoreText(score), "1 of 3 steps right, 1 fixed, 1 shown");
  assert.equal(scoreText(new Map()), "0 of 0 steps right, 0 fixed, 0 shown");
  assert.equal(scoreText(record(new Map(), "a", entry("right"))), "1 of 1 step right, 0 fixed, 0 shown");
  const many = Array.from({ length: 16 }, (_, n) => [`${n}`, entry(n < 14 ? "right" : n === 14 ? "wrong" : "fixed")]);
  assert.equal(scoreText(new Map([...many, ["s", entry("shown")]])), "14 of 16 steps right, 1 fixed, 1 shown");
});

test("each step of the list says what was done and what was right", () => {
  const cases = [
    ["right", "Step 3, insert 5, the scan: you picked record 1 (at 3); it was record 0 (at 0) (right)."],
    ["wrong", "Step 3, insert 5, the scan: you picked record 1 (at 3); it was record 0 (at 0) (wrong)."],
    ["fixed", "Step 3, insert 5, the scan: you picked record 1 (at 3); it was record 0 (at 0) (fixed)."],
    ["shown", "Step 3, insert 5, the scan: shown; it was record 0 (at 0) (shown)."],
  ];
  for (const [verdict, line] of cases) assert.equal(scoreLine(entry(verdict)), line);
});

test("the command's score counts the steps of its range, and of its ids where given", () => {
  let score = new Map();
  for (const [id, step, verdict] of [
    ["x", 2, "right"],
    ["y", 3, "wrong"],
    ["z", 5, "right"],
    ["old", 3, "fixed"],
  ]) {
    score = record(score, id, entry(verdict, { step }));
  }
  assert.deepEqual([...commandScore(score, [3, 5]).keys()], ["y", "z", "old"]);
  // An entry of a line typed before Undo, at the same step, is not this
  // command's.
  assert.deepEqual([...commandScore(score, [3, 5], ["y", "z", "w"]).keys()], ["y", "z"]);
  assert.equal(scoreText(commandScore(score, [3, 5], ["y", "z"])), "1 of 2 steps right, 0 fixed, 0 shown");
  assert.equal(commandScore(score, [6, 9]).size, 0);
});

test("a score a reload brings back keeps only entries of the right shape", () => {
  const good = (id, fields) => [id, { ...entry("right", fields), id }];
  const pairs = [
    good("a"),
    good("b", { verdict: "shown", done: null }),
    good("c", { verdict: "shown" }), // shown, yet something done
    good("d", { verdict: "wrong", done: null }), // wrong, with nothing done
    good("e", { verdict: "nearly" }),
    good("f", { kind: "auto" }),
    good("g", { kind: "guess" }),
    good("h", { step: -1 }),
    good("i", { act: 0 }),
    good("j", { act: 1.5 }),
    good("k", { label: 7 }),
    good("l", { answer: { toString: () => "x" } }),
    good("m", { time: "today" }),
    ["n", { ...entry("right"), id: "other" }],
    ["o", null],
    good("a", { verdict: "wrong" }), // the same id again
    [7, entry("right")],
    ["p"],
    "q",
  ];
  const kept = keptScore(pairs);
  assert.deepEqual([...kept.keys()], ["a", "b"]);
  assert.equal(kept.get("a").verdict, "right");
  assert.equal(scoreText(kept), "1 of 1 step right, 0 fixed, 1 shown");
  for (const none of [undefined, null, "x", { length: 1 }, 5]) assert.equal(keptScore(none).size, 0);
});
