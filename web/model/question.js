// Predict mode: the steps that ask the learner first, their right answers,
// how a guess is judged, which question is open at a place, and what the
// log keeps of a settled one. Pure; a run is as narration.js has it, a
// session as session.js makes it.

import { actionQuestion, choiceText, judgeAction } from "./action_question.js";
import { STEP_KINDS } from "../engine/engine.js";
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

// Where students should start, in predict mode: the step before the
// session's first question, or null where it asks none.
export function studentStart(view) {
  for (let i = 1; i < view.count; i++) if (questionAt(view, i) !== null) return i - 1;
  return null;
}

// A hash of what the program holds at a step or after an action: the
// cursor, the head and every record's key, link and mark (FNV-1a, 32 bits).
export function stateHash(state) {
  let h = 0x811c9dc5;
  const mix = (value) => {
    for (let shift = 0; shift < 32; shift += 8) h = Math.imul(h ^ ((value >>> shift) & 0xff), 0x01000193);
  };
  mix(state.cursor);
  mix(state.head);
  for (const r of state.records) {
    mix(r.key);
    mix(r.next);
    mix(r.mark);
  }
  return (h >>> 0).toString(36);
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
export function promptOf(question, { paper = false } = {}) {
  if (question.kind !== "collection") return question.prompt ?? "The pool hands out a record next. Which one?";
  const asked = "A collection comes next. Which records will it free?";
  return paper ? asked : `${asked} Choose every one, or nothing, then Check.`;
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

// The guess that guessText writes as `text`, or null where none does: what
// a results file or a course's state keeps of a guess, read back.
export function guessOfText(question, text) {
  if (typeof text !== "string") return null;
  let guess;
  if (question.kind === "action") {
    const choice = question.choices.find((c) => choiceText(question, c.value) === text);
    return choice === undefined ? null : [choice.value];
  }
  if (text === "nothing") guess = [];
  else if (text === "none: out of memory") guess = [NIL];
  else guess = [...text.matchAll(/\(at (\d+)\)/g)].map((m) => Number(m[1]));
  return guessText(question, guess) === text ? guess : null;
}

function answerClause(question) {
  const want = [...question.answer].sort((a, b) => a - b);
  if (question.kind === "collection") return want.length === 0 ? "it frees nothing" : `it frees ${recordsName(want)}`;
  return want[0] === NIL ? "it hands out no record (out of memory)" : `it hands out ${recordName(want[0])}`;
}

// What a wrong choice of records to free left out and took in too many.
function missedClause(question, got) {
  const missed = question.answer.filter((a) => !got.includes(a));
  const extra = got.filter((a) => !question.answer.includes(a));
  const parts = [];
  if (missed.length > 0) parts.push(`${recordsName(missed)} ${missed.length === 1 ? "is" : "are"} missing`);
  if (extra.length > 0) parts.push(`${recordsName(extra)} ${extra.length === 1 ? "stays" : "stay"} in use`);
  return parts.join(", and ");
}

// Judges a guess: { right, sentence }, one sentence that says what was
// chosen, what is right and why.
export function judge(run, question, guess) {
  const want = [...question.answer].sort((a, b) => a - b);
  const got = [...guess].sort((a, b) => a - b);
  const right = want.length === got.length && want.every((a, n) => a === got[n]);
  const reason = reasonOf(run, question);
  const chosen = `you chose ${guessText(question, got)}`;
  if (right) return { right, sentence: `Right: ${answerClause(question)}, as you chose, because ${reason}.` };
  const missed = question.kind === "collection" ? ` (${missedClause(question, got)})` : "";
  return { right, sentence: `Not quite: ${chosen}, but ${answerClause(question)}${missed}, because ${reason}.` };
}

// The answer shown without a guess ("Show me"): it counts neither way.
export function reveal(run, question) {
  return `Shown: ${answerClause(question)}, because ${reasonOf(run, question)}.`;
}

// The identity of a question of `session`: what it asks, its answer and
// what the program held when it was asked, so that Undo, stepping back,
// retyping a line with other spaces or another key to the same effect
// gives the same question, which counts once; the same situation is the
// same question wherever in the session it comes.
export function identityOf(session, question, actionsAfter) {
  const { view } = session;
  if (question.kind === "action") {
    const before = question.index === 0 ? view.step(question.step) : actionsAfter(question.step)[question.index - 1];
    return `action:${question.prompt}:${question.answer}:${stateHash(before)}`;
  }
  return `${question.kind}:${question.answer.join(",")}:${stateHash(view.step(question.step - 1))}`;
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
  const settled = (question) => log.has(identityOf(session, question, actionsAfter));
  if (detail !== "action") return openQuestion(session.view, place.at, settled);
  const inside = actionQuestionAt(session, actionsAfter, place.at, place.act ?? 0);
  return inside !== null && !settled(inside) ? inside : null;
}

// Where a move forward from step `from` towards step `to` stops in predict
// mode: before the first question not settled in `log`, else at `to`.
export function stopBefore(session, from, to, log) {
  const question = firstQuestion(session.view, from, to, (q) => log.has(identityOf(session, q, null)));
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

// The collection steps of each session, in order, found once.
const collections = new WeakMap();
function collectionSteps(session) {
  if (!collections.has(session)) {
    const { kind, count } = session.result.steps;
    const code = STEP_KINDS.indexOf("collection");
    const found = [];
    for (let i = 0; i < count; i++) if (kind[i] === code) found.push(i);
    collections.set(session, found);
  }
  return collections.get(session);
}

// Whether, in predict mode, the next collection after step `at` still has
// a question to settle: its own, or stepping by action the walk's, which
// ask what the walk from the head reaches. Until then, which records are
// garbage would answer them, at any step before.
export function collectionAhead(session, at, { detail, log, actionsAfter }) {
  const steps = collectionSteps(session);
  let low = 0;
  let high = steps.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (steps[middle] <= at) low = middle + 1;
    else high = middle;
  }
  if (low === steps.length) return false;
  const collection = steps[low];
  const settled = (question) => log.has(identityOf(session, question, actionsAfter));
  if (detail !== "action") return !settled(questionAt(session.view, collection));
  const actions = actionsAfter(collection - 1);
  const walk = new Set(["collectionMarks", "collectionRewinds"]);
  return actions.some((action, k) => {
    if (!walk.has(action.kind)) return false;
    const question = actionQuestionAt(session, actionsAfter, collection - 1, k);
    return question !== null && !settled(question);
  });
}
