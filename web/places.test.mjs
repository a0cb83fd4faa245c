// Moving along the timeline by command, by read and by action.

import assert from "node:assert/strict";
import { test } from "node:test";

import { movePlace, placeOf } from "./places.js";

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
