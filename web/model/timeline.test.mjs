// What the timeline says of each step, where a command begins, where each
// typed line is echoed, and how a move goes from place to place.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { commandStep, describeSteps, echoPlaces, movePlace, placeOf, sameSteps } from "./timeline.js";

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

test("a longer or a shorter run of the same session keeps what the steps both share, as worked out afresh", () => {
  const text = spawnSync(process.env.POOLED_LIST_MAKE_SESSION, ["200", "3"]).stdout.toString("latin1");
  const ends = [...text.matchAll(/\n/g)].map((m) => m.index + 1);
  // Lines typed one by one, taken back, a line typed after a last line with
  // no line end, a session that parts at its second line, and one after q.
  const sessions = [
    ...ends.slice(0, 30).map((end) => text.slice(0, end)),
    ...ends
      .slice(10, 29)
      .reverse()
      .map((end) => text.slice(0, end)),
    "i 1 2",
    "i 1 2x\n",
    `${text.slice(0, ends[0])}zz\n${text.slice(ends[1], ends[20])}`,
    "p\nq\n",
    "p\nq\nf\n",
    "",
  ];
  let before = timeline(sessions[0]);
  let bytesBefore = new TextEncoder().encode(sessions[0]);
  for (const session of sessions.slice(1)) {
    const bytes = new TextEncoder().encode(session);
    const now = timeline(session);
    const same = sameSteps(bytesBefore, before.result, bytes, now.result);
    const where = JSON.stringify(session.slice(-24));
    // Every step counted alike is alike; the next one is not, or one run ends.
    for (let i = 0; i < same; i++) {
      for (const column of ["kind", "inputEnd", "outputEnd", "head", "cursor"]) {
        assert.equal(now.result.steps[column][i], before.result.steps[column][i], `${where} step ${i}`);
      }
    }
    assert.deepEqual(describeSteps(bytes, now.result, before.entries, same), now.entries, where);
    assert.deepEqual(echoPlaces(bytes, now.result, before.echoes, same), now.echoes, where);
    before = now;
    bytesBefore = bytes;
  }
});

// Moving along the timeline by command, by read and by action.
// Five steps: a command word at 0 and 3; two actions after step 1, none
// after 2, three after 3.
const run = {
  count: 5,
  entries: ["word", "integer", "integer", "word", "integer"].map((kind) => ({ kind })),
  actionCount: (at) => [0, 2, 0, 3, 0][at],
};
const walk = (from, direction, detail, moves) => {
  const places = [];
  let place = from;
  for (let n = 0; n < moves; n++) {
    place = movePlace(run, place, direction, detail);
    places.push(place.act === null ? `${place.at}` : `${place.at}.${place.act}`);
  }
  return places;
};

test("by action, forward and back through every action, and the steps between", () => {
  const all = ["1", "1.1", "1.2", "2", "3", "3.1", "3.2", "3.3", "4", "4"];
  assert.deepEqual(walk({ at: 0, act: null }, +1, "action", 10), all);
  assert.deepEqual(walk({ at: 4, act: null }, -1, "action", 10), [
    "3.3",
    "3.2",
    "3.1",
    "3",
    "2",
    "1.2",
    "1.1",
    "1",
    "0",
    "0",
  ]);
});

test("by read from step to step, and by command from word to word", () => {
  assert.deepEqual(walk({ at: 1, act: 2 }, +1, "read", 4), ["2", "3", "4", "4"]);
  assert.deepEqual(walk({ at: 1, act: null }, +1, "command", 2), ["3", "4"]);
  assert.deepEqual(walk({ at: 4, act: null }, -1, "command", 2), ["3", "0"]);
});

test("a place from a link: the step clamped, an action only where the step has it", () => {
  assert.deepEqual(placeOf(run, 3, 2), { at: 3, act: 2 });
  assert.deepEqual(placeOf(run, 3, 4), { at: 3, act: null });
  assert.deepEqual(placeOf(run, 99, 1), { at: 4, act: null });
  assert.deepEqual(placeOf(run, null, null), { at: 4, act: null });
  assert.deepEqual(placeOf(run, 2, 1), { at: 2, act: null });
});
