// One sentence per action saying what the program just did inside the scan,
// the collection, insertion, delete or the sort, and why; a few words of it
// for the timeline; and the calls that led there. Pure functions of an
// action (actionAt) and the state before it: the action before it in the
// same part, or the step it comes after.

import { MM_IN_USE, NIL, RECORDS } from "../engine/engine.js";
import { cursorName, linkName, recordName, recordsName, slotName } from "./names.js";
import { unlinkedFate } from "./narration.js";

const slot = (address) => address / 3;
const keyOf = (state, address) => state.records[slot(address)].key;
const nextOf = (state, address) => state.records[slot(address)].next;
const cursorTo = (cursor) => (cursor >= RECORDS ? "past the last record" : `to ${slotName(cursor)}`);

// The records from `head` along the links, in order.
function chainFrom(state, head) {
  const chain = [];
  for (let a = head; a !== NIL && chain.length < RECORDS; a = nextOf(state, a)) chain.push(a);
  return chain;
}

// The calls that led to an action, outermost first: "insert → allocate →
// takeFree".
export function callPath(action) {
  return action.calls.map((call) => call.function).join(" → ");
}

// The record a merge took, the run it came from (0 or 1) and the head of the
// other run, which it was compared with. A take is the head of one run, and
// that run now goes on after it; on equal keys the merge takes from the
// second run.
export function mergeTake(action, after) {
  const taken = action.kind === "mergeTakesFirst" ? action.record : nextOf(after, action.record);
  const fromFirst = nextOf(after, taken) === action.runs[0] && taken !== action.runs[1];
  return { taken, run: fromFirst ? 0 : 1, other: action.runs[fromFirst ? 1 : 0] };
}

function comparison(action, state) {
  const { taken, run, other } = mergeTake(action, state);
  const key = keyOf(state, taken);
  const otherKey = keyOf(state, other);
  if (key === otherKey) {
    return `its key ${key} equals the ${otherKey} of ${recordName(other)}, and on equal keys the merge takes the second run's record first`;
  }
  return `its key ${key} is smaller than the ${otherKey} of ${recordName(other)}, the head of the ${run === 0 ? "second" : "first"} run`;
}

// Which scan of an allocation a takeFree call is: the first, from the
// cursor, or the one after the collection.
const afterCollection = (action) => action.calls.at(-1)?.ordinal > 0;

const SENTENCES = {
  scanPasses: (a) =>
    `The scan looks at ${recordName(a.record)} under the cursor: it is in use, so the scan passes it, and the cursor moves ${cursorTo(a.cursor)}.`,
  scanClaims: (a) =>
    `The scan looks at ${recordName(a.record)} under the cursor: it is free, so the scan claims it, marks it in use and hands it out; the cursor moves ${cursorTo(a.cursor)}.`,
  scanRunsOff: (a) =>
    afterCollection(a)
      ? "The cursor has run past the last record again: even after the collection no record is free, so allocate has nothing to hand out."
      : "The cursor is past the last record, so this scan finds nothing: allocate runs a collection, then scans once more from record 0.",
  collectionClears: () =>
    "The collection begins by marking every record free: only the records that the walk from the head marks again will stay in use.",
  // Unrevealed, it leaves out where the walk goes next, which a question
  // after it asks.
  collectionMarks: (a, before, sought, reveal) => {
    const next = nextOf(a, a.record);
    const on =
      next === NIL ? "its link is −1, so the walk ends there" : `next the walk follows its link to ${recordName(next)}`;
    const marks = `The walk from the head marks ${recordName(a.record)}, key ${keyOf(a, a.record)}, in use: it is on the list`;
    return reveal ? `${marks}; ${on}.` : `${marks}.`;
  },
  collectionRewinds: (a) => {
    const free = a.records.filter((r) => r.mark !== MM_IN_USE).map((r) => r.address);
    const freed =
      free.length === 0 ? "no record is free" : `${recordsName(free)} ${free.length === 1 ? "is" : "are"} free`;
    return `The cursor goes back to record 0 (at 0): the records in use are exactly the list's, ${freed}, and the next scan starts from the beginning.`;
  },
  insertWritesKey: (a) =>
    `Insertion writes the key ${keyOf(a, a.record)} into ${recordName(a.record)}, the record the scan handed out.`,
  insertWritesNext: (a, before) =>
    before.head === NIL
      ? `Insertion writes −1 into the link of ${recordName(a.record)}: the list was empty, so the new record is also its last.`
      : `Insertion links ${recordName(a.record)} to ${recordName(before.head)}, the head until now.`,
  insertMovesHead: (a) =>
    `The head moves to ${recordName(a.record)}: the new key stands at the front of the list, in front of the keys inserted before it.`,
  insertFails: () =>
    "No record is free even after the collection: all ten are on the list, so the insertion fails, the program prints the out-of-memory warning, and the list stays as it was.",
  deleteCompares: (a, before, sought) => {
    const key = keyOf(a, a.record);
    if (sought === undefined)
      return `Delete compares the key of ${recordName(a.record)}, ${key}, with the key it looks for.`;
    if (key === sought)
      return `Delete compares the key of ${recordName(a.record)}, ${key}, with ${sought}: this is the record to unlink.`;
    const next = nextOf(a, a.record);
    const on =
      next === NIL ? "and its link is −1: the list ends here" : `so the walk follows its link to ${recordName(next)}`;
    return `Delete compares the key of ${recordName(a.record)}, ${key}, with ${sought}: not this one, ${on}.`;
  },
  deleteMovesHead: (a, before, sought, reveal) =>
    `${capitalised(recordName(a.unlinked))} is the first on the list, so delete moves the head past it, to ${linkName(a.head)}; ${unlinkedFate(reveal).replace(/^it/, recordName(a.unlinked))}.`,
  deleteRelinks: (a, before, sought, reveal) =>
    `Delete rewrites the link of ${recordName(a.record)} to skip ${recordName(a.unlinked)}: it now points to ${linkName(nextOf(a, a.record))}; ${unlinkedFate(reveal).replace(/^it/, recordName(a.unlinked))}.`,
  deleteMisses: (a, before, sought) =>
    `The walk reached the end of the list without finding ${sought === undefined ? "the key" : sought}: nothing changes, though the request counts as an operation.`,
  sortSplits: (a) => {
    const [first, second] = a.runs.map((head) => chainFrom(a, head));
    return `The sort cuts the run after ${recordName(a.record)}, writing −1 into its link: the first half is ${recordsName(first)}, the second ${recordsName(second)}, each to be sorted on its own.`;
  },
  mergeTakesFirst: (a) =>
    `The merge compares the first records of its two sorted runs and takes ${recordName(a.record)}, since ${comparison(a, a)}: it begins the merged run.`,
  mergeTakes: (a) => {
    const { taken } = mergeTake(a, a);
    return `The merge takes ${recordName(taken)}, since ${comparison(a, a)}, and links it after ${recordName(a.record)}, the end of the merged run.`;
  },
  mergeAppendsRest: (a) => {
    const rest = a.runs[0] !== NIL ? a.runs[0] : a.runs[1];
    return `One run is used up, so the merge links the rest of the other, from ${recordName(rest)}, after ${recordName(a.record)}: the merged run is complete and sorted.`;
  },
  sortMovesHead: (a, before) =>
    a.head === before.head
      ? `The sort is done: the head stays at ${linkName(a.head)}, which already held the smallest key.`
      : `The sort is done: the head moves to ${recordName(a.head)}, the record with the smallest key; every key stays in its record, only links moved.`,
};

export const capitalised = (text) => text[0].toUpperCase() + text.slice(1);

// The sentence for `action`, given the state before it. `sought` is the key
// that delete looks for, where it is known. With `reveal` false it says
// nothing of which records the list no longer reaches.
export function narrateAction(action, before, sought, reveal = true) {
  return SENTENCES[action.kind](action, before, sought, reveal);
}

const LABELS = {
  scanPasses: (a) => `the scan passes ${recordName(a.record)}, in use`,
  scanClaims: (a) => `the scan claims ${recordName(a.record)}, free`,
  scanRunsOff: (a) => `the cursor is ${cursorName(a.cursor)}`,
  collectionClears: () => "every mark cleared",
  collectionMarks: (a) => `the walk marks ${recordName(a.record)}`,
  collectionRewinds: () => "the cursor rewound",
  insertWritesKey: (a) => `key ${keyOf(a, a.record)} written into ${recordName(a.record)}`,
  insertWritesNext: (a) => `${recordName(a.record)} linked to ${linkName(nextOf(a, a.record))}`,
  insertMovesHead: (a) => `the head moves to ${recordName(a.record)}`,
  insertFails: () => "no free record: out of memory",
  deleteCompares: (a) => `delete compares the key of ${recordName(a.record)}`,
  deleteMovesHead: (a) => `the head moves past ${recordName(a.unlinked)}`,
  deleteRelinks: (a) => `${recordName(a.record)} relinked past ${recordName(a.unlinked)}`,
  deleteMisses: () => "delete reaches the end of the list",
  sortSplits: (a) => `the sort cuts the run after ${recordName(a.record)}`,
  mergeTakesFirst: (a) => `the merge begins with ${recordName(a.record)}`,
  mergeTakes: (a) => `the merge takes ${recordName(mergeTake(a, a).taken)}`,
  mergeAppendsRest: (a) => `the merge links the rest after ${recordName(a.record)}`,
  sortMovesHead: (a) => `the head moves to ${linkName(a.head)}`,
};

// A few words for the timeline: "the scan passes record 2 (at 6), in use".
export function actionLabel(action) {
  return LABELS[action.kind](action);
}
