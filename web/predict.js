// Predict mode: the steps that ask the learner first, their right answers,
// and how a guess is judged. Pure; a run is as narration.js has it.

import { NIL } from "./engine.js";
import { collectionOutcome, handOut, readBefore, records } from "./narration.js";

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

// Where a move forward from step `from` towards step `to` must stop: the
// first question between them not answered yet, or null to go all the way.
export function firstQuestion(run, from, to, answered) {
  for (let i = from + 1; i <= to; i++) {
    if (!answered.has(i)) {
      const question = questionAt(run, i);
      if (question) return question;
    }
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
        : `the walk from the head keeps ${records(kept)}`;
    return freed.length === 0
      ? `${walk}, and every record in use is among them`
      : `${walk}, and ${records(freed)} in use ${freed.length === 1 ? "is" : "are"} not reached`;
  }
  const collected = run.step(question.step - 1).kind === "collection";
  const { handed, passed } = handOut(before, step, collected);
  if (handed === NIL) return "all ten records are on the list, so even a collection leaves no record free";
  const start = collected
    ? "the cursor had run off the end, so the pool collects, and the scan from record 0"
    : `the scan from the cursor at record ${before.cursor * 3}`;
  const passing = passed.length === 0 ? "" : ` passes ${records(passed)}, in use, and`;
  return `${start}${passing} stops at the first free record, ${handed}`;
}

// Judges a guess (a list of addresses, [NIL] for "none: out of memory", []
// for "nothing"): { right, sentence }, one sentence that gives the reason.
export function judge(run, question, guess) {
  const want = [...question.answer].sort((a, b) => a - b);
  const got = [...guess].sort((a, b) => a - b);
  const right = want.length === got.length && want.every((a, n) => a === got[n]);
  const answer =
    question.kind === "collection"
      ? want.length === 0
        ? "it frees nothing"
        : `it frees ${records(want)}`
      : want[0] === NIL
        ? "no record, out of memory"
        : `it hands out record ${want[0]}`;
  const reason = reasonOf(run, question);
  return { right, sentence: right ? `Right: ${reason}.` : `Not quite: ${answer}, because ${reason}.` };
}
