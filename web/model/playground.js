// The playground as a whole, without its DOM: the one `state` that holds
// everything the page shows, what the panes show that the state does not
// hold as it is (see), and every change the page's controls make to it.
// Each change ends by calling `changed(effect)`, on which the page draws the
// state again; `effect` names what the page does besides, such as moving
// the focus to a question that a move opened.

import { ActionReplay } from "./action_replay.js";
import { actionLine } from "./code.js";
import { formatFragment, parseFragment, parseKept, SCHEMES } from "./link.js";
import { placeView } from "./place_view.js";
import { identityOf, questionOfPlace, questionOpenAt, stopBefore, verdictOf } from "./question.js";
import { runSession } from "./session.js";
import { keptLog, settle } from "./tally.js";
import { movePlace, placeOf } from "./timeline.js";
import { emptyHistory, grow, lastCommand, redo, replace, undo } from "./undo.js";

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
      predict: false,
      holding: false, // the verdict at the place was just given: the next question waits for a move
      log: new Map(), // predict mode's questions settled
      history: emptyHistory(), // Undo's
      playing: false,
      speed: 1000, // ms a step, while playing
      sent: [], // the lines typed, for ↑ and ↓
      numbersMessage: "",
      message: "", // an alert under the bar
      status: "",
      copiedLink: null, // the link Copy link made, shown in its field
      linked: null, // the input of the session whose link the address bar holds
      embed: false,
      scheme: "system",
      source: null, // the engine's source, for the Code pane, once unpacked
      screen: { narrow: false, oneColumn: false, reducedMotion: false },
    };
    this.actionsAfter = (at) => this.replay.after(this.state.session.result, at);
  }

  // What the panes show that the state does not hold as it is: the open
  // question, the verdict at the place, what the drawing shows there and
  // the sentence that tells it, and whether Undo has anything to take back.
  see() {
    const { state, actionsAfter } = this;
    const { session, at, act, detail, log } = state;
    const { view, used } = session;
    const actions = act === null ? [] : actionsAfter(at);
    const pending = this.openQuestion();
    const narrow = state.screen.narrow;
    const shown = placeView(view, { at, act, actions, used, pending, holding: state.holding, narrow });
    const question = state.holding ? null : pending;
    const here = question === null && state.predict ? questionOfPlace(session, { at, act }, actionsAfter) : null;
    // The line of code goes with the sentence, so that a screen reader
    // hears it too.
    const code =
      detail === "action" && shown.action !== null && state.source !== null
        ? actionLine(state.source, shown.action)
        : null;
    return {
      shown,
      question,
      verdict: here === null ? null : (log.get(identityOf(session, here)) ?? null),
      sentence: code === null ? shown.sentence : `${shown.sentence} In ${code.name}, line ${code.line}: ${code.text}`,
      canUndo: state.history.replaced.length > 0 || lastCommand(session.bytes, session.result) !== null,
    };
  }

  // The question open at the place shown, in predict mode; else null.
  openQuestion() {
    const { state } = this;
    if (!state.predict) return null;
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
    return here === null ? null : identityOf(session, here);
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

  // Puts the place shown at step `at` (clamped) and, where that step has
  // it, its action `act`.
  #place(at, act = null) {
    const place = placeOf(this.run(), at, act);
    this.state.at = place.at;
    this.state.act = place.act;
  }

  // Shows the place `at`, `act`; right after an answer (`holding`) its
  // verdict stays and the question after it waits for the next move.
  showPlace(at, act = null, { holding = false, effect = null } = {}) {
    this.#place(at, act);
    this.state.holding = holding;
    // An open question stops Play: it waits for the answer.
    if (this.openQuestion() !== null && !holding) this.state.playing = false;
    this.changed(effect);
  }

  // One move by the detail chosen, ← (-1) or → (+1). Forward, in predict
  // mode, the question before the next step comes first, even before the
  // actions that lead there.
  moveBy(direction) {
    const { state } = this;
    const place = movePlace(this.run(), { at: state.at, act: state.act }, direction, state.detail);
    if (place.act === null) {
      this.moveToStep(place.at);
      return;
    }
    const asked = direction > 0 && this.openQuestion() !== null;
    this.showPlace(asked ? state.at : place.at, asked ? state.act : place.act, { effect: "moved" });
  }

  // Moves to step `target`. Forward, in predict mode, it stops before the
  // first question not settled yet, which the page then asks.
  moveToStep(target) {
    const { state } = this;
    const to = Math.max(0, Math.min(target, state.session.view.count - 1));
    const stops = state.predict && state.detail !== "action" && to > state.at;
    this.showPlace(stops ? stopBefore(state.session, state.at, to, state.log) : to, null, { effect: "moved" });
  }

  // Settles the open question with `guess`, or shows its answer where
  // `guess` is null.
  settleQuestion(guess) {
    const { state } = this;
    const question = this.openQuestion();
    if (question === null) return;
    const entry = verdictOf(state.session, question, guess, this.actionsAfter);
    state.log = settle(state.log, identityOf(state.session, question), entry);
    state.status = entry.sentence;
    this.showPlace(entry.step, entry.act ?? null, { holding: true, effect: "answered" });
  }

  play() {
    const { state } = this;
    if (!state.playing && state.at === state.session.view.count - 1) this.#place(0);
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
    this.update(() => this.#detail(detail));
  }

  #detail(detail) {
    this.state.detail = detail;
    if (detail !== "action") this.state.act = null;
  }

  setPredict(on) {
    this.update((s) => {
      s.predict = on;
      s.act = null;
    });
  }

  setScheme(name) {
    this.update((s) => (s.scheme = SCHEMES.includes(name) ? name : "system"));
  }

  resetTally() {
    this.update((s) => {
      s.log = new Map();
      s.act = null;
    });
  }

  // Makes the session of `text` the one shown, with `run` its run where it
  // is known; a new one drops the notices and the copied link. The
  // sentence that says why the engine refused it, or null.
  #adoptInput(text, run = null) {
    const { state } = this;
    const next = runSession(this.engine, text, state.session, run);
    if (next.refused) return next.refused;
    state.session = next;
    state.message = "";
    state.status = "";
    state.copiedLink = null;
    return null;
  }

  // Sends one line as Enter does at a terminal; false where it was
  // refused, so that what was typed is kept. In predict mode the timeline
  // stays at an open question, and the new line's questions come after it.
  send(line) {
    const { state } = this;
    if (state.session.result.ended === "quit") return false;
    const end = state.session.view.count - 1;
    const refused = this.#adoptInput(`${state.session.input}${line}\n`);
    if (refused) {
      this.update((s) => (s.message = `${refused} The line was not sent.`));
      return false;
    }
    state.history = grow(state.history);
    state.sent.push(line);
    if (!state.predict) state.at = Math.min(end, state.session.view.count - 1);
    this.moveToStep(state.session.view.count - 1);
    return true;
  }

  #current() {
    const { state } = this;
    return { input: state.session?.input ?? "", at: state.at, log: state.log, run: state.session?.result ?? null };
  }

  // Makes `session` ({ input, at, act?, log, run? }) the one shown, at its
  // place (its end where `at` is null); the sentence that says why not, or
  // null. Draws nothing: the caller draws once.
  #adopt(session) {
    const { state } = this;
    state.playing = false;
    const refused = this.#adoptInput(session.input, session.run ?? null);
    if (refused) return refused;
    state.log = session.log;
    state.holding = false;
    this.#place(session.at ?? state.session.view.count - 1, session.act ?? null);
    return null;
  }

  // Opens `text` as a new session, replacing the one there: Undo brings
  // the one replaced back. A new session starts a new tally. Draws nothing.
  #open(text, at = null, act = null) {
    const next = { input: text, at, act, log: new Map(), run: null };
    const before = this.#current();
    const refused = this.#adopt(next);
    if (!refused && before.run !== null) this.state.history = replace(this.state.history, before, next);
    return refused;
  }

  // Opens `text` as a new session; `why` ends the sentence where the
  // engine refuses it.
  openSession(text, why = "") {
    const refused = this.#open(text);
    if (refused) this.state.message = `${refused}${why}`;
    this.changed(null);
  }

  undoOrRedo(which) {
    const { state } = this;
    const done = which === "undo" ? undo(state.history, this.#current(), state.session.bytes) : redo(state.history);
    if (done === null) {
      this.update((s) => (s.status = which === "undo" ? "Nothing to undo." : "Nothing to redo."));
      return;
    }
    state.history = done.history;
    const at = state.at;
    const refused = this.#adopt({ ...done.session, at: done.cut ? null : done.session.at });
    state.status = which === "undo" ? "Undone." : "Redone.";
    if (refused) state.message = refused;
    // After a command is taken back, the step shown stays where it was if
    // it still exists; predict mode then stops at an open question as usual.
    if (done.cut) state.at = Math.min(at, state.session.view.count - 1);
    const to = done.cut ? state.session.view.count - 1 : state.at;
    const stops = done.cut && state.predict && state.detail !== "action" && to > state.at;
    this.#place(stops ? stopBefore(state.session, state.at, to, state.log) : to, done.cut ? null : state.act);
    this.changed(which);
  }

  // Opens the session of a link's fragment, where it has one: true where
  // it had one. A fragment whose session can not be read opens an empty
  // session, saying why; a field that can not be read is left out, saying
  // so. Draws nothing.
  openLink(hash) {
    const { state } = this;
    if (state.session !== null && hash === this.fragment()) return true;
    const parsed = parseFragment(hash);
    state.embed = parsed?.embed === true;
    if (parsed === null) return false;
    if (parsed.error) {
      this.#open("");
      state.message = `${parsed.error} An empty session was opened instead.`;
      return true;
    }
    state.scheme = parsed.scheme;
    state.predict = parsed.predict;
    this.#detail(parsed.detail);
    const why = this.#open(parsed.input, parsed.step, parsed.action);
    state.linked = why ? null : parsed.input;
    if (why) {
      this.#open("");
      state.message = `${why} An empty session was opened instead.`;
    } else if (parsed.notes.length > 0) {
      state.message = parsed.notes.join(" ");
    }
    return true;
  }

  // Opens a session too long for the address bar, which a reload finds in
  // the history entry's state: true where there was one. Draws nothing.
  openKept(kept) {
    const session = parseKept(kept);
    if (session === null) return false;
    this.state.predict = session.predict;
    this.#detail(session.detail);
    return this.#open(session.input, session.at) === null;
  }

  // Brings back predict mode's log, which a reload finds in the history
  // entry's state. Its questions are known by the input that led to them,
  // so one of another session is never met; a malformed entry is left out.
  restoreLog(kept) {
    const log = keptLog(kept?.log);
    if (log.size > 0) this.state.log = log;
  }

  // The fragment of the session and place shown, with the settings.
  fragment() {
    const { state } = this;
    return formatFragment(state.session.input, state.at, {
      predict: state.predict,
      scheme: state.scheme,
      embed: state.embed,
      detail: state.detail,
      action: state.act,
    });
  }
}
