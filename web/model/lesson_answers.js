// A lesson's questions and the learner's answers: what each stop asks, the
// verdict shown at a stop again, the answers as a results file and a
// course keep them, the tally a course is told, a learner's results
// replayed read only, and a course's state brought back. Functions of a
// Playground (playground.js).

import { pickText } from "./do_picks.js";
import { doStepId, doSteps, stateBefore } from "./do_steps.js";
import { stopAt } from "./lesson.js";
import { placeStop } from "./lesson_mode.js";
import { guessOfText, identityOf, promptOf, questionOfPlace, questionOpenAt, verdictOf } from "./question.js";
import { record } from "./score.js";
import { openSession } from "./session_changes.js";
import { settle } from "./tally.js";

// The question a stop asks, where it asks one the session has: the one open
// at its place, the step's where it stands at a step, else its action's.
function stopQuestion(playground, stop) {
  const { session } = playground.state;
  const place = { at: stop.step, act: stop.action };
  const detail = stop.action === null ? "read" : "action";
  return questionOpenAt(session, place, { detail, log: new Map(), actionsAfter: playground.actionsAfter });
}

// The steps a stop asks to do: those of its step from its action on.
function stopSteps(playground, stop) {
  return doSteps(playground.actionsAfter(stop.step)).filter((s) => s.kind !== "auto" && s.first >= (stop.action ?? 0));
}

// The verdict of the question that the stop shown asks, where it was
// settled: at its stop again, the learner sees what was said of it.
export function stopVerdict(playground) {
  const { state } = playground;
  const open = state.lesson;
  if (open === null || state.mode !== "predict") return null;
  const stop = open.lesson.stops[stopAt(open.lesson, state)];
  if (stop?.ask !== "predict") return null;
  const question = stopQuestion(playground, stop);
  if (question === null) return null;
  return state.log.get(identityOf(state.session, question, playground.actionsAfter)) ?? null;
}

// What a stop asks, in words for paper: its question, or the steps to do;
// null where it asks nothing the session has.
export function stopAsks(playground, stop) {
  if (stop.ask === "predict") {
    const question = stopQuestion(playground, stop);
    if (question === null) return null;
    // Which insertion a hand-out question is about; the others say it.
    const label =
      question.kind === "hand-out" ? ` (${playground.state.session.view.entries[question.step].label})` : "";
    return `Predict: ${promptOf(question, { paper: true })}${label}`;
  }
  if (stop.ask === "do") {
    const count = stopSteps(playground, stop).length;
    return count === 0 ? null : `Do it: the next ${count === 1 ? "step" : `${count} steps`}, by hand.`;
  }
  return null;
}

// How many questions and steps the lesson asks: one question at each stop
// that asks one, and each step to do from a stop that asks to do.
export function askedCount(playground, lesson) {
  const { view } = playground.state.session;
  let count = 0;
  for (const stop of lesson.stops) {
    if (stop.step >= view.count - 1) continue;
    if (stop.ask === "predict") count += stopQuestion(playground, stop) === null ? 0 : 1;
    else if (stop.ask === "do") count += stopSteps(playground, stop).length;
  }
  return count;
}

// Whether an answer is one the lesson asks for, at one of its stops: what
// the learner answers elsewhere along the way is practice, which a course
// does not count.
function askedByLesson(answer, lesson) {
  return lesson.stops.some((stop) =>
    answer.kind === "predict"
      ? stop.ask === "predict" &&
        (stop.action === null
          ? answer.step === stop.step + 1 && answer.act === null
          : answer.step === stop.step && answer.act === stop.action + 1)
      : stop.ask === "do" && answer.step === stop.step && answer.act > (stop.action ?? 0),
  );
}

// The learner's answers, each prediction and each step done, as the results
// file and a course keep them: [{ kind, step, act, label, prompt?, guess |
// done, answer, verdict, time, id }], in the order they were given, `time`
// an ISO time or null.
export function answersOf(state) {
  const predictions = [...state.log.values()].map((e) => ({
    kind: "predict",
    step: e.step,
    act: e.act ?? null,
    label: e.label,
    ...(e.prompt === undefined ? {} : { prompt: e.prompt }),
    guess: e.guess,
    answer: e.answer,
    verdict: e.shown ? "shown" : e.right ? "right" : "wrong",
    time: e.time ?? null,
    id: e.id,
  }));
  const steps = [...state.score.values()].map((e) => ({
    kind: "do",
    step: e.step,
    act: e.act,
    label: e.label,
    done: e.done,
    answer: e.answer,
    verdict: e.verdict,
    time: e.time,
    id: e.id,
  }));
  return [...predictions, ...steps]
    .sort((a, b) => (a.time ?? 0) - (b.time ?? 0))
    .map((a) => ({ ...a, time: Number.isFinite(a.time) ? new Date(a.time).toISOString() : null }));
}

// The tally a course is told: { right, wrong, fixed, shown, total,
// finished }, over the answers the lesson asks for where one is open;
// `total` what the lesson asks, `finished` whether its last stop was
// reached.
export function courseTally(playground) {
  const { state } = playground;
  const lesson = state.lesson?.lesson ?? null;
  const tally = { right: 0, wrong: 0, fixed: 0, shown: 0 };
  for (const answer of answersOf(state)) if (lesson === null || askedByLesson(answer, lesson)) tally[answer.verdict]++;
  const total = lesson ? askedCount(playground, lesson) : 0;
  const finished = lesson ? state.reachedLast === true : true;
  return { ...tally, total, finished };
}

// A learner's results, opened read only: their session, at their first
// answer.
export function openResults(playground, results, notes = []) {
  openSession(playground, results.input);
  const { state } = playground;
  if (state.session.input !== results.input) return;
  Object.assign(state, { results: { results, index: 0 }, mode: "watch", message: notes.join(" ") });
  if (results.answers.length > 0) placeAnswer(playground, 0);
  playground.changed(null);
}

// Shows answer `i` of the results open (clamped).
export function showAnswer(playground, i) {
  placeAnswer(playground, i);
  playground.changed(null);
}

// Puts the place at answer `i` (clamped) of the results open. Draws
// nothing.
function placeAnswer(playground, i) {
  const { state } = playground;
  const { answers } = state.results.results;
  const n = Math.max(0, Math.min(i, answers.length - 1));
  state.results = { ...state.results, index: n };
  const answer = answers[n];
  if (answer === undefined) return;
  // A prediction's verdict stands at its question's place; a step done,
  // before its first action.
  const act = answer.kind === "predict" ? answer.act : answer.act - 1 || null;
  if (act !== null) state.detail = "action";
  playground.place(answer.step, act);
}

// Brings back what a course kept of a learner's work (scorm.js's state):
// the place, and each answer counted again, known by the question or the
// step at its place, so that none is asked twice. A state of another
// lesson (its key) is left aside. True where it was taken.
export function resumeCourse(playground, saved, key) {
  const { state } = playground;
  if (saved.key !== null && saved.key !== key) return false;
  const { session } = state;
  const byPlace = new Map();
  for (const answer of saved.answers) {
    if (answer.step >= session.view.count - 1) continue;
    // Kept as an ISO time, held as milliseconds, as an answer given here is.
    const time = answer.time === null ? null : Date.parse(answer.time);
    if (answer.kind === "predict") {
      const question = questionOfPlace(session, { at: answer.step, act: answer.act }, playground.actionsAfter);
      if (question === null) continue;
      const shown = verdictOf(session, question, null, playground.actionsAfter);
      const right = verdictOf(
        session,
        question,
        question.kind === "action" ? [question.answer] : question.answer,
        playground.actionsAfter,
      );
      const guess = answer.verdict === "wrong" ? guessOfText(question, answer.guess) : null;
      const entry =
        answer.verdict === "right"
          ? { ...right, time }
          : answer.verdict === "shown"
            ? { ...shown, time }
            : guess !== null
              ? { ...verdictOf(session, question, guess, playground.actionsAfter), time }
              : {
                  ...shown,
                  shown: false,
                  guess: answer.guess,
                  sentence: `Not quite: you chose ${answer.guess}, but ${shown.sentence.slice("Shown: ".length)}`,
                  time,
                };
      state.log = settle(state.log, identityOf(session, question, playground.actionsAfter), entry);
    } else {
      // The steps that begin at an action, in the order they come: the
      // answers at one place are theirs in turn.
      const key = `${answer.step}:${answer.act}`;
      const taken = byPlace.get(key) ?? 0;
      byPlace.set(key, taken + 1);
      const actions = playground.actionsAfter(answer.step);
      const steps = doSteps(actions).filter((s) => s.kind !== "auto" && s.first === answer.act - 1);
      const step = steps[taken];
      if (step === undefined) continue;
      const id = doStepId(step, stateBefore(step, actions, session.view.step(answer.step)));
      const entry = {
        step: answer.step,
        act: answer.act,
        kind: step.kind,
        label: "",
        done: answer.done,
        answer: pickText(step.expect),
        verdict: answer.verdict,
        time,
      };
      state.score = record(state.score, id, entry);
      if (answer.verdict !== "wrong") state.done = new Set(state.done).add(id);
    }
  }
  // The stop's mode and detail, then the place itself, which may lie past it.
  if (saved.stop !== null && state.lesson !== null) placeStop(playground, saved.stop);
  playground.place(saved.at, saved.act);
  // As where the learner left it: the verdict given there stays, and the
  // next question waits for a move.
  state.holding = true;
  return true;
}
