// Predict mode: the steps that ask the learner first, their right answers,
// how a guess is judged, and the record of what was asked. Pure; a run is as
// narration.js has it.

import { NIL } from "../engine/engine.js";
import { collectionOutcome, handOut, readBefore } from "./narration.js";
import { recordName, recordsName, slotName } from "./names.js";

// The question before step `i`, or null: before a collection, which records
// it will free; before an insertion of a key, which record the pool will
// hand out, NIL for none. Answers are lists of addresses.
export function questionAt(run, i) {
  if (i <= 0 || i >= run.count) return null;
  const step = run.step(i);
  const before = readBefore(run, i);
  if (step.kind === "collection") {
    return { step: i, kind: "collection", answer: collectionOutcome(before, step).freed };
  }
  const entry = run.entries[i];
  const inserting = entry.command === "i" && entry.label.startsWith("insert ");
  if (before.kind !== "integer" || !inserting) return null;
  const collected = run.step(i - 1).kind === "collection";
  return { step: i, kind: "hand-out", answer: [handOut(before, step, collected).handed] };
}

// A question's identity across runs of a session: its step and the input
// that led to it (`prefix`, a hash of the bytes read up to the step). Undo
// and typing the same again give the same question, which counts once;
// different input before it gives another question.
export function questionId(question, prefix) {
  return `${question.step}:${prefix}`;
}

// The question open at step `at`: the one right after it, where it has not
// been settled (`settled(question)` says whether it has); else null. The
// timeline never passes an open question.
export function openQuestion(run, at, settled) {
  const question = questionAt(run, at + 1);
  return question && !settled(question) ? question : null;
}

// Where a move forward from step `from` towards step `to` must stop: the
// first question between them not settled yet, or null to go all the way.
export function firstQuestion(run, from, to, settled) {
  for (let i = from + 1; i <= to; i++) {
    const question = questionAt(run, i);
    if (question && !settled(question)) return question;
  }
  return null;
}

// The question as the page asks it.
export function promptOf(question) {
  return question.kind === "collection"
    ? "A collection comes next. Which records will it free? Choose every one, or nothing, then Check."
    : "The pool hands out a record next. Which one?";
}

// Why the answer is what it is, as a clause.
function reasonOf(run, question) {
  const step = run.step(question.step);
  const before = readBefore(run, question.step);
  if (question.kind === "collection") {
    const { kept, freed } = collectionOutcome(before, step);
    const walk =
      kept.length === 0
        ? "the list is empty, so the walk from the head keeps nothing"
        : `the walk from the head keeps ${recordsName(kept)}`;
    return freed.length === 0
      ? `${walk}, and every record in use is among them`
      : `${walk}, and ${recordsName(freed)} in use ${freed.length === 1 ? "is" : "are"} not reached`;
  }
  const collected = run.step(question.step - 1).kind === "collection";
  const { handed, passed } = handOut(before, step, collected);
  if (handed === NIL) return "all ten records are on the list, so even a collection leaves no record free";
  const start = collected
    ? `the cursor had run off the end, so the pool collects, and the scan from ${slotName(0)}`
    : `the scan from the cursor at ${slotName(before.cursor)}`;
  const passing = passed.length === 0 ? "" : ` passes ${recordsName(passed)}, in use, and`;
  return `${start}${passing} stops at the first free record, ${recordName(handed)}`;
}

// A guess or an answer in words: a list of addresses, [NIL] for "none: out
// of memory", [] for "nothing".
export function guessText(question, addresses) {
  const sorted = [...addresses].sort((a, b) => a - b);
  if (question.kind === "collection") return sorted.length === 0 ? "nothing" : recordsName(sorted);
  return sorted[0] === NIL ? "none: out of memory" : recordName(sorted[0]);
}

function answerClause(question) {
  const want = [...question.answer].sort((a, b) => a - b);
  if (question.kind === "collection") return want.length === 0 ? "it frees nothing" : `it frees ${recordsName(want)}`;
  return want[0] === NIL ? "no record, out of memory" : `it hands out ${recordName(want[0])}`;
}

// Judges a guess: { right, sentence }, one sentence that gives the reason.
export function judge(run, question, guess) {
  const want = [...question.answer].sort((a, b) => a - b);
  const got = [...guess].sort((a, b) => a - b);
  const right = want.length === got.length && want.every((a, n) => a === got[n]);
  const reason = reasonOf(run, question);
  return {
    right,
    sentence: right ? `Right: ${reason}.` : `Not quite: ${answerClause(question)}, because ${reason}.`,
  };
}

// The answer shown without a guess ("Show me"): it counts neither way.
export function reveal(run, question) {
  return `Shown: ${answerClause(question)}, because ${reasonOf(run, question)}.`;
}

// A hash of the first `length` bytes of `bytes`, for every length at once:
// prefixHashes(bytes)[n] is the hash of bytes 0 to n-1 (FNV-1a, 32 bits).
export function prefixHashes(bytes) {
  const hashes = new Uint32Array(bytes.length + 1);
  let h = 0x811c9dc5;
  hashes[0] = h;
  for (let i = 0; i < bytes.length; i++) {
    h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    hashes[i + 1] = h;
  }
  return hashes;
}
