// Do it mode's verdicts: whether a pick is the engine's next action, and one
// sentence in the program's terms saying why a wrong pick is wrong, or what
// the right one does. The rules here only say why a pick differs from the
// engine's action; they never decide the answer.

import { capitalised, mergeTake, narrateAction } from "./action_narration.js";
import { chainFrom } from "./chain_picture.js";
import { refusal, samePick } from "./do_picks.js";
import { stateBefore } from "./do_steps.js";
import { MM_IN_USE, NIL, RECORDS } from "../engine/engine.js";
import { linkName, recordName, recordsName, slotName } from "./names.js";

const slot = (address) => address / 3;
const keyOf = (state, address) => state.records[slot(address)].key;
const nextOf = (state, address) => state.records[slot(address)].next;
const inUse = (state, address) => state.records[slot(address)].mark === MM_IN_USE;

// The scan: from the cursor it passes records in use and claims the first
// free one; past the last record it runs off the end.
function scanOf({ before, expect }) {
  const cursor = before.cursor;
  const claimed = expect.on === "record" ? expect.address : NIL;
  const passed = [];
  for (let s = cursor; s < (claimed === NIL ? RECORDS : slot(claimed)); s++) passed.push(s * 3);
  return { cursor, claimed, passed };
}

function judgeScan(context, pick) {
  const { before } = context;
  const { cursor, claimed } = scanOf(context);
  if (pick.on === "control") {
    return `${capitalised(recordName(claimed))} is free: the scan from the cursor reaches it and claims it before it could run off the end.`;
  }
  const p = pick.address;
  const name = capitalised(recordName(p));
  if (slot(p) < cursor) {
    return cursor >= RECORDS
      ? "The cursor is past the last record: the scan looks at no record, so it runs off the end."
      : `${name} is before the cursor, at ${slotName(cursor)}: the scan looks only from the cursor on.`;
  }
  if (claimed === NIL) return `${name} is in use: the scan passes it, as it passes every record from the cursor on.`;
  if (slot(p) < slot(claimed)) return `${name} is in use: the scan passes it.`;
  return inUse(before, p)
    ? `${name} is in use, and the scan never reaches it: it stops at ${recordName(claimed)}, the first free record from the cursor.`
    : `${name} is free, but the scan stops at the first free record from the cursor, ${recordName(claimed)}.`;
}

// The passes and the claim, or the running off, in one sentence.
function scanSentence(context) {
  const { before, action, afterCollection } = context;
  const { cursor, claimed, passed } = scanOf(context);
  const passing = `The scan from the cursor at ${slotName(cursor)} passes ${recordsName(passed)}, in use, and`;
  if (claimed !== NIL) {
    return passed.length === 0
      ? `The scan looks at ${recordName(claimed)} under the cursor: it is free, so the scan claims it and hands it out.`
      : `${passing} claims ${recordName(claimed)}, the first free record, and hands it out.`;
  }
  const why = afterCollection
    ? "even after the collection no record is free, so allocate has nothing to hand out"
    : "allocate runs a collection, then scans once more from record 0";
  return passed.length === 0 ? narrateAction(action, before) : `${passing} runs off the end: ${why}.`;
}

// The walk of the collection marks the chain from the head, in order, then
// the cursor goes back.
function judgeWalk({ step, before, expect }, pick) {
  const chain = chainFrom(before, before.head);
  if (step.kind === "clear") {
    return pick.on === "record"
      ? "The marks are not cleared yet: the collection first clears every mark, so that only what the walk marks again stays in use."
      : "The collection has not begun: it first clears every mark, then walks the list, and only then rewinds the cursor.";
  }
  if (pick.on === "control") {
    return `${capitalised(recordName(expect.address))} is reached from the head and not marked yet: the walk marks it before the cursor goes back.`;
  }
  const p = pick.address;
  const name = capitalised(recordName(p));
  if (chain.length === 0) return "The head is −1: the list is empty, so the walk marks no record.";
  if (!chain.includes(p))
    return `${name} is not reached from the head: no link of the list leads to it, so the walk does not mark it.`;
  if (inUse(before, p)) {
    return step.kind === "rewind"
      ? `${name} is marked already: the walk has marked the whole list, as ${recordName(chain.at(-1))} links to −1.`
      : `${name} is marked already: the walk follows each link once, and goes on to ${recordName(expect.address)}.`;
  }
  return `${name} is on the list, but the walk reaches ${recordName(expect.address)} first: it follows the links from the head in order.`;
}

// Insertion links the new record to the old head, then moves the head to it.
function judgeInsert({ step, before, action }, pick) {
  const added = action.record;
  const oldHead = before.head;
  if (step.kind === "newLink") {
    if (pick.on === "record" && pick.address === added) {
      return `A link from ${recordName(added)} to itself would make a loop: it points to ${linkName(oldHead)}, the head until now.`;
    }
    if (oldHead === NIL) return "The list is empty: the new record is its only one, so its link is −1.";
    return pick.on === "nil"
      ? `−1 would leave the rest of the list behind: the new record's link points to ${recordName(oldHead)}, the head, so that the list goes on after it.`
      : `${capitalised(recordName(pick.address))} is not the head: the new record goes in front of the whole list, so its link points to ${recordName(oldHead)}, the head.`;
  }
  if (pick.on === "nil") return `−1 would empty the list: the head moves to ${recordName(added)}, the new record.`;
  if (pick.address === oldHead) {
    return `${capitalised(recordName(oldHead))} is the head until now: the head moves to ${recordName(added)}, the new record, which links to it.`;
  }
  return `${capitalised(recordName(pick.address))} is not the record just inserted: the head moves to ${recordName(added)}, the new front of the list.`;
}

// Delete walks the chain from the head comparing keys; where the key is, it
// rewrites the link that leads there (the head, or the link of the record
// before) to skip it; at −1 it has missed.
function judgeDelete({ step, before, action, expect, sought }, pick) {
  const chain = chainFrom(before, before.head);
  const looked = sought === undefined ? "the key delete looks for" : `${sought}`;
  if (step.kind === "compare") {
    const next = expect.address;
    const j = chain.indexOf(next);
    if (pick.on === "control") {
      return `The walk has not reached −1: ${recordName(next)} is next on the list, its key not compared yet.`;
    }
    if (pick.on !== "record") {
      if (j === 0) return `Delete has compared no key yet: the walk begins at the head, ${recordName(next)}.`;
      const last = chain[j - 1];
      return `${capitalised(recordName(last))} holds ${keyOf(before, last)}, not ${looked}: the walk goes on to ${recordName(next)}.`;
    }
    const p = pick.address;
    const at = chain.indexOf(p);
    const name = capitalised(recordName(p));
    if (at < 0)
      return `${name} is not on the list: the walk follows the links from the head, and none of them leads to it.`;
    return at < j
      ? `Delete has compared the key of ${recordName(p)} already: the walk goes on to ${recordName(next)}, the next on the list.`
      : `${name} is on the list, but the walk meets ${recordName(next)} first: it follows the links from the head in order.`;
  }
  if (step.kind === "unlink") {
    const found = action.unlinked;
    const holds = `${capitalised(recordName(found))} holds ${keyOf(before, found)}, the key delete looks for`;
    if (pick.on === "record" || pick.on === "control") {
      return `${holds}: the walk stops there, and a link is rewritten to skip it.`;
    }
    const leading = expect.on === "head" ? "the head" : `the link of ${recordName(expect.address)}`;
    if (pick.on === "head") {
      return `${capitalised(recordName(found))} is not the first on the list: the head stays, and the link that leads to it, ${leading}, is rewritten.`;
    }
    const q = pick.address;
    if (q === found)
      return `The link of ${recordName(found)} leads on from it: delete rewrites the link that leads to it, ${leading}.`;
    if (!chain.includes(q)) {
      return `${capitalised(recordName(q))} is not on the list: delete rewrites the link on the list that leads to ${recordName(found)}, ${leading}.`;
    }
    if (expect.on === "head") {
      return `${capitalised(recordName(found))} is the first on the list: only the head leads to it, so the head is rewritten.`;
    }
    return `The link of ${recordName(q)} leads to ${linkName(nextOf(before, q))}, not to ${recordName(found)}: ${leading} does.`;
  }
  if (step.kind === "relink") {
    const found = action.unlinked;
    const to = expect.on === "nil" ? NIL : expect.address;
    if (pick.on === "record" && pick.address === found) {
      return `Pointing to ${recordName(found)} would keep it on the list: the link skips it, to ${linkName(to)}, where its own link points.`;
    }
    if (pick.on === "nil") {
      return `−1 would cut off the rest of the list: the link skips only ${recordName(found)}, to ${recordName(to)}.`;
    }
    return to === NIL
      ? `${capitalised(recordName(found))} was the last on the list: its link is −1, so the rewritten link becomes −1 too.`
      : `${capitalised(recordName(pick.address))} is not the one after ${recordName(found)}: the link skips only ${recordName(found)}, to ${recordName(to)}, where its link points.`;
  }
  // The miss.
  const missed = sought === undefined ? "no record held the key" : `no record held ${sought}`;
  if (pick.on === "record") {
    return chain.length === 0
      ? "The list is empty: the head is −1, so there is no key to compare."
      : `The walk has reached −1: ${recordName(chain.at(-1))}, the last on the list, links to −1, and ${missed}.`;
  }
  return `${capitalised(missed)}: there is no record to unlink, so no link is rewritten.`;
}

// The heads of the two runs a merge action found, before its take: the
// taken record headed one of them.
function runsBefore(action) {
  if (action.kind === "mergeAppendsRest") return action.runs;
  const { taken, run, other } = mergeTake(action, action);
  return run === 0 ? [taken, other] : [other, taken];
}

// The merge links, after the end of its merged run, the head of its two runs
// with the smaller key, the second run's on equal keys; once a run is used
// up, the rest of the other. Then the head moves to the sorted list.
function judgeSort({ step, before, action, expect }, pick) {
  const taken = expect.on === "record" ? expect.address : NIL;
  if (step.kind === "sortHead") {
    if (taken === NIL) return "The list is empty: the head stays −1.";
    if (pick.on === "nil")
      return `−1 would empty the list: the head moves to ${recordName(taken)}, which begins the sorted list.`;
    const p = pick.address;
    return keyOf(before, p) === keyOf(before, taken)
      ? `${capitalised(recordName(p))} holds ${keyOf(before, p)} as ${recordName(taken)} does, but the last merge took ${recordName(taken)} first.`
      : `${capitalised(recordName(p))} does not begin the sorted list: ${recordName(taken)} does, with the smallest key, ${keyOf(before, taken)}.`;
  }
  const heads = runsBefore(action);
  const [a, b] = heads;
  const runs = heads.map((h) => chainFrom(before, h));
  const merged = action.kind === "mergeTakesFirst" ? [] : chainFrom(before, action.merged, action.record);
  const tail = action.record;
  const where = (p) => (merged.includes(p) ? "merged" : runs.findIndex((run) => run.includes(p)));
  if (step.kind === "rest") {
    if (pick.on === "nil") {
      return `−1 would drop the rest of the run from ${recordName(taken)}: the merge links it after ${recordName(tail)}, the end of the merged run.`;
    }
    const p = pick.address;
    const name = capitalised(recordName(p));
    const at = where(p);
    if (at === "merged") {
      return `${name} is in the merged run already: what is left is the run from ${recordName(taken)}, linked whole after ${recordName(tail)}.`;
    }
    return at < 0
      ? `${name} is in neither run this merge merges: what is left of them begins at ${recordName(taken)}.`
      : `${name} is not at the head of what is left: the merge links the whole rest, from ${recordName(taken)}, after ${recordName(tail)}.`;
  }
  const both = `${recordName(a)} and ${recordName(b)}`;
  if (pick.on === "nil") {
    return `Both runs still hold records, from ${both}: the merge links one of their heads next, ${recordName(taken)}, and ends nothing yet.`;
  }
  const p = pick.address;
  const name = capitalised(recordName(p));
  const at = where(p);
  if (at === "merged") {
    return `${name} is in the merged run already: the merge takes from the heads of its two runs, ${both}.`;
  }
  if (at < 0) return `${name} is in neither run this merge merges: they begin at ${both}.`;
  if (p !== a && p !== b) {
    return `${name} is not at the head of its run: the merge compares only the first records of its two runs, ${both}.`;
  }
  const key = keyOf(before, p);
  const smaller = keyOf(before, taken);
  return key === smaller
    ? `${capitalised(recordsName([p, taken]))} both hold ${key}: on equal keys the merge takes the second run's record first, ${recordName(taken)}.`
    : `${name} holds ${key}, more than the ${smaller} of ${recordName(taken)}, the head of the other run: the merge takes the smaller key first.`;
}

const JUDGES = {
  scan: judgeScan,
  clear: judgeWalk,
  mark: judgeWalk,
  rewind: judgeWalk,
  newLink: judgeInsert,
  newHead: judgeInsert,
  compare: judgeDelete,
  unlink: judgeDelete,
  relink: judgeDelete,
  miss: judgeDelete,
  take: judgeSort,
  rest: judgeSort,
  sortHead: judgeSort,
};
// Judges `pick` for step n of `steps` (doSteps of `actions`, those after
// step `start`); `sought` is the key delete looks for, where known. Returns
// { refused: sentence } for a pick no action could take, which counts
// nothing, or { right, sentence }: one sentence, without a verdict before
// it, saying why the pick is wrong in the program's terms, or what the right
// one does. Judging `expect` gives the sentence for Show me.
export function judgePick(steps, n, pick, actions, start, sought) {
  const step = steps[n];
  if (step === undefined) return { refused: "There is no step to do here." };
  const before = stateBefore(step, actions, start);
  const refused = refusal(step, pick, before);
  if (refused !== null) return { refused };
  const action = actions[step.last];
  const context = {
    step,
    before,
    action,
    expect: step.expect,
    sought,
    afterCollection: action.calls.at(-1)?.ordinal > 0,
  };
  if (samePick(pick, step.expect)) return { right: true, sentence: rightSentence(context) };
  return { right: false, sentence: JUDGES[step.kind](context, pick) };
}

function rightSentence(context) {
  const { step, before, action, sought } = context;
  switch (step.kind) {
    case "scan":
      return scanSentence(context);
    case "unlink": {
      const found = action.unlinked;
      const leading = step.expect.on === "head" ? "the head" : `the link of ${recordName(step.expect.address)}`;
      return `${capitalised(recordName(found))} holds ${keyOf(before, found)}, the key delete looks for, so delete rewrites the link that leads to it, ${leading}.`;
    }
    default:
      // Not where the walk goes next: that is the next step to do.
      return narrateAction(action, before, sought, action.kind !== "collectionMarks");
  }
}
