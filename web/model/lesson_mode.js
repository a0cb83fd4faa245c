// A lesson in the playground: taking it stop by stop, and writing it in
// the page with Undo of each edit. What its stops ask and what the learner
// answered are lesson_answers.js's, the lesson's own rules lesson.js's;
// these are functions of a Playground (playground.js).

import { addStop } from "./lesson.js";
import { formatFragment } from "./link.js";

// Edits kept to take back, the oldest going first.
const KEPT_EDITS = 50;

// The lesson open, as the state holds it: { lesson, stop, editing, edits }:
// `stop` the stop shown (from 0) or null between stops, `edits` the lessons
// Undo edit goes back to.
export const lessonState = (lesson, stop = 0, editing = false) => ({ lesson, stop, editing, edits: [] });

// Shows stop `i` (clamped): its place, in the mode its question asks, or
// Watch; the lesson's own session, where another was typed meanwhile.
export function showStop(playground, i) {
  if (placeStop(playground, i)) playground.changed("stop");
}

// What showStop shows, drawn by the caller: true where there was a stop.
export function placeStop(playground, i) {
  const { state } = playground;
  const open = state.lesson;
  if (open === null || open.lesson.stops.length === 0) return false;
  const n = Math.max(0, Math.min(i, open.lesson.stops.length - 1));
  const stop = open.lesson.stops[n];
  if (state.session.input !== open.lesson.input) playground.adoptLessonInput();
  state.lesson = { ...open, stop: n };
  if (n === open.lesson.stops.length - 1) state.reachedLast = true;
  state.mode = stop.ask === "do" ? "do" : stop.ask === "predict" ? "predict" : "watch";
  // The stop's question is the one at its place: an action's where it
  // stands at an action, else the step's, which stepping by read asks.
  if (stop.action !== null || stop.ask === "do") state.detail = "action";
  else if (stop.ask === "predict" && state.detail === "action") state.detail = "read";
  playground.place(stop.step, stop.action);
  Object.assign(state, { holding: false, status: "", doSaid: null, doWrong: null });
  return true;
}

// An edit of the lesson being written: `change(lesson)` gives the lesson
// after it, the same one where nothing changed, which Undo edit then skips.
export function editLesson(playground, change) {
  const { state } = playground;
  const open = state.lesson;
  if (open === null) return;
  const next = change(open.lesson);
  if (next === open.lesson) return;
  state.lesson = { ...open, lesson: next, edits: [...open.edits.slice(-(KEPT_EDITS - 1)), open.lesson] };
  playground.changed(null);
}

export function undoEdit(playground) {
  const { state } = playground;
  const open = state.lesson;
  if (open === null || open.edits.length === 0) return;
  state.lesson = { ...open, lesson: open.edits.at(-1), edits: open.edits.slice(0, -1) };
  playground.changed(null);
}

// A stop at the place shown, in the lesson being written.
export const addStopHere = (playground) =>
  editLesson(playground, (lesson) => addStop(lesson, { at: playground.state.at, act: playground.state.act }));

// The link of the lesson open from its first stop, as students take it, or
// null where no lesson is open or it stands there.
export function lessonStart(playground) {
  const { state } = playground;
  const open = state.lesson;
  if (open === null || open.lesson.stops.length === 0) return null;
  const first = open.lesson.stops[0];
  if (open.stop === 0 && state.at === first.step && state.act === first.action) return null;
  return formatFragment(open.lesson.input, null, {
    lesson: open.lesson,
    stop: 0,
    scheme: state.scheme,
    embed: state.embed,
  });
}
