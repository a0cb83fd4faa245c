// Exercises: every kind at many seeds gives, in the engine, an instance of
// that kind within its limits; the same seed gives the same instance; a
// name in a link reads back only as one of the names the page writes.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine, stepAt, MM_IN_USE, NIL } from "../engine/engine.js";
import { ActionReplay } from "./action_replay.js";
import { chainOf } from "./pool_picture.js";
import { EXERCISE_KINDS, exerciseName, exerciseStart, makeExercise, parseExerciseName } from "./exercise.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const replay = new ActionReplay(engine);
const SEEDS = 250;

const inUse = (state) => state.records.filter((r) => r.mark === MM_IN_USE).map((r) => r.address);
const keysOf = (state) => chainOf(state).map((a) => state.records[a / 3].key);

// Runs an instance and reads what its task did: the state it starts from,
// its actions (on past a collection's step) and what the list was.
function play(exercise) {
  const result = engine.run(exercise.input);
  assert.equal(result.ended, "end of input", exercise.input);
  assert.equal(result.waitingFor, "word", "the task's line is read whole");
  assert.ok(exercise.input.length <= engine.limits.input && result.steps.count < engine.limits.steps);
  const view = { count: result.steps.count, step: (i) => stepAt(result.steps, i) };
  const at = exerciseStart(view);
  const start = view.step(at);
  const actions = [];
  for (let i = at; i < view.count && (i === at || view.step(i).kind === "collection"); i++) {
    actions.push(...replay.after(result, i));
  }
  // The start is right before the task's actions: before its word s, or
  // after the word of an insertion or a delete, before its key.
  const unread = Buffer.from(exercise.input).subarray(start.inputEnd).toString().trim();
  assert.equal(unread, exercise.kind === "sort" ? exercise.task : exercise.task.slice(2), exercise.input);
  return { start, actions, kinds: actions.map((a) => a.kind) };
}

// What each kind must be; each returns a few words on what makes the
// instance what it is, for the variety of all.
const KINDS = {
  // The scan runs off the end (after passing what is in use from the
  // cursor), the collection frees garbage, and the scan after it claims.
  collect: ({ start, actions, kinds }) => {
    const off = kinds.indexOf("scanRunsOff");
    assert.ok(off >= 0 && kinds.slice(0, off).every((k) => k === "scanPasses"), kinds.join());
    assert.equal(kinds[off + 1], "collectionClears");
    const rewind = kinds.indexOf("collectionRewinds");
    const garbage = inUse(start).filter((a) => !chainOf(start).includes(a));
    const freed = inUse(start).filter((a) => actions[rewind].records[a / 3].mark !== MM_IN_USE);
    assert.deepEqual(freed, garbage, "the collection frees the garbage");
    assert.ok(freed.length >= 1);
    const claim = kinds.indexOf("scanClaims");
    assert.ok(claim > rewind && freed.includes(actions[claim].record), "a freed record is claimed");
    assert.ok(start.cursor >= 7, `the cursor at ${start.cursor}, near the end`);
    return [`${off} passes`];
  },
  // A delete in a list of 4 to 8, neither the first record nor the last.
  delete: ({ start, actions, kinds }) => {
    const list = chainOf(start);
    assert.ok(list.length >= 4 && list.length <= 8, `${list.length} records`);
    assert.deepEqual(kinds.slice(0, -1), Array(kinds.length - 1).fill("deleteCompares"));
    const unlink = actions.at(-1);
    assert.equal(unlink.kind, "deleteRelinks");
    assert.notEqual(unlink.records[unlink.record / 3].next, NIL, "not the last record");
    const key = start.records[unlink.unlinked / 3].key;
    const again = keysOf(start).filter((k) => k === key).length > 1;
    return [`${list.length} records`, again ? "the key twice" : "one key"];
  },
  // A sort of 5 to 8 records out of order.
  sort: ({ start, kinds }) => {
    const keys = keysOf(start);
    assert.ok(keys.length >= 5 && keys.length <= 8, `${keys.length} records`);
    assert.ok(
      keys.some((k, i) => i > 0 && keys[i - 1] > k),
      "out of order",
    );
    assert.equal(kinds.at(-1), "sortMovesHead");
    assert.ok(kinds.includes("mergeTakes"));
    const equal = new Set(keys).size < keys.length;
    const garbage = inUse(start).length > keys.length;
    return [`${keys.length} records`, equal ? "equal keys" : "different keys", garbage ? "garbage" : "no garbage"];
  },
};

// What many instances of each kind must show between them.
const VARIETY = {
  collect: ["0 passes", "1 passes", "3 passes"],
  delete: ["4 records", "8 records", "the key twice", "one key"],
  sort: ["5 records", "8 records", "equal keys", "different keys", "garbage", "no garbage"],
};

test("every kind at many seeds is an instance of its kind, within the engine's limits, and varied", () => {
  for (const kind of EXERCISE_KINDS) {
    const inputs = new Set();
    const variety = new Set();
    for (let seed = 0; seed < SEEDS; seed++) {
      // Seeds from all over the range, not only small ones.
      const wide = seed % 2 === 0 ? seed : (seed * 2654435761) >>> 0;
      const exercise = makeExercise(kind, wide);
      assert.equal(exercise.kind, kind);
      assert.equal(exercise.seed, wide);
      assert.equal(exercise.input, `${exercise.setup}${exercise.task}\n`);
      const lines = exercise.input.split("\n").slice(0, -1);
      assert.ok(
        lines.every((line) => /^[ids](?: (?:-1|\d{1,2}))*$/.test(line)),
        exercise.input,
      );
      inputs.add(exercise.input);
      for (const word of KINDS[kind](play(exercise))) variety.add(word);
    }
    assert.ok(inputs.size >= SEEDS - 2, `${kind}: ${inputs.size} different instances`);
    for (const word of VARIETY[kind]) assert.ok(variety.has(word), `${kind}: ${word} in ${[...variety].join("; ")}`);
  }
});

test("the same seed gives the same instance, the kind another", () => {
  for (const kind of EXERCISE_KINDS) {
    for (const seed of [0, 1, 77, 2 ** 32 - 1]) assert.deepEqual(makeExercise(kind, seed), makeExercise(kind, seed));
  }
  assert.notEqual(makeExercise("sort", 5).setup, makeExercise("delete", 5).setup);
  // A link sent to a class gives this instance for good: the generator is
  // part of what a seed means.
  assert.deepEqual(makeExercise("sort", 4), {
    kind: "sort",
    seed: 4,
    input: "i 98 89 31 95 70 15 99 -1\ns\n",
    setup: "i 98 89 31 95 70 15 99 -1\n",
    task: "s",
  });
  for (const [kind, seed] of [
    ["merge", 1],
    ["sort", -1],
    ["sort", 2 ** 32],
    ["sort", 1.5],
    ["sort", "7"],
  ]) {
    assert.throws(() => makeExercise(kind, seed), RangeError);
  }
});

test("a name in a link reads back as the instance or the kind it names, and nothing else", () => {
  for (const kind of EXERCISE_KINDS) {
    for (const seed of [0, 9, 4294967295])
      assert.deepEqual(parseExerciseName(exerciseName(kind, seed)), { kind, seed });
    assert.deepEqual(parseExerciseName(kind), { kind, seed: null });
  }
  for (const text of [
    "",
    "sort-",
    "sort-4294967296",
    "sort-99999999999",
    "sort-07",
    "sort--1",
    "sort-1.5",
    "sort-1e3",
    "Sort-1",
    " sort-1",
    "sort-1\n",
    "merge-1",
    "toString",
    "__proto__",
    null,
    undefined,
    12,
    ["sort"],
  ]) {
    assert.equal(parseExerciseName(text), null, JSON.stringify(text));
  }
});

test("an exercise starts where its task's own actions begin", () => {
  const startOf = (input) => {
    const result = engine.run(input);
    return exerciseStart({ count: result.steps.count, step: (i) => stepAt(result.steps, i) });
  };
  // The word step before s; the key's integer step, with a collection or
  // without; none where nothing was done.
  assert.equal(startOf("i 3 1 2 -1\ns\n"), 5);
  assert.equal(startOf("i 3 1 2 -1\nd 1\n"), 6);
  assert.equal(startOf("i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\n"), 15);
  assert.equal(startOf("p\n"), null);
});
