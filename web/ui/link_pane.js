// The link pane: the address bar, which follows the session, the step and
// the settings, so that a reload brings them back; and Copy link, with the
// field that shows the link where the clipboard can not take it.

import { FRAGMENT_LIMIT } from "../model/link.js";

const $ = (id) => document.getElementById(id);

// A browser takes tens of milliseconds to write a link of 100 KiB, more as
// it grows, and the address bar follows every step: a longer session is
// kept in the history entry's state instead, which a reload brings back
// too, and leaves the address bar without a session rather than with an
// older one; a link that was opened stays while it is the session shown.
const FOLLOW_LIMIT = 16 * 1024;

export class LinkPane {
  // `fragment(place?)`: the fragment of the session at a place, the one
  // shown where none is given; `studentStart()`: in predict mode, the step
  // before the session's first question, or null. `on`: linkedTo(input),
  // the session whose link the address bar now holds (null for none), which
  // changes nothing shown; say(text, alert); showLink({ link, note, other }).
  constructor(fragment, studentStart, on) {
    this.fragment = fragment;
    this.studentStart = studentStart;
    this.on = on;
    this.box = $("link-box");
    this.text = $("link-text");
    this.note = $("link-note");
    this.other = $("link-other");
    this.timer = null;
    $("copy-link").addEventListener("click", () => this.#copy(false));
    this.other.addEventListener("click", () => this.#copy(this.other.dataset.start !== "true"));
  }

  show(state) {
    this.state = state;
    const copied = state.copiedLink;
    this.box.hidden = copied === null;
    this.text.value = copied?.link ?? "";
    this.note.textContent = copied?.note ?? "";
    this.other.hidden = !copied?.other;
    this.other.textContent = copied?.other?.label ?? "";
    this.other.dataset.start = String(copied?.other?.start === true);
    this.#follow();
  }

  // Written a moment after the last change, and one history entry is
  // replaced, not one added per line. Predict mode's log and Do it's score
  // go along, so that a reload keeps them.
  #follow() {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      const { state } = this;
      const { input } = state.session;
      const fragment = input.length > FOLLOW_LIMIT ? "" : this.fragment();
      const log = [...state.log];
      const score = [...state.score];
      const done = [...state.done];
      if (fragment.length > FOLLOW_LIMIT || fragment === "") {
        const kept = { input, at: state.at, mode: state.mode, detail: state.detail, log, score, done };
        const address = input === state.linked ? location.href : location.pathname + location.search;
        history.replaceState(kept, "", address);
        if (input !== state.linked) this.on.linkedTo(null);
      } else {
        history.replaceState({ log, score, done }, "", fragment);
        this.on.linkedTo(input);
      }
    }, 150);
  }

  // Copies the link at the step shown; in predict mode, where that lies
  // past the first question, the link for students, which starts before it
  // (`here` asks for the step shown all the same).
  async #copy(here) {
    const { state } = this;
    const start = state.mode === "predict" ? this.studentStart() : null;
    const offer = start !== null && start < state.at;
    const fromStart = offer && !here;
    const fragment = this.fragment(fromStart ? { at: start, act: null } : state);
    if (fragment.length > FRAGMENT_LIMIT) {
      const limit = FRAGMENT_LIMIT / 1024;
      this.on.say(`This session is too long for a link (over ${limit} KiB): use Save input instead.`, true);
      return;
    }
    history.replaceState(history.state, "", fragment);
    const link = location.href;
    if (fromStart) history.replaceState(history.state, "", this.fragment());
    const where =
      location.protocol === "file:" ? " Opened from disk, such a link works only where this same file is." : "";
    const note = !offer
      ? ""
      : fromStart
        ? `This link starts at step ${start}, before the first question, so that students predict every step.`
        : `This link opens at step ${state.at}, past questions that students would then not be asked.`;
    const other = !offer
      ? null
      : fromStart
        ? { label: `Copy the link at step ${state.at} instead`, start: false }
        : { label: `Copy the link from step ${start}, for students`, start: true };
    this.on.showLink({ link, note, other });
    try {
      await navigator.clipboard.writeText(link);
      this.on.say(`Link copied.${where}`, false);
    } catch {
      this.text.select();
      this.on.say(`Copy the link from the Link field.${where}`, false);
    }
  }
}
