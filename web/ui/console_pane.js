// The console pane: the program's output as a terminal shows it, with each
// typed line echoed in a <kbd> where the program was waiting when it was
// typed. Leaving the echoes out, its text is the program's output exactly.
//
// A session's output runs to hundreds of thousands of lines, so the pane
// draws only the lines in view and a margin either side: a spacer gives the
// scroll box the height of all of them, and the rows drawn sit where their
// lines would. Program lines never wrap, so every line has the same height,
// measured once. The lines come from ConsoleText, and so does what a copy
// of the whole pane gives, never the rows.

import { ConsoleText } from "../model/console.js";
import { el } from "./dom.js";

// Lines drawn beyond the box either side, so that scrolling a little draws
// nothing new.
const MARGIN = 24;
// The spacer's greatest height, in CSS pixels: browsers lay out boxes up to
// 2^24 pixels or so. Beyond it, a pixel of scrolling is more than a pixel
// of lines.
const TALLEST = 8000000;

export class ConsolePane {
  constructor() {
    const log = document.getElementById("log");
    this.log = log;
    this.session = null; // the session shown
    this.text = null;
    this.cut = null; // the last step whose output is shown, null for all
    this.marked = null;
    this.markedLine = null; // the line whose piece of the marked step has aria-current
    this.drawn = new Map(); // line number → its row, the lines drawn
    this.scrollTop = 0;
    this.lineHeight = 0;
    this.boxHeight = 0;
    this.spacerTop = 0;
    this.heightSet = null; // the spacer's height, as last set
    this.everything = false; // the pane's own select-all is the selection
    this.space = el("div", { class: "log-space" });
    this.rows = el("div", { class: "log-rows" });
    Object.assign(this.space.style, { position: "relative", minWidth: "max-content" });
    Object.assign(this.rows.style, { position: "absolute", left: "0", right: "0", whiteSpace: "pre" });
    this.space.append(this.rows);
    log.replaceChildren(this.space);
    // The rows move under the box: the browser must not move the box to
    // follow them.
    log.style.overflowAnchor = "none";
    log.addEventListener(
      "scroll",
      () => {
        this.scrollTop = log.scrollTop;
        this.#draw();
      },
      { passive: true },
    );
    // A pane shown after being hidden (embed mode, print) is measured
    // then, and brings the marked step into view; so does one that the
    // Code pane above it has made shorter.
    new ResizeObserver(() => {
      const { lineHeight, boxHeight } = this;
      this.#measure();
      const changed = lineHeight === 0 || this.boxHeight < boxHeight;
      if (changed && this.text !== null && this.marked !== null && this.marked < this.text.steps) {
        this.#reveal(...this.text.stepLines(this.marked));
      }
      this.#draw();
    }).observe(log);
    log.addEventListener("keydown", (event) => this.#selectAll(event));
    log.addEventListener("pointerdown", () => (this.everything = false));
    log.addEventListener("copy", (event) => this.#copy(event));
  }

  // Shows the session's output up to the step shown, all of it but in
  // predict and Do it modes, where later output would answer the questions
  // and the steps still to come; the step's own output marked.
  show(state) {
    const { session } = state;
    if (session !== this.session) {
      const same = session.basis !== null && session.basis === this.session?.result ? session.same : 0;
      this.session = session;
      this.#load(session.result, session.echoes, same);
    }
    this.#cutAfter(state.mode === "watch" ? null : state.at);
    this.#mark(state.at);
  }

  // Shows a run: its output and the echoes. Where the run before was of
  // the same session and its first `sameSteps` steps are this run's, the
  // lines before the first difference are kept.
  #load(result, echoes, sameSteps = 0) {
    this.text = new ConsoleText(result, echoes, this.text, sameSteps);
    if (this.marked !== null && this.marked >= this.text.steps) this.marked = null;
    if (this.cut !== null && this.cut >= this.text.steps) this.cut = null;
    this.#redraw();
  }

  // Shows output only up to step `step`'s, and the echoes placed at or
  // before it; null shows all of it.
  #cutAfter(step) {
    if (step === this.cut) return;
    this.cut = step;
    this.#redraw();
  }

  // Marks the output of step `at` and brings it into view: the whole of it
  // where it fits, else its start.
  #mark(at) {
    const before = this.marked;
    this.marked = at;
    for (const step of [before, at]) if (step !== null) this.#forget(step);
    if (this.text !== null && at !== null && at < this.text.steps) {
      this.#measure(false);
      const [first, last] = this.text.stepLines(at);
      // aria-current once, on the step's first piece: an output that
      // begins with a line end leaves its first line without one.
      const begins = this.text.pieces(first, this.cut, at).some((p) => p.step === at && !p.echo);
      this.markedLine = begins ? first : first + 1;
      this.#reveal(first, last);
    }
    this.#draw();
  }

  // The pane's whole text, echoes and all, as far as it is shown.
  wholeText() {
    return this.text === null ? "" : this.text.text(this.cut);
  }

  #lines() {
    return this.text === null ? 0 : this.text.linesAfter(this.cut);
  }

  // The box's geometry; with `again` false only where it was never found
  // (the pane was hidden). Reading it lays the page out, so it is kept.
  #measure(again = true) {
    if (this.lineHeight > 0 && !again) return;
    const probe = el("div", {}, "0");
    this.rows.append(probe);
    this.lineHeight = probe.getBoundingClientRect().height;
    probe.remove();
    this.boxHeight = this.log.clientHeight;
    this.scrollTop = this.log.scrollTop;
    const box = this.log.getBoundingClientRect();
    this.spacerTop = this.space.getBoundingClientRect().top - box.top - this.log.clientTop + this.scrollTop;
  }

  // Fractional lines per pixel of scrolling.
  #rate() {
    const lines = this.#lines();
    const height = this.#spacerHeight();
    if (lines * this.lineHeight <= TALLEST || height <= this.boxHeight) return 1 / this.lineHeight;
    return (lines - this.boxHeight / this.lineHeight) / (height - this.boxHeight);
  }

  #spacerHeight() {
    return Math.min(this.#lines() * this.lineHeight, TALLEST);
  }

  // The line at the top of the box, fractional.
  #topLine() {
    return (this.scrollTop - this.spacerTop) * this.#rate();
  }

  // Scrolls so that lines first to last are in view: the whole of them
  // where they fit, else the first at the top.
  #reveal(first, last) {
    if (this.lineHeight === 0) return;
    const lines = Math.min(last, this.#lines() - 1) + 1 - first;
    const top = (first - this.#topLine()) * this.lineHeight;
    const bottom = top + lines * this.lineHeight;
    let line = null;
    let offset = 0;
    if (bottom - top > this.boxHeight || top < 0) {
      [line, offset] = [first, 8];
    } else if (bottom > this.boxHeight) {
      [line, offset] = [first + lines, this.boxHeight - 8];
    }
    if (line === null) return;
    this.#setSpacer();
    this.log.scrollTop = (line - offset / this.lineHeight) / this.#rate() + this.spacerTop;
    this.scrollTop = this.log.scrollTop;
  }

  // Set only when it changes: each setting lays the box out again.
  #setSpacer() {
    const height = this.#spacerHeight();
    if (height === this.heightSet) return;
    this.heightSet = height;
    this.space.style.height = `${height}px`;
  }

  // Everything drawn is stale: a new run or a new cut.
  #redraw() {
    this.drawn.clear();
    this.rows.replaceChildren();
    this.everything = false;
    const widest = this.text?.widest ?? 0;
    this.space.style.minWidth = `max(100%, ${widest}ch)`;
    this.#draw();
  }

  // Drops the drawn rows of step `step`'s lines, to be drawn again.
  #forget(step) {
    if (this.text === null || step >= this.text.steps) return;
    const [first, last] = this.text.stepLines(step);
    for (let n = first; n <= last; n++) {
      this.drawn.get(n)?.remove();
      this.drawn.delete(n);
    }
  }

  // Draws the lines in view and the margin, keeping the rows already
  // drawn, so that a selection in them stays.
  #draw() {
    if (this.text === null || this.lineHeight === 0) return;
    this.#setSpacer();
    const lines = this.#lines();
    const top = this.#topLine();
    const first = Math.max(0, Math.floor(top) - MARGIN);
    const last = Math.min(lines - 1, Math.ceil(top + this.boxHeight / this.lineHeight) + MARGIN);
    for (const [n, row] of this.drawn) {
      if (n < first || n > last) {
        row.remove();
        this.drawn.delete(n);
      }
    }
    let after = null; // the row drawn next below, where one is
    for (let n = last; n >= first; n--) {
      let row = this.drawn.get(n);
      if (row === undefined) {
        row = this.#row(n);
        this.drawn.set(n, row);
        this.rows.insertBefore(row, after);
      }
      after = row;
    }
    this.rows.style.top = `${this.scrollTop - this.spacerTop + (first - top) * this.lineHeight}px`;
  }

  #row(n) {
    const row = el("div", { class: "log-line", "data-line": n });
    row.style.height = `${this.lineHeight}px`;
    for (const piece of this.text.pieces(n, this.cut, this.marked)) {
      if (piece.echo) {
        row.append(el("kbd", {}, piece.text));
      } else {
        const current = piece.step === this.marked && piece.step >= 0;
        const first = current && n === this.markedLine && !row.querySelector(".current");
        const attributes = current ? { class: "current", "aria-current": first ? "step" : null } : {};
        row.append(el("span", { "data-step": piece.step >= 0 ? piece.step : null, ...attributes }, piece.text));
      }
    }
    return row;
  }

  // Ctrl+A (⌘A) in the pane selects the pane's whole text, not the page's:
  // the rows drawn show it, and a copy gives all of it.
  #selectAll(event) {
    const all = (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "a";
    if (!all) {
      if (!["Control", "Meta", "Shift"].includes(event.key)) this.everything = false;
      return;
    }
    event.preventDefault();
    getSelection().selectAllChildren(this.rows);
    this.everything = true;
  }

  #copy(event) {
    const selection = getSelection();
    let text = null;
    if (this.everything && selection.anchorNode === this.rows && selection.focusNode === this.rows) {
      text = this.wholeText();
    } else if (selection.rangeCount === 1) {
      text = this.#selected(selection.getRangeAt(0));
    }
    if (text === null) return;
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  }

  // The text between a range's ends where both are in drawn rows, taken
  // from the lines; null where it is not.
  #selected(range) {
    const place = (node, offset) => {
      const row = (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest(".log-line");
      if (!row || !this.rows.contains(row)) return null;
      const before = document.createRange();
      before.setStart(row, 0);
      before.setEnd(node, offset);
      return [Number(row.dataset.line), before.toString().length];
    };
    const start = place(range.startContainer, range.startOffset);
    const end = place(range.endContainer, range.endOffset);
    if (start === null || end === null) return null;
    const lines = this.text.lines(start[0], end[0], this.cut);
    const last = this.text.line(end[0], this.cut);
    return lines.slice(start[1], lines.length - last.length + end[1]);
  }
}
