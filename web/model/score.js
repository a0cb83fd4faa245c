// Do it mode's score: each step the learner did, what was done and what was
// right, counted once each, for the session and for the command being done.
// Pure.

import { DO_STEP_KINDS } from "./do_steps.js";

// How a step went: right at the first pick; wrong at the first pick, in the
// Undo style, where the learner then tries again; done by the page after a
// wrong pick, in the Fix style; or done by the page on Show me.
export const VERDICTS = ["right", "wrong", "fixed", "shown"];

// The record of a session's steps: a Map from id (doStepId) to
//   { id, step, act, kind, label, done, answer, verdict, time }
// in the order they were first done. `step` is the step the actions follow,
// `act` the number of the step's first action among them (from 1), `done`
// the first pick in words (pickText), null where it was shown, `answer` the
// right one, `time` when (milliseconds since 1970). A step done again, after
// Undo or a step back, or a later right pick after a wrong one, keeps the
// first entry.
export function record(score, id, entry) {
  if (score.has(id)) return score;
  const next = new Map(score);
  next.set(id, { ...entry, id });
  return next;
}

// A score kept in a history entry's state or a results file, as [id, entry]
// pairs: an entry of the wrong shape is left out, as is a repeated id.
export function keptScore(pairs) {
  if (!Array.isArray(pairs)) return new Map();
  const sound = ([id, e]) =>
    typeof id === "string" &&
    e !== null &&
    typeof e === "object" &&
    e.id === id &&
    Number.isSafeInteger(e.step) &&
    e.step >= 0 &&
    Number.isSafeInteger(e.act) &&
    e.act >= 1 &&
    DO_STEP_KINDS.includes(e.kind) &&
    e.kind !== "auto" &&
    typeof e.label === "string" &&
    typeof e.answer === "string" &&
    VERDICTS.includes(e.verdict) &&
    // Shown is the one way to have done nothing.
    (e.verdict === "shown" ? e.done === null : typeof e.done === "string") &&
    Number.isFinite(e.time);
  const score = new Map();
  for (const pair of pairs) {
    if (Array.isArray(pair) && pair.length === 2 && sound(pair) && !score.has(pair[0])) score.set(pair[0], pair[1]);
  }
  return score;
}

// { right, wrong, fixed, shown } over the score.
export function scoreOf(score) {
  const counts = { right: 0, wrong: 0, fixed: 0, shown: 0 };
  for (const entry of score.values()) counts[entry.verdict]++;
  return counts;
}

// "14 of 16 steps right, 1 fixed, 1 shown": a step shown was not tried, so
// it is not among those counted against the right ones.
export function scoreText(score) {
  const { right, wrong, fixed, shown } = scoreOf(score);
  const tried = right + wrong + fixed;
  return `${right} of ${tried} ${tried === 1 ? "step" : "steps"} right, ${fixed} fixed, ${shown} shown`;
}

// The part of the score for one command: the entries of the steps from
// `from` to `to` (its steps, both included). Where `ids` is given (the ids of
// the command's steps as they are now), only those count: an entry of
// another session at the same step is left out.
export function commandScore(score, [from, to], ids = null) {
  const wanted = ids === null ? null : new Set(ids);
  const part = new Map();
  for (const [id, entry] of score) {
    if (entry.step >= from && entry.step <= to && (wanted === null || wanted.has(id))) part.set(id, entry);
  }
  return part;
}

// One line of the list of steps done.
export function scoreLine(entry) {
  const did = entry.verdict === "shown" ? "shown" : `you picked ${entry.done}`;
  return `Step ${entry.step}, ${entry.label}: ${did}; it was ${entry.answer} (${entry.verdict}).`;
}
