// Predict mode's log as a reload finds it: only entries of the right shape
// come back, and the tally counts what came back.

import assert from "node:assert/strict";
import { test } from "node:test";

import { keptLog, tallyText } from "./tally.js";

test("a log a reload brings back keeps only entries of the right shape", () => {
  const entry = {
    step: 2,
    kind: "hand-out",
    label: "insert 5",
    guess: "record 0 (at 0)",
    answer: "record 0 (at 0)",
    right: true,
    shown: false,
    sentence: "Right: …",
  };
  const pairs = [
    ["2:1", entry],
    ["3:1", { ...entry, kind: "action", act: 2 }],
    ["4:1", { ...entry, kind: "action" }], // an action's entry without its action
    ["5:1", { ...entry, right: "yes" }],
    ["6:1", { ...entry, sentence: { toString: () => "x" } }],
    [7, entry],
    ["8:1"],
    "9:1",
  ];
  assert.deepEqual([...keptLog(pairs).keys()], ["2:1", "3:1"]);
  assert.equal(tallyText(keptLog(pairs)), "2 of 2 right, 0 shown");
  for (const kept of [undefined, null, "x", { length: 1 }]) assert.equal(keptLog(kept).size, 0);
});
