// How the page names a record, one way everywhere: by its number, as the
// pool report's "Record( 1)" does, with its address, the "[ 3]" of the pool
// report and the "RecordAdddress( 3)" that links hold. A learner reading
// "record 1 (at 3)" beside "Memory: [ 3]: Record( 1)" can not mix the two up.

import { NIL, RECORDS } from "../engine/engine.js";

const RECORD_WORDS = 3;

// The record at `address`: "record 1 (at 3)".
export function recordName(address) {
  return `record ${address / RECORD_WORDS} (at ${address})`;
}

// The record in `slot`, where the cursor is: "record 1 (at 3)".
export function slotName(slot) {
  return recordName(slot * RECORD_WORDS);
}

// "no record", "record 1 (at 3)", "records 1 (at 3) and 2 (at 6)",
// "records 1 (at 3), 2 (at 6) and 3 (at 9)".
export function recordsName(addresses) {
  const list = [...addresses];
  if (list.length === 0) return "no record";
  if (list.length === 1) return recordName(list[0]);
  const each = list.map((a) => `${a / RECORD_WORDS} (at ${a})`);
  return `records ${each.slice(0, -1).join(", ")} and ${each[each.length - 1]}`;
}

// Where a link or the head points: a record, or the end of the list.
export function linkName(address) {
  return address === NIL ? "−1, the end of the list" : recordName(address);
}

// Where the cursor stands: at a record, or past the last one.
export function cursorName(slot) {
  return slot >= RECORDS ? "past the last record" : `at ${slotName(slot)}`;
}
