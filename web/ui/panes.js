// The page's panes, each given the changes its controls make to the
// playground (model/playground.js).

import { openResults, showAnswer, stopAsks } from "../model/lesson_answers.js";
import { addStopHere, editLesson, lessonStart, showStop, undoEdit } from "../model/lesson_mode.js";
import { openSession, send, undoOrRedo } from "../model/session_changes.js";
import { studentStart } from "../model/question.js";
import { TOUR } from "../model/tour.js";
import { BarPane } from "./bar_pane.js";
import { CodePane } from "./code_pane.js";
import { ConsolePane } from "./console_pane.js";
import { DoPane } from "./do_pane.js";
import { DrawingPane } from "./drawing_pane.js";
import { InputPane } from "./input_pane.js";
import { LessonPane } from "./lesson_pane.js";
import { LinkPane } from "./link_pane.js";
import { NoticePane } from "./notice_pane.js";
import { QuestionPane } from "./question_pane.js";
import { ResultsPane } from "./results_pane.js";
import { TallyPane } from "./tally_pane.js";
import { TeachPane } from "./teach_pane.js";
import { TimelinePane } from "./timeline_pane.js";

export function makePanes(playground, pageHtml) {
  const timeline = new TimelinePane({
    moveBy: (direction) => playground.moveBy(direction),
    moveToStep: (step) => playground.moveToStep(step),
    play: () => playground.play(),
    tick: () => playground.tick(),
    setSpeed: (ms) => playground.update((s) => (s.speed = ms)),
    setDetail: (detail) => playground.setDetail(detail),
    setMode: (mode) => playground.setMode(mode),
  });
  const input = new InputPane({
    send: (line) => send(playground, line),
    numbersMessage: (text) => playground.update((s) => (s.numbersMessage = text)),
    undo: () => undoOrRedo(playground, "undo"),
    redo: () => undoOrRedo(playground, "redo"),
    newSession: () => openSession(playground, ""),
    openText: (text) => openSession(playground, text, " The file was not opened."),
  });
  const question = new QuestionPane({
    answer: (guess) => playground.settleQuestion(guess),
    show: () => playground.settleQuestion(null),
    // In a lesson, on to its next stop, as the lesson pane's Next goes.
    next: () => lesson.goNext() || playground.moveBy(+1),
  });
  const tally = new TallyPane(
    {
      moveTo: ({ at, act }) => {
        if (act !== null) playground.state.detail = "action";
        // Its verdict shows there, not the question after it.
        playground.showPlace(at, act, { holding: true });
      },
      askReset: (asking) => playground.askReset(asking),
      reset: () => playground.resetTally(),
    },
    (entry) => playground.identityAt(entry),
  );
  const link = new LinkPane(
    (place) => playground.fragment(place),
    () => studentStart(playground.state.session.view),
    () => lessonStart(playground),
    {
      linkedTo: (input) => (playground.state.linked = input),
      say: (text, alert) => playground.update((s) => (alert ? (s.message = text) : (s.status = text))),
      showLink: (copied) => playground.update((s) => (s.copiedLink = copied)),
    },
  );
  const bar = new BarPane({ setScheme: (name) => playground.setScheme(name) });
  const drawing = new DrawingPane({ pick: (pick) => playground.pick(pick) });
  const doPane = new DoPane({
    pick: (pick) => playground.pick(pick),
    show: () => playground.showStep(),
    setFeedback: (feedback) => playground.setFeedback(feedback),
    newExercise: (kind) => playground.newExercise(kind),
    moveTo: ({ at, act }) => playground.showPlace(at, act),
  });
  const lesson = new LessonPane(
    {
      showStop: (i) => showStop(playground, i),
      edit: (change) => editLesson(playground, change),
      addStop: () => addStopHere(playground),
      undoEdit: () => undoEdit(playground),
      write: (on) => playground.writeLesson(on),
    },
    (stop) => stopAsks(playground, stop),
  );
  const teach = new TeachPane(pageHtml, {
    write: (on) => playground.writeLesson(on),
    openLesson: (read, notes) => playground.openLesson(read, 0, notes),
    openResults: (results, notes) => openResults(playground, results, notes),
    closeLesson: () => playground.closeLesson(),
    say: (text) => playground.update((s) => (s.message = text)),
  });
  const results = new ResultsPane({
    showAnswer: (i) => showAnswer(playground, i),
    close: () => playground.update((s) => (s.results = null)),
  });
  document.getElementById("take-tour").addEventListener("click", () => playground.openLesson(TOUR[0]));
  const all = [bar, new NoticePane(), new ConsolePane(), input, timeline, drawing, lesson, results, question];
  return { all: [...all, tally, doPane, new CodePane(), link, teach], timeline, input, question };
}
