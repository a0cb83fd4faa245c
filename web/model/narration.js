// One sentence per step saying what the program just did and why, worked
// out from the step before it and the step itself. Pure.

import { MM_IN_USE, NIL, RECORDS } from "../engine/engine.js";
import { chainOf } from "./pool_picture.js";
import { cursorName, linkName, recordName, recordsName, slotName } from "./names.js";
import { shortToken } from "./timeline.js";

const slot = (address) => address / 3;
const to = (cursor) => (cursor >= RECORDS ? "past the last record" : `to ${slotName(cursor)}`);

const inUse = (step) => step.records.filter((r) => r.mark === MM_IN_USE).map((r) => r.address);

// What a collection between `before` and `after` kept and freed.
export function collectionOutcome(before, after) {
  const kept = chainOf(after);
  const freed = inUse(before).filter((a) => after.records[slot(a)].mark !== MM_IN_USE);
  return { kept, freed };
}

// The record an insertion handed out and the records in use its scan passed
// from the cursor, or from record 0 after a collection: { handed, passed };
// handed NIL when there was none.
export function handOut(before, after, collected = false) {
  const changedHead = after.head !== before.head && after.records[slot(after.head)]?.next === before.head;
  const handed = changedHead ? after.head : NIL;
  const from = collected ? 0 : before.cursor;
  const to = handed === NIL ? RECORDS : slot(handed);
  const passed = [];
  for (let s = from; s < to; s++) passed.push(s * 3);
  return { handed, passed };
}

function collectionSentence(before, after, forced) {
  const { kept, freed } = collectionOutcome(before, after);
  const start = forced
    ? "Command g forced a collection"
    : "The cursor had run off the end of the pool, so this allocation ran a collection first";
  const walk =
    kept.length === 0
      ? "the list is empty, so the walk from the head kept nothing"
      : `the walk from the head kept ${recordsName(kept)}`;
  const outcome = freed.length === 0 ? "there was nothing to free" : `it freed ${recordsName(freed)}`;
  return `${start}: ${walk}, ${outcome}, and the cursor is back at ${slotName(0)}.`;
}

function insertionSentence(key, before, after, collected) {
  const { handed, passed } = handOut(before, after, collected);
  if (handed === NIL) {
    return `Out of memory: all ten records are on the list, so even the collection freed nothing and ${key} was not inserted; the request still counts as an operation.`;
  }
  const scan = collected
    ? `after the collection, the scan from ${slotName(0)}`
    : `the scan from the cursor ${cursorName(before.cursor)}`;
  const skipped = passed.length === 0 ? "" : ` passed ${recordsName(passed)}, in use, and`;
  const link = after.records[slot(handed)].next;
  const rest = link === NIL ? "as the list's only record" : `in front of ${recordName(link)}`;
  return `Inserted ${key}: ${scan}${skipped} handed out ${recordName(handed)}${collected ? ", which the collection had freed" : ""}; it now holds ${key} ${rest}, and the cursor moved ${to(after.cursor)}.`;
}

// What delete leaves of the record it unlinks: garbage, where the page may
// say which records the list no longer reaches.
export const unlinkedFate = (reveal) =>
  reveal ? "it stays in use, garbage until the next collection" : "it stays marked in use";

function deletionSentence(key, before, after, reveal) {
  const chainBefore = chainOf(before);
  const chainAfter = new Set(chainOf(after));
  const gone = chainBefore.find((a) => !chainAfter.has(a));
  if (gone === undefined) {
    return `${key} is not on the list: nothing changes, though the request counts as an operation.`;
  }
  const where =
    chainBefore[0] === gone
      ? `the head now points to ${linkName(after.head)}`
      : `${recordName(chainBefore[chainBefore.indexOf(gone) - 1])} now links past it`;
  return `Deleted ${key}: ${recordName(gone)} is unlinked, as ${where}; ${unlinkedFate(reveal)}.`;
}

function sortSentence(before, after) {
  if (before.head === NIL) return "Command s sorted the list: it is empty, so nothing changed.";
  const relinked = after.records.filter((r, s) => r.next !== before.records[s].next).map((r) => r.address);
  if (relinked.length === 0 && after.head === before.head) {
    return "Command s sorted the list: it was in order already, so no link changed.";
  }
  const head =
    after.head === before.head ? "" : `, the head moved from ${linkName(before.head)} to ${linkName(after.head)}`;
  return `Command s sorted the list by key: the next links of ${recordsName(relinked)} changed${head}; every key stays in its record, only links move.`;
}

const WORDS = {
  i: () => "Command i: the program now reads integers and inserts each at the front of the list, until a negative one.",
  d: () => "Command d: the program reads the key to delete.",
  p: () => "Command p printed the list report: the operation count, the head and one line per record on the list.",
  f: () => "Command f printed the pool report: all ten records in address order, with key, next link and mark.",
  g: () => "The forced collection is done; the program waits for the next command.",
};

// The sentence for step `i` of a run: `run.step(i)` gives a step as a plain
// object (stepAt), `run.entries` the timeline's entries (describeSteps),
// `run.count` the number of steps and `run.ended` how the run ended. With
// `reveal` false it says nothing of which records the list no longer
// reaches, which would answer a question to come.
export function narrate(run, i, reveal = true) {
  const step = run.step(i);
  const entry = run.entries[i];
  let sentence;
  if (i === 0) {
    sentence =
      "The program has started: all ten records are free, the list is empty and the cursor is at record 0 (at 0).";
  } else {
    const before = readBefore(run, i);
    const collected = i > 1 && run.step(i - 1).kind === "collection" && step.kind !== "collection";
    if (step.kind === "collection") {
      sentence = collectionSentence(before, step, entry.command === "g");
    } else if (before.kind === "word") {
      const command = entry.command;
      if (command === "s") sentence = sortSentence(before, step);
      else if (command in WORDS) sentence = WORDS[command]();
      else
        sentence = `"${shortToken(entry.token)}" is no command: only a word beginning with i, d, p, f, g, s or q is one, so the program prompts again.`;
    } else if (entry.label.endsWith(": not an integer")) {
      sentence = `"${shortToken(entry.token)}" is not an integer: the program says so, skips it and ends the command.`;
    } else if (entry.command === "i") {
      sentence =
        Number(entry.token) < 0
          ? `${entry.token} is negative, so the insertion ends; it is not inserted.`
          : insertionSentence(entry.token, before, step, collected);
    } else {
      sentence = deletionSentence(entry.token, before, step, reveal);
    }
  }
  return sentence + endOf(run, i);
}

// What the last step adds: how the session ended, or what the program
// waits for.
function endOf(run, i) {
  const last = i === run.count - 1;
  if (last && run.ended === "quit") return " Then q ends the session.";
  if (last && run.ended === "end of input") {
    const what = run.waitingFor === "integer" ? "an integer" : "a command word";
    return ` The program waits for more input: ${what}.`;
  }
  return "";
}

// What step `i` did within its command, as a clause; "" for the command
// word, which the command's own words name.
function clauseOf(run, i, reveal) {
  const step = run.step(i);
  const entry = run.entries[i];
  const before = readBefore(run, i);
  if (step.kind === "collection") {
    const { freed } = collectionOutcome(before, step);
    const start = entry.command === "g" ? "the collection" : "the cursor had run off the end, so a collection";
    return `${start} ${freed.length === 0 ? "freed nothing" : `freed ${recordsName(freed)}`}`;
  }
  if (before.kind === "word") {
    if (entry.command === "s")
      return sortSentence(before, step)
        .replace(/^Command s /, "it ")
        .replace(/\.$/, "");
    if (entry.command === "p") return "it printed the list report";
    if (entry.command === "f") return "it printed the pool report";
    if (entry.command in WORDS) return "";
    return `"${shortToken(entry.token)}" is no command`;
  }
  if (entry.label.endsWith(": not an integer"))
    return `"${shortToken(entry.token)}" is not an integer, so the command ended`;
  if (entry.command === "i") {
    if (Number(entry.token) < 0) return `${entry.token} ended the insertion`;
    const collected = run.step(i - 1).kind === "collection";
    const { handed } = handOut(before, step, collected);
    return handed === NIL
      ? `${entry.token} found no free record: out of memory`
      : `${entry.token} went into ${recordName(handed)}`;
  }
  const gone = chainOf(before).find((a) => !chainOf(step).includes(a));
  if (gone === undefined) return `${entry.token} is not on the list`;
  return `${recordName(gone)}, which held ${entry.token}, is unlinked; ${unlinkedFate(reveal)}`;
}

// The sentence for a whole command, the steps after step `from` up to step
// `to`: what each of them did, in order, after the command's own words.
export function narrateCommand(run, from, to, reveal = true) {
  const tokens = [];
  const clauses = [];
  for (let i = from + 1; i <= to; i++) {
    if (run.step(i).kind !== "collection") tokens.push(shortToken(run.entries[i].token));
    const clause = clauseOf(run, i, reveal);
    if (clause !== "") clauses.push(clause);
  }
  const said = clauses.length === 0 ? "" : `: ${clauses.join("; ")}`;
  // A command the program is still inside, waiting for more of it.
  const finished = run.step(to).kind === "word" || to === run.count - 1;
  return `${finished ? "Command" : "So far, command"} ${tokens.join(" ")}${said}.${endOf(run, to)}`;
}

// The read step before step `i`: the state a collection or a token started
// from.
export function readBefore(run, i) {
  let readAt = i - 1;
  while (readAt > 0 && run.step(readAt).kind === "collection") readAt--;
  return run.step(readAt);
}
