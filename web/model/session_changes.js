// How the session shown changes: a line sent, a session opened (typed,
// from a file, an example, a link or a reload), Undo and Redo. Functions of
// a Playground (playground.js), which calls them; what they change is its
// state, and each that is a whole change ends by asking for a render.

import { doStopBefore } from "./do_mode.js";
import { exerciseStart, makeExercise } from "./exercise.js";
import { fitStops } from "./lesson.js";
import { lessonState, placeStop } from "./lesson_mode.js";
import { parseFragment, parseKept } from "./link.js";
import { keptScore } from "./score.js";
import { stopBefore } from "./question.js";
import { runSession } from "./session.js";
import { keptLog } from "./tally.js";
import { grow, redo, replace, undo } from "./undo.js";

// Makes the session of `text` the one shown, with `run` its run where it is
// known; a new one drops the notices and the copied link. The sentence that
// says why the engine refused it, or null.
function adoptInput(playground, text, run = null) {
  const { state } = playground;
  const next = runSession(playground.engine, text, state.session, run);
  if (next.refused) return next.refused;
  state.session = next;
  state.message = "";
  state.status = "";
  state.copiedLink = null;
  // A learner's results are of their session: another closes them.
  if (state.results !== null && state.results.results.input !== text) state.results = null;
  return null;
}

// Sends one line as Enter does at a terminal; false where it was refused,
// so that what was typed is kept. In predict mode the timeline stays at an
// open question, and the new line's questions come after it.
export function send(playground, line) {
  const { state } = playground;
  if (state.session.result.ended === "quit") return false;
  const end = state.session.view.count - 1;
  const refused = adoptInput(playground, `${state.session.input}${line}\n`);
  if (refused) {
    playground.update((s) => (s.message = `${refused} The line was not sent.`));
    return false;
  }
  state.history = grow(state.history);
  state.sent.push(line);
  followLesson(state);
  // A line typed makes the session the learner's own, no longer the
  // exercise the link names.
  state.exercise = null;
  if (state.mode === "watch") state.at = Math.min(end, state.session.view.count - 1);
  const last = state.session.view.count - 1;
  // In predict mode a question before the line's steps may hold the
  // timeline: the line is not lost, and the status line says where it went.
  const after = state.session.echoes.at(-1)?.step ?? end;
  const held = state.mode === "predict" && stopBefore(state.session, state.at, last, state.log) < after;
  const typed = [...line.trim()].length > 24 ? `${[...line.trim()].slice(0, 23).join("")}…` : line.trim();
  const where = `Sent “${typed}”: the program reads it after step ${after}, once the questions before it are settled.`;
  playground.moveToStep(last, held ? where : "");
  return true;
}

const current = ({ state }) => ({
  input: state.session?.input ?? "",
  at: state.at,
  log: state.log,
  run: state.session?.result ?? null,
  lesson: state.lesson,
});

// A lesson being written is of the session typed: its input follows, an
// edit that Undo edit takes back, and a stop past the session's end, as
// after Undo, goes with it.
function followLesson(state) {
  const open = state.lesson;
  if (!open?.editing || open.lesson.input === state.session.input) return;
  const { lesson } = fitStops({ ...open.lesson, input: state.session.input }, state.session.view.count - 1);
  state.lesson = { ...open, lesson, edits: [...open.edits.slice(-49), open.lesson] };
}

// Makes `session` ({ input, at, act?, log, run? }) the one shown, at its
// place (its end where `at` is null); the sentence that says why not, or
// null. Draws nothing: the caller draws once.
function adopt(playground, session) {
  const { state } = playground;
  state.playing = false;
  const refused = adoptInput(playground, session.input, session.run ?? null);
  if (refused) return refused;
  state.log = session.log;
  state.holding = false;
  // Undo brings back the lesson open with the session, written or not.
  if (session.lesson !== undefined) state.lesson = session.lesson;
  playground.place(session.at ?? state.session.view.count - 1, session.act ?? null);
  return null;
}

// Opens `text` as a new session, replacing the one there: Undo brings the
// one replaced back. A new session starts a new tally. Draws nothing.
function open(playground, text, at = null, act = null) {
  const next = { input: text, at, act, log: new Map(), run: null, lesson: null };
  // What Do it said was of the session before.
  Object.assign(playground.state, { score: new Map(), done: new Set(), doSaid: null, doWrong: null });
  const before = current(playground);
  const refused = adopt(playground, next);
  if (!refused && before.run !== null) playground.state.history = replace(playground.state.history, before, next);
  return refused;
}

// Opens `text` as a new session; `why` ends the sentence where the engine
// refuses it. A lesson open is closed: the session is another.
export function openSession(playground, text, why = "") {
  const refused = open(playground, text);
  if (refused) playground.state.message = `${refused}${why}`;
  else Object.assign(playground.state, { lesson: null, results: null });
  playground.changed(null);
}

// Opens `lesson` at stop `stop` (from 0), or at its place where a link
// names one: its session replaces the one there, as any opened one does.
// Draws nothing. The sentence that says why the engine refused its session,
// or null.
export function openLesson(playground, lesson, stop = 0, place = null, notes = []) {
  const { state } = playground;
  const refused = open(playground, lesson.input);
  if (refused) return refused;
  // A stop the session does not have is left out, and said.
  const fitted = fitStops(lesson, state.session.view.count - 1);
  lesson = fitted.lesson;
  const said = [...notes, ...fitted.notes];
  if (said.length > 0) state.message = said.join(" ");
  state.results = null;
  state.lesson = lessonState(lesson, stop);
  state.reachedLast = false;
  state.exercise = null;
  if (place === null && lesson.stops.length > 0) {
    placeStop(playground, stop ?? 0);
  } else if (place !== null) {
    playground.place(place.at ?? lesson.stops[stop ?? 0]?.step ?? 0, place.act);
  }
  return null;
}

// The lesson's own session again, where another was typed meanwhile; the
// lesson and the tally stay. Draws nothing.
export function adoptLessonInput(playground) {
  const { state } = playground;
  const { log, score, done } = state;
  open(playground, state.lesson.lesson.input);
  Object.assign(state, { log, score, done });
}

export function undoOrRedo(playground, which) {
  const { state } = playground;
  const done = which === "undo" ? undo(state.history, current(playground), state.session.bytes) : redo(state.history);
  if (done === null) {
    playground.update((s) => (s.status = which === "undo" ? "Nothing to undo." : "Nothing to redo."));
    return;
  }
  state.history = done.history;
  const at = state.at;
  // What came or went, in words: the command cut, or a whole session.
  const [longer, shorter] =
    which === "undo" ? [state.session.input, done.session.input] : [done.session.input, state.session.input];
  const cut = which === "undo" ? done.cut !== null : longer.startsWith(shorter);
  const command = cut ? longer.slice(shorter.length).trim() : "";
  const refused = adopt(playground, { ...done.session, at: done.cut ? null : done.session.at });
  const what = command !== "" && command.length <= 40 ? `: “${command}”` : ": the session before came back";
  state.status = `${which === "undo" ? "Undone" : "Redone"}${what}.`;
  if (refused) state.message = refused;
  followLesson(state);
  if (done.cut) {
    // After a command is taken back, the step shown stays where it was if
    // it still exists; predict mode then stops at an open question as
    // usual.
    state.at = Math.min(at, state.session.view.count - 1);
    const last = state.session.view.count - 1;
    const stops = state.mode === "predict" && state.detail !== "action" && last > state.at;
    playground.place(stops ? stopBefore(state.session, state.at, last, state.log) : last);
  }
  playground.changed(which);
}

// Opens the session of a link's fragment, where it has one: true where it
// had one. A fragment whose session can not be read opens an empty session,
// saying why; a field that can not be read is left out, saying so. Draws
// nothing.
export function openLink(playground, hash) {
  const { state } = playground;
  if (state.session !== null && hash === playground.fragment()) return true;
  const replacing = state.session !== null && state.session.input.trim() !== "";
  const parsed = parseFragment(hash);
  state.embed = parsed?.embed === true;
  if (parsed === null) return false;
  if (parsed.error) {
    open(playground, "");
    state.message = `${parsed.error} An empty session was opened instead.`;
    return true;
  }
  state.scheme = parsed.scheme;
  state.mode = parsed.mode;
  state.feedback = parsed.feedback;
  playground.detail(parsed.detail);
  if (parsed.exercise !== null) return openExercise(playground, parsed.exercise, parsed.step, parsed.action);
  if (parsed.lesson !== null) {
    const place = parsed.step === null ? null : { at: parsed.step, act: parsed.action };
    const why = openLesson(playground, parsed.lesson, parsed.stop ?? 0, place, parsed.notes);
    if (why) state.message = why;
    state.linked = null;
    return true;
  }
  const why = open(playground, parsed.input, parsed.step, parsed.action);
  state.exercise = null;
  state.linked = why ? null : parsed.input;
  if (why) {
    open(playground, "");
    state.message = `${why} An empty session was opened instead.`;
  } else if (parsed.notes.length > 0) {
    state.message = parsed.notes.join(" ");
  } else if (replacing) {
    state.status = "Opened the link's session; Undo brings back the one before.";
  }
  return true;
}

// Opens exercise `exercise` ({ kind, seed }; a seed of null for one of the
// learner's own), in Do it mode, where the task's own actions begin, or at
// `at`, `act` where a link names a place: true. Draws nothing.
export function openExercise(playground, exercise, at = null, act = null) {
  const { state } = playground;
  const seed = exercise.seed ?? Math.floor(Math.random() * 2 ** 32);
  const made = makeExercise(exercise.kind, seed);
  state.mode = "do";
  playground.detail("action");
  open(playground, made.input);
  state.exercise = { kind: made.kind, seed };
  state.linked = null;
  playground.place(at ?? exerciseStart(state.session.view), act);
  // The page's own steps first, such as a sort's splits, which it does by
  // itself: the learner starts at the first step to do.
  const first = doStopBefore(playground, state, state.session.view.count - 1);
  if (at === null && first !== null) playground.place(first.at, first.act);
  return true;
}

// Opens a session too long for the address bar, which a reload finds in
// the history entry's state: true where there was one. Draws nothing.
export function openKept(playground, kept) {
  const session = parseKept(kept);
  if (session === null) return false;
  playground.state.mode = session.mode;
  playground.detail(session.detail);
  return open(playground, session.input, session.at) === null;
}

// Brings back predict mode's log and Do it's score, which a reload finds in
// the history entry's state. Their entries are known by what was asked and
// the pool it was asked of, so one of another session counts nothing here;
// a malformed entry is left out.
export function restoreLog(playground, kept) {
  const log = keptLog(kept?.log);
  if (log.size > 0) playground.state.log = log;
  const score = keptScore(kept?.score);
  if (score.size > 0) playground.state.score = score;
  // Done are the steps scored but wrong and not done again since.
  const done = Array.isArray(kept?.done) ? kept.done.filter((id) => score.has(id)) : [];
  for (const [id, entry] of score) if (entry.verdict !== "wrong") done.push(id);
  if (done.length > 0) playground.state.done = new Set(done);
}
