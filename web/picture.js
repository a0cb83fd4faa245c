// What the drawing and the table show of one step, as plain data: the ten
// records in address order with their state, the links between them, and
// the head and the cursor. Pure: no DOM here.

import { MM_IN_USE, NIL, RECORDS } from "./engine.js";

// Geometry of the drawing, in the SVG's own units.
const ROW = 46;
const TOP = 34;
export const BOX = { x: 112, width: 276, height: 40 };
export const WIDTH = 516;
export const HEIGHT = TOP + RECORDS * ROW + 40;

const slotOf = (address) => address / 3;
const rowY = (slot) => TOP + slot * ROW;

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
// reached, waiting for a collection; "free".
export function statesOf(step) {
  const onList = new Set(chainOf(step));
  return step.records.map((r) => (onList.has(r.address) ? "list" : r.mark === MM_IN_USE ? "garbage" : "free"));
}

export const STATE_WORDS = { list: "on the list", garbage: "garbage", free: "free" };

// The words that say why a record stands out at a step, or "": what the
// step did to it, and what the collection next will do.
export function badgeOf(record) {
  return [record.freed && "freed", record.changed && !record.freed && "changed", record.traced && "kept"]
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

// The picture of one step: { records, links, head, cursor, title }.
//   records: { address, slot, key, next, mark, state, y, changed, traced, freed }
//   links:   { from, to, kind: "list" | "stale", path, changed, traced }
//   head:    { address, y, changed } (y null for an empty list)
//   cursor:  { slot, y, past, changed } (past: the cursor has run off the end)
// What stands out comes from `around`: `previous`, the step before, marks
// what changed; `collectingNext` traces the chain that the collection after
// this step will keep; `freed`, at a collection, the records it freed.
export function layout(step, used = (1 << RECORDS) - 1, around = {}) {
  const { previous = null, collectingNext = false, freed = [] } = around;
  const states = statesOf(step);
  const chain = chainOf(step);
  const onChain = new Set(chain);
  const records = step.records.map((r, slot) => {
    const was = previous?.records[slot];
    return {
      ...r,
      slot,
      state: states[slot],
      y: rowY(slot),
      changed: was !== undefined && (was.key !== r.key || was.next !== r.next || was.mark !== r.mark),
      traced: collectingNext && onChain.has(r.address),
      freed: freed.includes(r.address),
    };
  });
  const listBefore = new Set(previous === null ? [] : linkPairs(previous));
  const links = [];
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
  for (const r of records) {
    // Only a record's address is a link; NIL and never-written values are not.
    const linked = r.next >= 0 && r.next < RECORDS * 3 && r.next % 3 === 0;
    if (r.state !== "list" && linked && used & (1 << r.slot)) {
      links.push({ ...link(r.address, r.next, "stale"), changed: r.changed, traced: false });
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
    title: titleOf(step, records, chain),
  };
}

// The list's links of a step, as "from>to".
function linkPairs(step) {
  const chain = chainOf(step);
  return chain.map((a) => `${a}>${step.records[slotOf(a)].next}`);
}

// An arc right of the boxes, from the middle of one record's right edge to
// the next one's, bulging out with the distance it spans.
function link(from, to, kind) {
  const right = BOX.x + BOX.width;
  const y1 = rowY(slotOf(from)) + BOX.height / 2 - 6;
  const y2 = rowY(slotOf(to)) + BOX.height / 2 + 6;
  const bulge = right + 22 + 11 * Math.abs(slotOf(to) - slotOf(from));
  return { from, to, kind, path: `M${right},${y1} C${bulge},${y1} ${bulge},${y2} ${right + 4},${y2}` };
}

function listOf(addresses) {
  return addresses.length === 0 ? "none" : addresses.join(", ");
}

function titleOf(step, records, chain) {
  const of = (state) => records.filter((r) => r.state === state).map((r) => r.address);
  const cursor = step.cursor >= RECORDS ? "past the last record" : `at record ${step.cursor * 3}`;
  const marked = (flag) => records.filter((r) => r[flag]).map((r) => r.address);
  const notes = [
    ["Changed", marked("changed")],
    ["Kept by the coming collection", marked("traced")],
    ["Freed by the collection", marked("freed")],
  ]
    .filter(([, addresses]) => addresses.length > 0)
    .map(([what, addresses]) => ` ${what}: ${listOf(addresses)}.`)
    .join("");
  return (
    `Pool: head ${step.head}, cursor ${cursor}. ` +
    `On the list, from the head: ${listOf(chain)}. Garbage: ${listOf(of("garbage"))}. Free: ${listOf(of("free"))}.` +
    notes
  );
}
