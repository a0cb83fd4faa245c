// The sentence and the label of every kind of action, on small pools made
// by hand, and a sentence for every action of real sessions.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { actionLabel, callPath, mergeTake, narrateAction } from "./action_narration.js";
import { actionAt, instantiateEngine, stepAt, MM_FREE, MM_IN_USE, NIL } from "../engine/engine.js";

const U = MM_IN_USE;
const F = MM_FREE;

// A state: `records` gives [key, next, mark] by address; the others are
// free zeros.
function state(head, cursor, records = {}) {
  return {
    head,
    cursor,
    records: Array.from({ length: 10 }, (_, slot) => {
      const [key, next, mark] = records[slot * 3] ?? [0, 0, F];
      return { address: slot * 3, key, next, mark };
    }),
  };
}
const call = (fn, ordinal = 0) => ({ function: fn, file: "", line: 0, ordinal });
// An action of `kind` that leaves `after`.
const act = (kind, after, fields = {}) => ({ kind, record: NIL, calls: [], ...after, ...fields });

// A list 9 → 5 → 2 in records 0, 3 and 6, record 9 garbage.
const LIST = { 0: [9, 3, U], 3: [5, 6, U], 6: [2, NIL, U], 9: [4, 0, U] };
const list = (cursor = 4, head = 0) => state(head, cursor, LIST);

test("every kind of action has its sentence", () => {
  const cases = [
    [
      "the scan passes a record in use",
      act("scanPasses", list(3), { record: 6 }),
      list(2),
      "The scan looks at record 2 (at 6) under the cursor: it is in use, so the scan passes it, and the cursor moves to record 3 (at 9).",
    ],
    [
      "the scan claims the last record",
      act("scanClaims", state(0, 10, { ...LIST, 27: [0, 0, U] }), { record: 27 }),
      state(0, 9, LIST),
      "The scan looks at record 9 (at 27) under the cursor: it is free, so the scan claims it, marks it in use and hands it out; the cursor moves past the last record.",
    ],
    [
      "the first scan of an allocation runs off the end",
      act("scanRunsOff", list(10), { calls: [call("insert"), call("allocate"), call("takeFree")] }),
      list(10),
      "The cursor is past the last record, so this scan finds nothing: allocate runs a collection, then scans once more from record 0.",
    ],
    [
      "the scan after the collection runs off the end too",
      act("scanRunsOff", list(10), { calls: [call("insert"), call("allocate"), call("takeFree", 2)] }),
      list(10),
      "The cursor has run past the last record again: even after the collection no record is free, so allocate has nothing to hand out.",
    ],
    [
      "the collection clears the marks",
      act("collectionClears", list(10)),
      list(10),
      "The collection begins by marking every record free: only the records that the walk from the head marks again will stay in use.",
    ],
    [
      "the walk marks a record and follows its link",
      act("collectionMarks", list(10), { record: 3 }),
      list(10),
      "The walk from the head marks record 1 (at 3), key 5, in use: it is on the list; next the walk follows its link to record 2 (at 6).",
    ],
    [
      "the walk marks the last record of the chain",
      act("collectionMarks", list(10), { record: 6 }),
      list(10),
      "The walk from the head marks record 2 (at 6), key 2, in use: it is on the list; its link is −1, so the walk ends there.",
    ],
    [
      "the cursor rewound, one record freed",
      act("collectionRewinds", state(0, 0, { ...LIST, 9: [4, 0, F], 12: [1, NIL, U], 15: [1, NIL, U] })),
      list(10),
      "The cursor goes back to record 0 (at 0): the records in use are exactly the list's, records 3 (at 9), 6 (at 18), 7 (at 21), 8 (at 24) and 9 (at 27) are free, and the next scan starts from the beginning.",
    ],
    [
      "insertion writes the key",
      act("insertWritesKey", state(0, 5, { ...LIST, 12: [17, 0, U] }), { record: 12 }),
      list(5),
      "Insertion writes the key 17 into record 4 (at 12), the record the scan handed out.",
    ],
    [
      "insertion links the new record to the old head",
      act("insertWritesNext", state(0, 5, { ...LIST, 12: [17, 0, U] }), { record: 12 }),
      list(5),
      "Insertion links record 4 (at 12) to record 0 (at 0), the head until now.",
    ],
    [
      "insertion into an empty list",
      act("insertWritesNext", state(NIL, 1, { 0: [8, NIL, U] }), { record: 0 }),
      state(NIL, 1, { 0: [8, 0, U] }),
      "Insertion writes −1 into the link of record 0 (at 0): the list was empty, so the new record is also its last.",
    ],
    [
      "the head moves to the new record",
      act("insertMovesHead", list(5, 12), { record: 12 }),
      list(5),
      "The head moves to record 4 (at 12): the new key stands at the front of the list, in front of the keys inserted before it.",
    ],
    [
      "no record for an insertion",
      act("insertFails", list(10)),
      list(10),
      "No record is free even after the collection: all ten are on the list, so the insertion fails, the program prints the out-of-memory warning, and the list stays as it was.",
    ],
    [
      "delete compares, not the key, and goes on",
      act("deleteCompares", list(), { record: 0 }),
      list(),
      "Delete compares the key of record 0 (at 0), 9, with 2: not this one, so the walk follows its link to record 1 (at 3).",
      2,
    ],
    [
      "delete finds the key",
      act("deleteCompares", list(), { record: 6 }),
      list(),
      "Delete compares the key of record 2 (at 6), 2, with 2: this is the record to unlink.",
      2,
    ],
    [
      "delete compares the last record and misses",
      act("deleteCompares", list(), { record: 6 }),
      list(),
      "Delete compares the key of record 2 (at 6), 2, with 7: not this one, and its link is −1: the list ends here.",
      7,
    ],
    [
      "delete without the key it looks for",
      act("deleteCompares", list(), { record: 3 }),
      list(),
      "Delete compares the key of record 1 (at 3), 5, with the key it looks for.",
    ],
    [
      "delete unlinks the head",
      act("deleteMovesHead", list(4, 3), { unlinked: 0 }),
      list(),
      "Record 0 (at 0) is the first on the list, so delete moves the head past it, to record 1 (at 3); record 0 (at 0) stays in use, garbage until the next collection.",
    ],
    [
      "delete unlinks the only record",
      act("deleteMovesHead", state(NIL, 1, { 0: [8, NIL, U] }), { unlinked: 0 }),
      state(0, 1, { 0: [8, NIL, U] }),
      "Record 0 (at 0) is the first on the list, so delete moves the head past it, to −1, the end of the list; record 0 (at 0) stays in use, garbage until the next collection.",
    ],
    [
      "delete rewrites one link",
      act("deleteRelinks", state(0, 4, { ...LIST, 3: [5, NIL, U] }), { record: 3, unlinked: 6 }),
      list(),
      "Delete rewrites the link of record 1 (at 3) to skip record 2 (at 6): it now points to −1, the end of the list; record 2 (at 6) stays in use, garbage until the next collection.",
    ],
    [
      "delete misses",
      act("deleteMisses", list()),
      list(),
      "The walk reached the end of the list without finding 7: nothing changes, though the request counts as an operation.",
      7,
    ],
    [
      "the sort cuts a run in two",
      act("sortSplits", state(0, 4, { ...LIST, 0: [9, NIL, U] }), { record: 0, runs: [0, 3] }),
      list(),
      "The sort cuts the run after record 0 (at 0), writing −1 into its link: the first half is record 0 (at 0), the second records 1 (at 3) and 2 (at 6), each to be sorted on its own.",
    ],
    [
      // Runs (0) and (3 → 6): record 3, key 5, is taken from the second;
      // the second goes on at 6.
      "the merge begins with the smaller head",
      act("mergeTakesFirst", state(0, 4, { ...LIST, 0: [9, NIL, U] }), { record: 3, runs: [0, 6], merged: 3 }),
      list(),
      "The merge compares the first records of its two sorted runs and takes record 1 (at 3), since its key 5 is smaller than the 9 of record 0 (at 0), the head of the first run: it begins the merged run.",
    ],
    [
      // Runs (0: key 5) and (12: key 5): equal keys, the second run's first.
      "the merge on equal keys",
      act("mergeTakesFirst", state(0, 5, { 0: [5, NIL, U], 12: [5, NIL, U] }), {
        record: 12,
        runs: [0, NIL],
        merged: 12,
      }),
      state(0, 5, { 0: [5, NIL, U], 12: [5, NIL, U] }),
      "The merge compares the first records of its two sorted runs and takes record 4 (at 12), since its key 5 equals the 5 of record 0 (at 0), and on equal keys the merge takes the second run's record first: it begins the merged run.",
    ],
    [
      // Merged so far: 6. Runs left (0: key 9 → NIL) and (3: key 5 → NIL);
      // the merge takes 3 from the second and links it after 6.
      "the merge takes a record",
      act("mergeTakes", state(0, 4, { 0: [9, NIL, U], 3: [5, NIL, U], 6: [2, 3, U] }), {
        record: 6,
        runs: [0, NIL],
        merged: 6,
      }),
      state(0, 4, { 0: [9, NIL, U], 3: [5, NIL, U], 6: [2, NIL, U] }),
      "The merge takes record 1 (at 3), since its key 5 is smaller than the 9 of record 0 (at 0), the head of the first run, and links it after record 2 (at 6), the end of the merged run.",
    ],
    [
      "the merge links the rest",
      act("mergeAppendsRest", state(0, 4, { 0: [9, NIL, U], 3: [5, 0, U], 6: [2, 3, U] }), {
        record: 3,
        runs: [0, NIL],
        merged: 6,
      }),
      list(),
      "One run is used up, so the merge links the rest of the other, from record 0 (at 0), after record 1 (at 3): the merged run is complete and sorted.",
    ],
    [
      "the sorted chain becomes the list",
      act("sortMovesHead", state(6, 4, { 0: [9, NIL, U], 3: [5, 0, U], 6: [2, 3, U] })),
      list(),
      "The sort is done: the head moves to record 2 (at 6), the record with the smallest key; every key stays in its record, only links moved.",
    ],
    [
      "a sorted list keeps its head",
      act("sortMovesHead", list()),
      list(),
      "The sort is done: the head stays at record 0 (at 0), which already held the smallest key.",
    ],
  ];
  for (const [name, action, before, expected, sought] of cases) {
    assert.equal(narrateAction(action, before, sought), expected, name);
  }
});

test("the merge's take: which record, from which run, against which head", () => {
  // Runs left (0 → NIL) and (3 → NIL) after a take of 6, whose next is
  // still its old successor in its run.
  const after = state(0, 4, { 0: [9, NIL, U], 3: [5, NIL, U], 6: [2, 0, U], 9: [1, 6, U] });
  assert.deepEqual(mergeTake({ kind: "mergeTakes", record: 9, runs: [0, 3] }, after), { taken: 6, run: 0, other: 3 });
  assert.deepEqual(mergeTake({ kind: "mergeTakesFirst", record: 3, runs: [0, NIL] }, after), {
    taken: 3,
    run: 1,
    other: 0,
  });
});

test("labels and call paths", () => {
  const takeFree = act("scanPasses", list(3), {
    record: 6,
    calls: [call("insert"), call("allocate"), call("takeFree")],
  });
  assert.equal(actionLabel(takeFree), "the scan passes record 2 (at 6), in use");
  assert.equal(callPath(takeFree), "insert → allocate → takeFree");
  const merge = act("mergeTakes", state(0, 4, { 0: [9, NIL, U], 3: [5, NIL, U], 6: [2, 3, U] }), {
    record: 6,
    runs: [0, NIL],
  });
  assert.equal(actionLabel(merge), "the merge takes record 1 (at 3)");
  assert.equal(actionLabel(act("insertFails", list(10))), "no free record: out of memory");
});

test("every action of a real session has its sentence and its label", async () => {
  const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
  const session = "i 1 2 3 4 5 6 7 8 9 10 11 -1 d 5 d 1 d 99 i 12 -1 s p g i 13 14 15 -1 s q";
  const result = engine.run(session);
  const part = engine.actions(result, 0, result.steps.count);
  const kinds = new Set();
  for (let k = 0; k < part.count; k++) {
    const action = actionAt(part, k);
    const before =
      k > 0 && part.step[k - 1] === action.step ? actionAt(part, k - 1) : stepAt(result.steps, action.step);
    for (const text of [narrateAction(action, before, 5), actionLabel(action), callPath(action)]) {
      assert.ok(text.length > 0 && !/undefined|NaN|null|-1\b/.test(text), `${action.kind}: ${text}`);
    }
    kinds.add(action.kind);
  }
  assert.ok(kinds.size >= 17, [...kinds].join(" "));
});
