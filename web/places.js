// Where the timeline stands, at the detail chosen: a place is { at, act },
// the step `at`, and `act` null for the step itself or k (1 to n) for the
// state after the k-th of the n actions the program does between step `at`
// and the next. Moving by command goes from one command word to the next,
// by read from step to step, and by action through every action between.
// Pure: `run` is { count, entries, actionCount(at) }.

import { commandStep } from "./timeline.js";

// The place one move from `place` in `direction` (-1 or +1).
export function movePlace(run, place, direction, detail) {
  const { at, act } = place;
  const last = run.count - 1;
  if (detail === "command") return { at: commandStep(run.entries, at, direction), act: null };
  if (detail === "read" || direction === 0) return { at: clamp(at + direction, last), act: null };
  if (direction > 0) {
    if (act === null && at < last && run.actionCount(at) > 0) return { at, act: 1 };
    if (act !== null && act < run.actionCount(at)) return { at, act: act + 1 };
    return { at: Math.min(at + 1, last), act: null };
  }
  if (act !== null) return { at, act: act > 1 ? act - 1 : null };
  if (at === 0) return { at: 0, act: null };
  const before = run.actionCount(at - 1);
  return { at: at - 1, act: before > 0 ? before : null };
}

// A place read from a link: the step clamped, and the action kept only
// where that step has one of that number.
export function placeOf(run, at, act) {
  const step = clamp(at ?? run.count - 1, run.count - 1);
  const count = step < run.count - 1 ? run.actionCount(step) : 0;
  return { at: step, act: act !== null && act !== undefined && act >= 1 && act <= count ? act : null };
}

// The label of what the program does between step `at` and the next: the
// next step's, since the actions are how the program gets there.
export const actionOwner = (run, at) => run.entries[Math.min(at + 1, run.count - 1)].label;

const clamp = (i, last) => Math.max(0, Math.min(i, last));
