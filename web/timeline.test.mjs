// What the timeline says of each step, where a command begins, and where
// each typed line is echoed, on short sessions run by the engine.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "./engine.js";
import { commandStep, describeSteps, echoPlaces } from "./timeline.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const timeline = (text) => {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  return { result, entries: describeSteps(input, result), echoes: echoPlaces(input, result) };
};

test("each step is labelled with what the token before it did", () => {
  const cases = [
    [
      "i 5 x\nd 7\nzz\np\ng\n",
      [
        "start",
        "i: insert",
        "insert 5",
        '"x": not an integer',
        "d: delete",
        "delete 7",
        '"zz": no command',
        "p: print the list",
        "collection",
        "g: force a collection",
      ],
    ],
    [
      "i 1 2 3 4 5 6 7 8 9 10 11 -1 q",
      [
        "start",
        "i: insert",
        ...[...Array(10)].map((_, n) => `insert ${n + 1}`),
        "collection",
        "insert 11: out of memory",
        "-1: end of insertion",
      ],
    ],
    ["d -3 s f\x01\x02 ", ["start", "d: delete", "delete -3", "s: sort", "f: show the pool"]],
    [`x${"y".repeat(40)}`, ["start", `"x${"y".repeat(14)}…": no command`]],
  ];
  for (const [session, labels] of cases) {
    assert.deepEqual(
      timeline(session).entries.map((e) => e.label),
      labels,
      JSON.stringify(session),
    );
  }
});

test("PageUp and PageDown go from command to command", () => {
  const { entries } = timeline("i 5 7 -1\np\nd 5\n");
  // Word steps (waiting for a command): 0, 4, 5, 7.
  const moves = [
    [0, +1, 4],
    [2, +1, 4],
    [4, +1, 5],
    [5, +1, 7],
    [7, +1, 7],
    [7, -1, 5],
    [5, -1, 4],
    [3, -1, 0],
    [0, -1, 0],
  ];
  for (const [from, direction, to] of moves)
    assert.equal(commandStep(entries, from, direction), to, `${from} ${direction}`);
});

test("each line is echoed where the program waited when it was typed", () => {
  const { echoes, result } = timeline("i 5\n7 -1\n\np\nq\nafter q\n");
  const at = (step) => result.steps.outputEnd[step];
  assert.deepEqual(
    echoes.map((e) => e.text),
    ["i 5", "7 -1", "", "p", "q"],
  );
  // At the first prompt; then waiting for an integer after 5; then three
  // lines at the next prompt, where the blank line leaves it waiting.
  assert.deepEqual(
    echoes.map((e) => e.step),
    [0, 2, 4, 4, 5],
  );
  assert.ok(at(4) < at(5));
});
