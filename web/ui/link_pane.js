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
  // `fragment()`: the fragment of the session and place shown. `on`:
  // linkedTo(input), the session whose link the address bar now holds
  // (null for none), which changes nothing shown; say(text, alert);
  // showLink(link).
  constructor(fragment, on) {
    this.fragment = fragment;
    this.on = on;
    this.box = $("link-box");
    this.text = $("link-text");
    this.timer = null;
    $("copy-link").addEventListener("click", () => this.#copy());
  }

  show(state) {
    this.state = state;
    this.box.hidden = state.copiedLink === null;
    this.text.value = state.copiedLink ?? "";
    this.#follow();
  }

  // Written a moment after the last change, and one history entry is
  // replaced, not one added per line. Predict mode's log goes along, so
  // that a reload keeps the tally and a question answered stays answered.
  #follow() {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      const { state } = this;
      const { input } = state.session;
      const fragment = input.length > FOLLOW_LIMIT ? "" : this.fragment();
      const log = [...state.log];
      if (fragment.length > FOLLOW_LIMIT || fragment === "") {
        const kept = { input, at: state.at, predict: state.predict, detail: state.detail, log };
        const address = input === state.linked ? location.href : location.pathname + location.search;
        history.replaceState(kept, "", address);
        if (input !== state.linked) this.on.linkedTo(null);
      } else {
        history.replaceState({ log }, "", fragment);
        this.on.linkedTo(input);
      }
    }, 150);
  }

  async #copy() {
    const fragment = this.fragment();
    if (fragment.length > FRAGMENT_LIMIT) {
      const limit = FRAGMENT_LIMIT / 1024;
      this.on.say(`This session is too long for a link (over ${limit} KiB): use Save input instead.`, true);
      return;
    }
    history.replaceState(history.state, "", fragment);
    const link = location.href;
    const where =
      location.protocol === "file:" ? " Opened from disk, such a link works only where this same file is." : "";
    this.on.showLink(link);
    try {
      await navigator.clipboard.writeText(link);
      this.on.say(`Link copied.${where}`, false);
    } catch {
      this.text.select();
      this.on.say(`Copy the link from the field below.${where}`, false);
    }
  }
}
