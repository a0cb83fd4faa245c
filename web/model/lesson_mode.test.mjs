// A lesson in the playground, without its page (lesson_mode.js and
// lesson_answers.js): taken stop by stop in the mode each stop asks;
// written with Undo of each edit; the learner's answers as a results file
// keeps them; and a course's saved state taken back, so that nothing
// answered is asked again.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { doStepAt } from "./do_mode.js";
import { setTitle } from "./lesson.js";
import { answersOf, courseTally, resumeCourse } from "./lesson_answers.js";
import { addStopHere, editLesson, showStop, undoEdit } from "./lesson_mode.js";
import { Playground } from "./playground.js";
import { openSession, send, undoOrRedo } from "./session_changes.js";
import { formatResults, parseResults } from "./results.js";
import { readSuspendData, suspendData } from "./scorm.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

// Eleven insertions and a delete: the tenth insertion runs out of records,
// and a collection frees the one deleted (step 15).
const INPUT = "i 1 2 3 -1\nd 2\ni 4 5 6 7 8 9 10 11 -1\np\n";
const LESSON = {
  title: "Garbage, <em>then</em> a collection",
  input: INPUT,
  stops: [
    { step: 0, action: null, caption: "Ten free records.", ask: null },
    { step: 8, action: null, caption: "Do the insertion of 4.", ask: "do" },
    { step: 15, action: null, caption: "Who takes the record now?", ask: "predict" },
    { step: 19, action: null, caption: "The end.", ask: null },
  ],
};

function playground() {
  const p = new Playground(engine, () => {});
  openSession(p, "");
  return { p, state: p.state };
}

// Answers the open question of a hand-out or a collection: right where
// `right`, else with another record.
function answer(p, right) {
  const question = p.openQuestion();
  assert.ok(["hand-out", "collection"].includes(question?.kind), "a question is open");
  const [address] = question.answer;
  p.settleQuestion(right ? [address] : [address === 0 ? 3 : 0]);
}

test("a lesson opens at its first stop; each stop shows its place in the mode it asks; Next stops at the last", () => {
  const { p, state } = playground();
  p.openLesson(LESSON);
  assert.equal(state.session.input, INPUT);
  assert.deepEqual([state.lesson.stop, state.at, state.mode], [0, 0, "watch"]);
  showStop(p, 1);
  assert.deepEqual([state.at, state.mode, state.detail], [8, "do", "action"]);
  assert.notEqual(doStepAt(p, state), null, "a step waits to be done");
  showStop(p, 2);
  assert.deepEqual([state.at, state.mode], [15, "predict"]);
  assert.notEqual(p.openQuestion(), null, "the stop's question is asked there");
  assert.equal(state.reachedLast, false);
  showStop(p, 99);
  assert.deepEqual([state.lesson.stop, state.at, state.mode], [3, 19, "watch"]);
  assert.equal(state.reachedLast, true);
  // Another session typed meanwhile: a stop brings the lesson's back.
  send(p, "i 42 -1");
  assert.notEqual(state.session.input, INPUT);
  showStop(p, 0);
  assert.equal(state.session.input, INPUT);
});

test("writing a lesson: a stop at the place shown, a title, and Undo edit taking back each in turn", () => {
  const { p, state } = playground();
  send(p, "i 5 7 -1");
  p.writeLesson(true);
  assert.deepEqual(state.lesson.lesson.stops, []);
  p.moveToStep(2);
  addStopHere(p);
  p.moveToStep(1);
  addStopHere(p);
  addStopHere(p); // a second at the same place changes nothing
  editLesson(p, (l) => setTitle(l, "Two stops"));
  const { lesson } = state.lesson;
  assert.deepEqual(
    lesson.stops.map((s) => s.step),
    [1, 2],
    "in the session's order",
  );
  assert.equal(lesson.title, "Two stops");
  assert.equal(state.lesson.edits.length, 3, "the repeated stop is no edit");
  undoEdit(p);
  assert.equal(state.lesson.lesson.title, "");
  undoEdit(p);
  undoEdit(p);
  assert.deepEqual(state.lesson.lesson.stops, []);
  undoEdit(p);
  assert.deepEqual(state.lesson.edits, []);
  // The session typed is the lesson's; a stop past its end goes when Undo
  // takes the command back, an edit of its own.
  send(p, "p");
  addStopHere(p);
  assert.equal(state.lesson.lesson.input, "i 5 7 -1\np\n");
  const last = state.at;
  undoOrRedo(p, "undo");
  assert.equal(state.lesson.lesson.input, "i 5 7 -1\n");
  assert.deepEqual(state.lesson.lesson.stops, []);
  undoEdit(p);
  assert.deepEqual(
    state.lesson.lesson.stops.map((s) => s.step),
    [last],
  );
  // New session puts the lesson away, and Undo brings it back.
  openSession(p, "");
  assert.equal(state.lesson, null);
  undoOrRedo(p, "undo");
  assert.equal(state.lesson?.editing, true);
});

test("the learner's answers, with their times, are what the results file keeps, and a course's state resumes them", () => {
  const { p, state } = playground();
  p.openLesson(LESSON);
  showStop(p, 1);
  const first = doStepAt(p, state);
  p.pick(first.step.expect);
  p.showStep();
  showStop(p, 2);
  answer(p, false);
  const place = [state.at, state.act];
  // A question along the way, which the lesson does not ask: practice,
  // kept in the results but not counted for the course.
  p.moveBy(+1);
  answer(p, true);
  p.showPlace(...place, { holding: true });
  const tally = courseTally(p);
  assert.deepEqual([tally.right, tally.wrong, tally.shown, tally.finished], [1, 1, 1, false]);
  assert.ok(tally.total >= 3, `the lesson asks ${tally.total}`);
  const answers = answersOf(state);
  // In the order given, which a test may give within one millisecond.
  assert.deepEqual(answers.map((a) => `${a.kind} ${a.verdict}`).sort(), [
    "do right",
    "do shown",
    "predict right",
    "predict wrong",
  ]);
  const times = answers.map((a) => Date.parse(a.time));
  assert.deepEqual(
    times,
    [...times].sort((a, b) => a - b),
  );
  for (const a of answers) assert.ok(Date.parse(a.time) > Date.parse("2020-01-01T00:00:00Z"), `${a.time}`);

  // A results file of them reads back as it was written.
  const saved = new Date("2026-12-13T10:00:00Z");
  const read = parseResults(formatResults({ saved, title: LESSON.title, input: INPUT, answers }));
  assert.equal(read.error, undefined);
  assert.deepEqual(read.notes, []);
  assert.deepEqual(
    read.results.answers.map((a) => [a.kind, a.step, a.act, a.verdict, a.time]),
    answers.map((a) => [a.kind, a.step, a.act, a.verdict, a.time]),
  );
  assert.deepEqual(read.results.score, { right: 2, wrong: 1, fixed: 0, shown: 1 });

  // The state a course keeps, taken back in a page opened afresh: the same
  // tally, the same place, and what was answered is not asked again.
  const kept = { key: "k", stop: 2, at: state.at, act: state.act, answers, score: tally };
  const back = readSuspendData(suspendData(kept));
  assert.equal(back.error, undefined);
  const fresh = playground();
  fresh.p.openLesson(LESSON);
  assert.equal(resumeCourse(fresh.p, back.state, "k"), true);
  const again = courseTally(fresh.p);
  assert.deepEqual([again.right, again.wrong, again.shown], [1, 1, 1]);
  assert.deepEqual([fresh.state.at, fresh.state.act, fresh.state.lesson.stop], [state.at, state.act, 2]);
  const sentences = (s) => [...s.log.values()].map((e) => e.sentence);
  assert.deepEqual(sentences(fresh.state), sentences(state), "each verdict as it was given");
  assert.match(fresh.p.see().verdict?.sentence ?? "", /^Not quite: you chose/, "the verdict where it was left");
  showStop(fresh.p, 2);
  assert.equal(fresh.p.openQuestion(), null, "the question answered is not asked again");
  showStop(fresh.p, 1);
  assert.notEqual(doStepAt(fresh.p, fresh.state)?.id, first.id, "nor the step done");
  // Another lesson's state is left aside.
  assert.equal(resumeCourse(playground().p, back.state, "another"), false);
});
