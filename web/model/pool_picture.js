// What the drawing and the table show of one step, as plain data: the ten
// records in address order with their state and the text each box holds,
// the links between them, the head and the cursor, and the size of the
// whole. Pure: no DOM here.

import { MM_IN_USE, NIL, RECORDS } from "../engine/engine.js";
import { cursorName, linkName, recordsName } from "./names.js";
import { GEOMETRIES } from "./pool_geometry.js";

// A key this long or longer is written smaller, so that it never reaches
// the next link's field: "key 2147483647" at the long size still fits.
const LONG_FIELD = 8;

const slotOf = (address) => address / 3;

// The addresses on the chain from the head, in order. A chain never holds a
// record twice; the walk stops at a repeat all the same.
export function chainOf(step) {
  const chain = [];
  const seen = new Set();
  for (let a = step.head; a !== NIL && !seen.has(a); a = step.records[slotOf(a)].next) {
    seen.add(a);
    chain.push(a);
  }
  return chain;
}

// "list": on the chain from the head; "garbage": in use but no longer
// reached, waiting for a collection; "free". Inside a command, the list
// may be more than the head's chain: during a sort every record of the list
// is "sort", held by one of its runs, whatever the head reaches now
// (`sorting`, the list's records when the sort began); a record just
// claimed by an insertion is "new" until the head reaches it (`fresh`).
export function statesOf(step, { sorting = [], fresh = NIL } = {}) {
  const onList = new Set(chainOf(step));
  const inSort = new Set(sorting);
  return step.records.map((r) =>
    inSort.has(r.address)
      ? "sort"
      : onList.has(r.address)
        ? "list"
        : r.address === fresh && r.mark === MM_IN_USE
          ? "new"
          : r.mark === MM_IN_USE
            ? "garbage"
            : "free",
  );
}

// "inuse" is what the spoiler-free view calls a record marked in use, on the
// list or not: the program's mark alone.
export const STATE_WORDS = {
  list: "on the list",
  garbage: "garbage",
  free: "free",
  inuse: "in use",
  new: "new",
  sort: "in the sort",
};

// A record's mark as the pool report writes it.
export const markWord = (r) => (r.mark === MM_IN_USE ? "InUse" : "Free");

// The words that say why a record stands out at a step, or "": what the
// step did to it, and what the collection next will do.
export function badgeOf(record) {
  return [
    record.touched && (record.tried ? "your pick" : "this action"),
    record.freed && "freed",
    record.changed && !record.freed && !record.touched && "changed",
    record.traced && "kept",
  ]
    .filter(Boolean)
    .join(", ");
}

// For each step of a run, a bit per record: whether it has been in use at
// that step or before. A free record that never was holds no link worth
// drawing, only its zeros.
export function usedSoFar(steps) {
  const used = new Uint16Array(steps.count);
  let mask = 0;
  for (let i = 0; i < steps.count; i++) {
    for (let slot = 0; slot < RECORDS; slot++) {
      if (steps.mark[i * RECORDS + slot] === MM_IN_USE) mask |= 1 << slot;
    }
    used[i] = mask;
  }
  return used;
}

// The picture of one step: { records, links, head, cursor, title, size, pointer }.
//   records: { address, slot, key, next, mark, state, y, box, labels, changed, traced, freed }
//            labels: { kind, x, y, size, text, tail } (tail: bold words after the text)
//   links:   { from, to, kind: "list" | "stale" | "written", path, changed, traced }
//   head:    { address, y, changed } (y null for an empty list)
//   cursor:  { slot, y, past, changed } (past: the cursor has run off the end)
//   size:    { width, height }; pointer: where the pointers' labels and lines go
// What stands out comes from `around`: `previous`, the step before, marks
// what changed; `collectingNext` traces the chain that the collection after
// this step will keep; `freed`, at a collection, the records it freed;
// `touched`, at an action, { record, field }, what the action touched, or,
// where `tried`, what a learner's wrong pick in Do it would touch.
// `options.narrow` lays it out for a narrow screen, `options.compact` for a
// small frame; `options.sorting` and `options.fresh` are what statesOf
// takes inside a command. `options.reveal` false
// shows only what the program itself holds, for a learner who is asked what
// comes next: marks, keys, links, head and cursor, with no word of which
// records the list still reaches, so every record in use looks alike, and
// so does every link written.
export function layout(step, used = (1 << RECORDS) - 1, around = {}, options = {}) {
  const { narrow = false, compact = false, reveal = true, sorting = [], fresh = NIL } = options;
  const g = GEOMETRIES[narrow ? "narrow" : compact ? "compact" : "wide"];
  const rowY = (slot) => g.top + slot * g.row;
  const { previous = null, collectingNext = false, freed = [] } = reveal ? around : { previous: around.previous };
  const chain = chainOf(step);
  const onChain = new Set(chain);
  const states = reveal
    ? statesOf(step, { sorting, fresh })
    : step.records.map((r) => (r.mark === MM_IN_USE ? "inuse" : "free"));
  const records = step.records.map((r, slot) => {
    const was = previous?.records[slot];
    const record = {
      ...r,
      slot,
      state: states[slot],
      y: rowY(slot),
      changed: was !== undefined && (was.key !== r.key || was.next !== r.next || was.mark !== r.mark),
      traced: reveal && collectingNext && onChain.has(r.address),
      freed: reveal && freed.includes(r.address),
      touched: around.touched?.record === r.address,
      tried: around.tried === true,
    };
    record.box = { ...g.box, y: record.y };
    record.labels = labelsOf(record, g, reveal);
    return record;
  });
  const link = (from, to, kind) => arc(g, rowY, from, to, kind);
  const links = [];
  // Only a record's address is a link; NIL and never-written values are not.
  const linked = (r) => r.next >= 0 && r.next < RECORDS * 3 && r.next % 3 === 0;
  if (reveal) {
    const listBefore = new Set(previous === null ? [] : linkPairs(previous));
    chain.forEach((a) => {
      const next = step.records[slotOf(a)].next;
      if (next !== NIL) {
        links.push({
          ...link(a, next, "list"),
          changed: previous !== null && !listBefore.has(`${a}>${next}`),
          traced: collectingNext,
        });
      }
    });
    // Inside a command, the runs of a sort and a record just claimed hold
    // links of the list too.
    const listed = (r) => r.state === "list" || r.state === "new" || r.state === "sort";
    for (const r of records) {
      if (listed(r) && !onChain.has(r.address) && linked(r)) {
        links.push({ ...link(r.address, r.next, "list"), changed: r.changed, traced: false });
      }
    }
    for (const r of records) {
      if (!listed(r) && linked(r) && used & (1 << r.slot)) {
        links.push({ ...link(r.address, r.next, "stale"), changed: r.changed, traced: false });
      }
    }
  } else {
    // Every link a record in use, or once in use, holds: the program keeps
    // no mark of which of them the list still runs along. A free record's
    // is stale by its own mark, which the program does keep.
    const before = (slot) => previous?.records[slot].next;
    for (const r of records) {
      if (linked(r) && used & (1 << r.slot)) {
        links.push({
          ...link(r.address, r.next, r.mark === MM_IN_USE ? "written" : "stale"),
          changed: previous !== null && before(r.slot) !== r.next,
          traced: false,
        });
      }
    }
  }
  const past = step.cursor >= RECORDS;
  return {
    records,
    links,
    head: {
      address: step.head,
      y: step.head === NIL ? null : rowY(slotOf(step.head)),
      changed: previous !== null && previous.head !== step.head,
    },
    cursor: {
      slot: step.cursor,
      y: rowY(Math.min(step.cursor, RECORDS)),
      past,
      changed: previous !== null && previous.cursor !== step.cursor,
    },
    title: reveal ? titleOf(step, records, chain) : plainTitleOf(step, records),
    size: { width: g.width, height: g.top + RECORDS * g.row + g.bottom },
    pointer: { ...g.pointer, tip: g.box.x - 4, narrow },
  };
}

// The text in a record's box: its number large and its address small, as
// the pool report pairs "[ 3]" and "Record( 1)"; the key and the link; the
// mark and the state; and the words of what stands out.
function labelsOf(r, g, reveal) {
  const { x } = g.box;
  const at = (place, kind, text, size = place.size, tail = "") => ({
    kind,
    x: x + place.dx,
    y: r.y + place.dy,
    size,
    text,
    tail,
  });
  const key = `${r.key}`;
  const badge = badgeOf(r);
  const state = reveal ? `${markWord(r)} · ${STATE_WORDS[r.state]}` : markWord(r);
  const labels = [
    at(g.number, "number", `${r.slot}`),
    at(g.address, "address", `at ${r.address}`),
    at(g.key, "field", `key ${key}`, key.length >= LONG_FIELD ? g.key.long : g.key.size),
    at(g.next, "field", `next ${r.next}`),
  ];
  if (g.badge === null) {
    labels.push(at(g.state, "state", state, g.state.size, badge && ` · ${badge}`));
  } else {
    labels.push(at(g.state, "state", state));
    if (badge) labels.push(at(g.badge, "badge", badge));
  }
  return labels;
}

// The list's links of a step, as "from>to".
function linkPairs(step) {
  const chain = chainOf(step);
  return chain.map((a) => `${a}>${step.records[slotOf(a)].next}`);
}

// An arc right of the boxes, from the middle of one record's right edge to
// the next one's, bulging out with the distance it spans. A cubic curve
// whose two controls stand at `bulge` reaches three quarters of the way
// there, which the drawing's width leaves room for.
function arc(g, rowY, from, to, kind) {
  const right = g.box.x + g.box.width;
  const y1 = rowY(slotOf(from)) + g.box.height / 2 - 6;
  const y2 = rowY(slotOf(to)) + g.box.height / 2 + 6;
  const bulge = right + g.arc.gap + g.arc.step * Math.abs(slotOf(to) - slotOf(from));
  return { from, to, kind, path: `M${right},${y1} C${bulge},${y1} ${bulge},${y2} ${right + 4},${y2}` };
}

function pointersSentence(step) {
  return `Pool: head ${step.head === NIL ? "-1, the empty list" : `at ${linkName(step.head)}`}, cursor ${cursorName(step.cursor)}.`;
}

function notesOf(records, flags) {
  return flags
    .map(([what, flag]) => [what, records.filter((r) => r[flag]).map((r) => r.address)])
    .filter(([, addresses]) => addresses.length > 0)
    .map(([what, addresses]) => ` ${what}: ${recordsName(addresses)}.`)
    .join("");
}

const fresh = (addresses) => (addresses.length === 0 ? "" : ` New, not linked yet: ${recordsName(addresses)}.`);
const sorted = (addresses) => (addresses.length === 0 ? "" : ` In the sort: ${recordsName(addresses)}.`);

function titleOf(step, records, chain) {
  const of = (state) => records.filter((r) => r.state === state).map((r) => r.address);
  const notes = notesOf(records, [
    ["Changed", "changed"],
    ["Kept by the coming collection", "traced"],
    ["Freed by the collection", "freed"],
  ]);
  return (
    `${pointersSentence(step)} ` +
    `On the list, from the head: ${recordsName(chain)}.${fresh(of("new"))}${sorted(of("sort"))} Garbage: ${recordsName(of("garbage"))}. Free: ${recordsName(of("free"))}.` +
    notes
  );
}

// The title of the spoiler-free view: the marks and the links as the pool
// holds them, nothing of what the list reaches.
function plainTitleOf(step, records) {
  const of = (state) => records.filter((r) => r.state === state).map((r) => r.address);
  return (
    `${pointersSentence(step)} ` +
    `In use: ${recordsName(of("inuse"))}. Free: ${recordsName(of("free"))}.` +
    notesOf(records, [["Changed", "changed"]])
  );
}
