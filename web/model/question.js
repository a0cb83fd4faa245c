// Predict mode: the steps that ask the learner first, their right answers,
// how a guess is judged, which question is open at a place, and what the
// log keeps of a settled one. Pure; a run is as narration.js has it, a
// session as session.js makes it.

import { actionQuestion, choiceText, judgeAction } from "./action_question.js";
import { NIL } from "../engine/engine.js";
import { collectionOutcome, handOut, readBefore } from "./narration.js";
import { recordName, recordsName, slotName } from "./names.js";
import { actionOwner, soughtKey } from "./timeline.js";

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

// The hashes of a session's input, made when a question first needs them.
const hashes = new WeakMap();
function prefixHash(session, length) {
  if (!hashes.has(session.bytes)) hashes.set(session.bytes, prefixHashes(session.bytes));
  return hashes.get(session.bytes)[length];
}

// The identity of a question of `session` (see questionId). An action's
// question is the step's, with the action's number: the actions after step
// `at` depend on the input up to the next step.
export function identityOf(session, question) {
  const { inputEnd } = session.result.steps;
  if (question.kind === "action") {
    return `${questionId(question, prefixHash(session, inputEnd[question.step + 1]))}:a${question.index}`;
  }
  return questionId(question, prefixHash(session, inputEnd[question.step]));
}

// The question before action `index` (from 0) of those after step `at`, or
// null; `actionsAfter(at)` gives those actions.
export function actionQuestionAt(session, actionsAfter, at, index) {
  const { view, result } = session;
  if (at >= view.count - 1 || result.steps.actions[at] === 0) return null;
  const question = actionQuestion(actionsAfter(at), index, view.step(at));
  return question === null ? null : { ...question, step: at };
}

// The question open at `place` ({ at, act }) in predict mode, not settled
// in `log` yet; else null. Stepping by action, the questions are the
// actions' own: the scan's, the walk's, delete's and the merge's take the
// place of the hand-out and the collection they make up.
export function questionOpenAt(session, place, { detail, log, actionsAfter }) {
  const settled = (question) => log.has(identityOf(session, question));
  if (detail !== "action") return openQuestion(session.view, place.at, settled);
  const inside = actionQuestionAt(session, actionsAfter, place.at, place.act ?? 0);
  return inside !== null && !settled(inside) ? inside : null;
}

// Where a move forward from step `from` towards step `to` stops in predict
// mode: before the first question not settled in `log`, else at `to`.
export function stopBefore(session, from, to, log) {
  const question = firstQuestion(session.view, from, to, (q) => log.has(identityOf(session, q)));
  return question === null ? to : question.step - 1;
}

// The question whose verdict belongs at `place`: the one before the step,
// or before the action.
export function questionOfPlace(session, place, actionsAfter) {
  return place.act === null
    ? questionAt(session.view, place.at)
    : actionQuestionAt(session, actionsAfter, place.at, place.act - 1);
}

// What the log keeps of `question` settled with `guess` (addresses; for an
// action's question, its one choice), or with its answer shown where
// `guess` is null: { step, act?, kind, label, guess, answer, right, shown,
// sentence }.
export function verdictOf(session, question, guess, actionsAfter) {
  const { view } = session;
  const shown = guess === null;
  if (question.kind !== "action") {
    const { right, sentence } = shown
      ? { right: false, sentence: reveal(view, question) }
      : judge(view, question, guess);
    return {
      step: question.step,
      kind: question.kind,
      label: view.entries[question.step].label,
      guess: shown ? null : guessText(question, guess),
      answer: guessText(question, question.answer),
      right,
      shown,
      sentence,
    };
  }
  const at = question.step;
  const value = shown ? null : guess[0];
  const { right, sentence } = judgeAction(actionsAfter(at), question, value, view.step(at), soughtKey(view, at));
  return {
    step: at,
    act: question.index + 1,
    kind: "action",
    prompt: question.prompt,
    label: `${actionOwner(view, at)}, action ${question.index + 1}`,
    guess: shown ? null : choiceText(question, value),
    answer: choiceText(question, question.answer),
    right,
    shown,
    sentence,
  };
}
