// The link pane: the address bar, which follows the session, the step and
// the settings, so that a reload brings them back; and Copy link, with the
// field that shows the link where the clipboard can not take it.

import { stopAt } from "../model/lesson.js";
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
  // before the session's first question, or null; `lessonStart()`: the
  // fragment of the lesson open from its first stop, or null where there is
  // none or it stands there. `on`: linkedTo(input), the session whose link
  // the address bar now holds (null for none), which changes nothing shown;
  // say(text, alert); showLink({ link, note, other }).
  constructor(fragment, studentStart, lessonStart, on) {
    this.fragment = fragment;
    this.studentStart = studentStart;
    this.lessonStart = lessonStart;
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

  // Copies the link at the step shown; in a lesson, where it stands past
  // its first stop, the link from that stop, which students take; in
  // predict mode, where the step lies past the first question, the link for
  // students, which starts before it; in an exercise, the exercise from its
  // start, with nothing done. `here` asks for the place shown all the same.
  async #copy(here) {
    const { state } = this;
    const lessonStart = this.lessonStart();
    const exercising = lessonStart === null && state.exercise !== null;
    const start = lessonStart === null && state.mode === "predict" && !exercising ? this.studentStart() : null;
    const offer = lessonStart !== null || exercising || (start !== null && start < state.at);
    const fromStart = offer && !here;
    const startFragment = lessonStart ?? this.fragment({ at: start, act: null });
    const fragment = fromStart ? startFragment : this.fragment(state);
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
    const stop = state.lesson === null ? -1 : stopAt(state.lesson.lesson, state);
    const shown = stop < 0 ? `step ${state.at}` : `stop ${stop + 1}`;
    const { note, other } = !offer
      ? { note: "", other: null }
      : exercising
        ? fromStart
          ? {
              note: "This link opens the exercise at its start, with nothing done, where students begin.",
              other: { label: `Copy the link at step ${state.at} instead`, start: false },
            }
          : {
              note: `This link opens the exercise at step ${state.at}, not at its start.`,
              other: { label: "Copy the link from the exercise's start, for students", start: true },
            }
        : lessonStart !== null
          ? fromStart
            ? {
                note: "This link opens the lesson at its first stop, where students begin.",
                other: { label: `Copy the link at ${shown} instead`, start: false },
              }
            : {
                note: `This link opens the lesson at ${shown}, not at its first stop.`,
                other: { label: "Copy the link from the first stop, for students", start: true },
              }
          : fromStart
            ? {
                note: `This link starts at step ${start}, before the first question, so that students predict every step.`,
                other: { label: `Copy the link at step ${state.at} instead`, start: false },
              }
            : {
                note: `This link opens at step ${state.at}, past questions that students would then not be asked.`,
                other: { label: `Copy the link from step ${start}, for students`, start: true },
              };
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
