// Do it mode's picks: what the learner does at a step, in words, and the
// pool it would leave. A pick is
//   { on: "record", address }   a record
//   { on: "nil" }               −1, the end of the list
//   { on: "head" }              the head, as the link delete rewrites
//   { on: "link", address }     the next field of a record, ditto
//   { on: "control", name }     "runOff" (the scan runs off the end of the
//                               row), "clearMarks", "rewind" (the cursor, at
//                               the end of a collection) or "notFound"
//                               (delete's walk has reached −1 without the key)
// A pick that no action could take is refused with a reason and counts
// nothing; the rest are judged by do_judge.js.

import { MM_FREE, MM_IN_USE, NIL, RECORDS } from "../engine/engine.js";
import { capitalised } from "./action_narration.js";
import { stateBefore } from "./do_steps.js";
import { recordName } from "./names.js";

const slot = (address) => address / 3;

export const CONTROLS = ["runOff", "clearMarks", "rewind", "notFound"];
// What a step asks for, to say why a pick of another kind is refused.
const ASKS = {
  scan: "a record, or the end of the row",
  clear: "what the collection does: clear the marks, mark a record or rewind the cursor",
  mark: "a record to mark, or the cursor rewound",
  rewind: "a record to mark, or the cursor rewound",
  newLink: "a record, or −1",
  newHead: "a record, or −1",
  compare: "a record, a link to rewrite, or that the key is not found",
  unlink: "a record, a link to rewrite, or that the key is not found",
  relink: "a record, or −1",
  miss: "a record, a link to rewrite, or that the key is not found",
  take: "a record, or −1",
  rest: "a record, or −1",
  sortHead: "a record, or −1",
};

const isRecord = (address) => Number.isInteger(address) && address >= 0 && address < RECORDS * 3 && address % 3 === 0;

// What a pick aims at, as `accepts` names it; null for no pick at all.
function targetOf(pick) {
  if (pick === null || typeof pick !== "object") return null;
  if (pick.on === "control") return CONTROLS.includes(pick.name) ? pick.name : null;
  return ["record", "nil", "head", "link", "cursor"].includes(pick.on) ? pick.on : null;
}

// Whether two picks aim at the same: an address counts only for a record
// or a link.
export function samePick(a, b) {
  const aim = targetOf(a);
  if (aim === null || aim !== targetOf(b)) return false;
  return (aim !== "record" && aim !== "link") || a.address === b.address;
}

// A pick in words: "record 4 (at 12)", "−1", "the head", "the link of record
// 2 (at 6)", and a control by its button, quoted: "“not found”".
export function pickText(pick) {
  switch (targetOf(pick)) {
    case "record":
      return recordName(pick.address);
    case "nil":
      return "−1";
    case "head":
      return "the head";
    case "link":
      return `the link of ${recordName(pick.address)}`;
    case "cursor":
      return "the cursor";
    case "runOff":
      return "“the scan runs off the end of the row”";
    case "clearMarks":
      return "“clear every mark”";
    case "rewind":
      return "“rewind the cursor”";
    case "notFound":
      return "“not found”";
    default:
      return "no pick";
  }
}
// Why a pick is refused, or null where it can be judged: a pick that no
// action could take counts nothing.
export function refusal(step, pick, before) {
  if (step.kind === "auto") return "Nothing to pick: the program does this step by itself.";
  const aim = targetOf(pick);
  if (aim === null) return "That is no pick: pick a record, a link, the head, −1 or a control.";
  if (!step.accepts.includes(aim)) {
    return `This step asks for ${ASKS[step.kind]}: ${pickText(pick)} is no answer to it.`;
  }
  if ((aim === "record" || aim === "link") && !isRecord(pick.address)) {
    return `There is no record at ${String(pick.address)}: records stand at 0, 3, 6 and so on up to 27.`;
  }
  if (aim === "link" && before.records[slot(pick.address)].mark === MM_FREE) {
    return `${capitalised(recordName(pick.address))} is free: its link belongs to no list, so no action rewrites it.`;
  }
  return null;
}
// The pool as `pick` would leave it at step n, right or wrong, for the
// drawing: { cursor, head, records }; null for a pick that is refused. For
// the right pick it is the pool the engine's actions leave.
export function pickState(steps, n, pick, actions, start) {
  const step = steps[n];
  if (step === undefined) return null;
  const before = stateBefore(step, actions, start);
  if (refusal(step, pick, before) !== null) return null;
  const state = {
    cursor: before.cursor,
    head: before.head,
    records: before.records.map((r) => ({ ...r })),
  };
  const to = pick.on === "record" ? pick.address : NIL;
  const set = (address, field, value) => void (state.records[slot(address)][field] = value);
  const action = actions[step.last];
  const name = pick.name;
  switch (step.kind) {
    case "scan":
      if (name === "runOff") state.cursor = RECORDS;
      else {
        state.cursor = slot(to) + 1;
        set(to, "mark", MM_IN_USE);
      }
      break;
    case "clear":
    case "mark":
    case "rewind":
      if (name === "clearMarks") state.records.forEach((r) => (r.mark = MM_FREE));
      else if (name === "rewind") state.cursor = 0;
      else set(to, "mark", MM_IN_USE);
      break;
    case "newLink":
    case "rest":
      set(action.record, "next", to);
      break;
    case "newHead":
    case "sortHead":
      state.head = to;
      break;
    case "relink":
      if (action.kind === "deleteMovesHead") state.head = to;
      else set(action.record, "next", to);
      break;
    case "take":
      if (action.kind === "mergeTakes") set(action.record, "next", to);
      break;
    default:
      // Compares, the choice of a link and the miss change nothing.
      break;
  }
  return state;
}
