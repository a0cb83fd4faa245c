// The playground as a whole, without its DOM: the one `state` that holds
// everything the page shows, what the panes show that the state does not
// hold as it is (see, seen.js), and the changes the page's controls make
// to it, with those to its session in session_changes.js and to a lesson
// in lesson_mode.js and lesson_answers.js.
// Each change ends by calling `changed(effect)`, on which the page draws the
// state again; `effect` names what the page does besides, such as moving
// the focus to a question that a move opened.

import { ActionReplay } from "./action_replay.js";
import { doStepAt, doStopBefore, pickAt, showDoStep } from "./do_mode.js";
import { formatFragment, MODES, SCHEMES } from "./link.js";
import { identityOf, questionOfPlace, questionOpenAt, stopBefore, verdictOf } from "./question.js";
import { adoptLessonInput, openExercise, openLesson } from "./session_changes.js";
import { lessonState } from "./lesson_mode.js";
import { pictureAt, see } from "./seen.js";
import { settle } from "./tally.js";
import { movePlace, placeOf } from "./timeline.js";
import { emptyHistory } from "./undo.js";

export class Playground {
  // `changed(effect)` is called after every change, with null or one of
  // "moved" (a move that may have opened a question), "answered", "undo",
  // "redo".
  constructor(engine, changed) {
    this.engine = engine;
    this.replay = new ActionReplay(engine);
    this.changed = changed;
    this.state = {
      session: null, // as session.js makes it
      at: 0, // the step shown
      act: null, // the action shown after step `at`, 1 to n, or null for the step
      detail: "read", // how far ← and → go: "command", "read" or "action"
      mode: "watch", // "watch", "predict" or "do"
      holding: false, // the verdict at the place was just given: the next question waits for a move
      log: new Map(), // predict mode's questions settled
      score: new Map(), // Do it's steps, as first tried
      done: new Set(), // the ids of Do it's steps done: picked right, fixed or shown
      feedback: "undo", // what Do it does with a wrong step: "undo" takes it back, "fix" does the right one
      doSaid: null, // { verdict, sentence }: what Do it said of the last pick
      doWrong: null, // { pick, state }: a wrong step drawn a moment before it is taken back
      exercise: null, // { kind, seed } of the exercise the session is
      lesson: null, // the lesson open: { lesson, stop, editing, edits } (lesson_mode.js)
      reachedLast: false, // whether the lesson's last stop was shown
      results: null, // a learner's results, replayed read only: { results, index }
      history: emptyHistory(), // Undo's
      playing: false,
      speed: 1000, // ms a step, while playing
      sent: [], // the lines typed, for ↑ and ↓
      numbersMessage: "",
      message: "", // an alert under the bar
      status: "",
      copiedLink: null, // { link, note, other }: the link Copy link made, and the other it offers
      confirmingReset: false, // Reset the tally asks first
      linked: null, // the input of the session whose link the address bar holds
      embed: false,
      scheme: "system",
      source: null, // the engine's source, for the Code pane, once unpacked
      screen: { narrow: false, compact: false, oneColumn: false, reducedMotion: false },
    };
    this.actionsAfter = (at) => this.replay.after(this.state.session.result, at);
  }

  // What the panes show that the state does not hold as it is (seen.js).
  see() {
    return see(this);
  }

  pictureAt(place) {
    return pictureAt(this, place);
  }

  // The question open at the place shown, in predict mode; else null.
  openQuestion() {
    const { state } = this;
    if (state.mode !== "predict") return null;
    const place = { at: state.at, act: state.act };
    return questionOpenAt(state.session, place, {
      detail: state.detail,
      log: state.log,
      actionsAfter: this.actionsAfter,
    });
  }

  // The identity of the question now at a settled entry's place, or null:
  // what the tally's list goes back to.
  identityAt(entry) {
    const { session } = this.state;
    const here = questionOfPlace(session, { at: entry.step, act: entry.act ?? null }, this.actionsAfter);
    return here === null ? null : identityOf(session, here, this.actionsAfter);
  }

  // The session as timeline.js moves along it.
  run() {
    const { view, result } = this.state.session;
    return { count: view.count, entries: view.entries, actionCount: (at) => result.steps.actions[at] };
  }

  // Makes any change to the state that needs no rule of its own, then
  // draws it.
  update(change, effect = null) {
    change(this.state);
    this.changed(effect);
  }

  // Shows the place `at`, `act`; right after an answer (`holding`) its
  // verdict stays and the question after it waits for the next move. The
  // status line's news was of the place before: `status` is this one's;
  // and so was what Do it said, but where a step was just done.
  showPlace(at, act = null, { holding = false, effect = null, status = "" } = {}) {
    this.place(at, act);
    this.state.holding = holding;
    this.state.status = status;
    this.state.doWrong = null;
    if (effect !== "done") this.state.doSaid = null;
    // An open question stops Play: it waits for the answer.
    if (this.openQuestion() !== null && !holding) this.state.playing = false;
    this.changed(effect);
  }

  // One move by the detail chosen, ← (-1) or → (+1). Forward, in predict
  // mode, the question before the next step comes first, even before the
  // actions that lead there.
  moveBy(direction) {
    const { state } = this;
    // In Do it, → from a place with nothing to do goes on to the next step
    // to do, past the steps already done.
    if (direction > 0 && state.mode === "do" && this.openDoStep() === null) {
      const next = doStopBefore(this, state, state.session.view.count - 1);
      if (next !== null) {
        this.showPlace(next.at, next.act, { effect: "moved" });
        return;
      }
    }
    const place = movePlace(this.run(), { at: state.at, act: state.act }, direction, state.detail);
    if (place.act === null) {
      this.moveToStep(place.at);
      return;
    }
    const asked = direction > 0 && (this.openQuestion() !== null || this.openDoStep() !== null);
    const status = asked ? this.#waiting() : "";
    this.showPlace(asked ? state.at : place.at, asked ? state.act : place.act, { effect: "moved", status });
  }

  // Why a move forward stays where it is.
  #waiting() {
    return this.state.mode === "do"
      ? "The step here is yours to do first: pick it on the drawing, or choose Show me."
      : "The question beside the drawing comes first: answer it, or choose Show me.";
  }

  // The learner's step open at the place shown, in Do it mode; else null.
  openDoStep() {
    return this.state.mode === "do" ? doStepAt(this, this.state) : null;
  }

  // Moves to step `target`. Forward, in predict mode, it stops before the
  // first question not settled yet, which the page then asks.
  moveToStep(target, status = "") {
    const { state } = this;
    const to = Math.max(0, Math.min(target, state.session.view.count - 1));
    const stops = state.mode === "predict" && state.detail !== "action" && to > state.at;
    const doing = state.mode === "do" && to > state.at ? doStopBefore(this, state, to) : null;
    const stay = (at, act) => status || (at === state.at && act === state.act && to > at ? this.#waiting() : "");
    if (doing !== null) {
      this.showPlace(doing.at, doing.act, { effect: "moved", status: stay(doing.at, doing.act) });
      return;
    }
    const at = stops ? stopBefore(state.session, state.at, to, state.log) : to;
    this.showPlace(at, null, { effect: "moved", status: stay(at, null) });
  }

  // Do it: a pick on the drawing, Show me, and what a wrong step does.
  pick(pick) {
    pickAt(this, pick);
  }

  showStep() {
    showDoStep(this);
  }

  setFeedback(feedback) {
    this.update((s) => (s.feedback = feedback === "fix" ? "fix" : "undo"));
  }

  // Lessons: opened, taken stop by stop, written and closed.
  openLesson(lesson, stop = 0, notes = []) {
    this.state.message = "";
    const refused = openLesson(this, lesson, stop, null, notes);
    if (refused) this.state.message = refused;
    this.changed("stop");
  }

  adoptLessonInput() {
    adoptLessonInput(this);
  }

  // Writing a lesson: of the lesson open, or a new one of the session.
  writeLesson(on) {
    this.update((s) => {
      if (!on) s.lesson = s.lesson === null ? null : { ...s.lesson, editing: false };
      else if (s.lesson === null) s.lesson = lessonState({ title: "", input: s.session.input, stops: [] }, null, true);
      else s.lesson = { ...s.lesson, editing: true };
    });
  }

  closeLesson() {
    this.update((s) => {
      s.lesson = null;
      s.mode = "watch";
    });
  }

  // A new exercise of `kind`, of the learner's own: a new session.
  newExercise(kind) {
    openExercise(this, { kind, seed: null });
    this.changed("moved");
  }

  // Settles the open question with `guess`, or shows its answer where
  // `guess` is null.
  settleQuestion(guess) {
    const { state } = this;
    const question = this.openQuestion();
    if (question === null) return;
    const entry = { ...verdictOf(state.session, question, guess, this.actionsAfter), time: Date.now() };
    state.log = settle(state.log, identityOf(state.session, question, this.actionsAfter), entry);
    this.showPlace(entry.step, entry.act ?? null, { holding: true, effect: "answered" });
  }

  play() {
    const { state } = this;
    if (!state.playing && state.at === state.session.view.count - 1) this.place(0);
    state.playing = !state.playing;
    this.changed(null);
  }

  // Play's next step, where it goes on.
  tick() {
    const { state } = this;
    if (state.at === state.session.view.count - 1 || this.openQuestion() !== null) {
      this.update((s) => (s.playing = false));
    } else {
      this.moveToStep(state.at + 1);
    }
  }

  setDetail(detail) {
    this.update(() => this.detail(detail));
  }

  // Watch, Predict or Do it. Do it steps by action: the learner does each.
  setMode(mode) {
    this.update((s) => {
      s.mode = MODES.includes(mode) ? mode : "watch";
      if (s.mode === "do") s.detail = "action";
      else s.act = null;
    });
  }

  setScheme(name) {
    this.update((s) => (s.scheme = SCHEMES.includes(name) ? name : "system"));
  }

  // Reset the tally asks first, since it forgets every answer.
  askReset(asking) {
    this.update((s) => (s.confirmingReset = asking));
  }

  resetTally() {
    this.update((s) => {
      s.log = new Map();
      s.act = null;
      s.confirmingReset = false;
    });
  }

  // Puts the place shown at step `at` (clamped) and, where that step has
  // it, its action `act`.
  place(at, act = null) {
    const place = placeOf(this.run(), at, act);
    this.state.at = place.at;
    this.state.act = place.act;
  }

  // Sets how far ← and → go.
  detail(detail) {
    this.state.detail = detail;
    if (detail !== "action") this.state.act = null;
  }

  // The fragment of the session at `place` (the place shown where it is
  // not given), with the settings.
  fragment(place = this.state) {
    const { state } = this;
    return formatFragment(state.session.input, place.at, {
      mode: state.mode,
      exercise: state.exercise,
      feedback: state.feedback,
      lesson: state.lesson?.lesson ?? null,
      stop: state.lesson?.stop ?? null,
      scheme: state.scheme,
      embed: state.embed,
      detail: state.detail,
      action: place.act,
    });
  }
}
