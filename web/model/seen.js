// What the panes show that the playground's state does not hold as it is:
// the open question, the verdict at the place, what the drawing shows there
// and the sentence that tells it, and whether Undo has anything to take
// back; and a stop's drawing for paper. Functions of a Playground
// (playground.js).

import { actionLine } from "./code.js";
import { doStepAt, doStopBefore } from "./do_mode.js";
import { stopVerdict } from "./lesson_answers.js";
import { placeView } from "./place_view.js";
import { collectionAhead, identityOf, questionOfPlace } from "./question.js";
import { lastCommand } from "./undo.js";

// What the panes show at the place shown: { shown, question, doing,
// exerciseDone, verdict, sentence, canUndo }.
export function see(playground) {
  const { state, actionsAfter } = playground;
  const { session, at, act, detail, log, mode } = state;
  const { view, used } = session;
  const actions = act === null ? [] : actionsAfter(at);
  const pending = playground.openQuestion();
  const doing = mode === "do" ? doStepAt(playground, { at, act }) : null;
  const { narrow, compact } = state.screen;
  // A step to do hides what a question hides: the learner works it out.
  // The merge's runs stay in view: which of their heads it takes is
  // still the learner's to see.
  const hidden =
    (mode === "predict" && collectionAhead(session, at, { detail, log, actionsAfter })) ||
    (doing !== null && !["take", "rest"].includes(doing.step.kind));
  const holding = state.holding;
  const wrong = state.doWrong;
  const options = { at, act, actions, used, pending, holding, narrow, compact, hidden, detail, wrong };
  const shown = placeView(view, options);
  const question = state.holding ? null : pending;
  const here = question === null && mode === "predict" ? questionOfPlace(session, { at, act }, actionsAfter) : null;
  // The line of code goes with the sentence, so that a screen reader
  // hears it too.
  const code =
    detail === "action" && shown.action !== null && state.source !== null
      ? actionLine(state.source, shown.action)
      : null;
  // An exercise is done when no step is left to do from here on.
  const last = view.count - 1;
  const exerciseDone =
    state.exercise !== null && doing === null && doStopBefore(playground, { at, act }, last) === null;
  return {
    shown,
    question,
    doing,
    exerciseDone,
    verdict:
      (here === null ? null : log.get(identityOf(session, here, actionsAfter))) ??
      (question === null ? stopVerdict(playground) : null),
    sentence: code === null ? shown.sentence : `${shown.sentence} In ${code.name}, line ${code.line}: ${code.text}`,
    canUndo: state.history.replaced.length > 0 || lastCommand(session.bytes, session.result) !== null,
  };
}

// The drawing of place `place` ({ at, act }) as Watch draws it, wide: a
// lesson's printed handout shows each stop so.
export function pictureAt(playground, place) {
  const { session } = playground.state;
  const actions = place.act === null ? [] : playground.actionsAfter(place.at);
  const options = { ...place, actions, used: session.used, pending: null, holding: false, narrow: false };
  return placeView(session.view, options).picture;
}
