// The console pane: the program's output as a terminal shows it, one span
// per step's output, with each typed line echoed in a <kbd> where the
// program was waiting when it was typed. Leaving the echoes out, its text is
// the program's output exactly.

import { el } from "./draw.js";

const decoder = new TextDecoder();

// The pane is cut into blocks at line ends, so that adding to it lays out
// only its last block, not the whole session again. A block's end is its
// line end: the line feed that ends a block is left out of its text, and
// innerText puts it back as the break between two blocks.
export class ConsolePane {
  constructor(log) {
    this.log = log;
    this.spans = [];
    this.marked = null;
    this.open = null; // the last block, which output goes on into
  }

  // Shows a whole run: its output cut at the steps, and the echoes.
  show(result, echoes) {
    this.spans = [];
    this.marked = null;
    const root = document.createDocumentFragment();
    this.open = el("div");
    root.append(this.open);
    this.#append(root, result, echoes, 0);
    this.log.replaceChildren(root);
  }

  // Adds what a longer run of the same session printed beyond `from`, the
  // step at which the shorter run was waiting at the end of its input, with
  // the echoes of the lines added. Everything before is the same, since the
  // program reads its input in order, and nothing followed that step.
  extend(result, addedEchoes, from) {
    this.spans.length = from + 1;
    this.#append(this.log, result, addedEchoes, from + 1);
  }

  #append(root, result, echoes, first) {
    const { steps, output } = result;
    const byStep = new Map();
    for (const echo of echoes) {
      if (!byStep.has(echo.step)) byStep.set(echo.step, []);
      byStep.get(echo.step).push(echo.text);
    }
    const text = (from, to) => decoder.decode(output.subarray(from, to));
    if (first > 0) this.#echo(byStep.get(first - 1));
    for (let i = first; i < steps.count; i++) {
      let piece = text(i === 0 ? 0 : steps.outputEnd[i - 1], steps.outputEnd[i]);
      // A block never ends empty: two breaks in a row would read as one.
      const ends = piece.length > 1 && piece.endsWith("\n");
      if (ends) piece = piece.slice(0, -1);
      const span = el("span", { "data-step": i }, piece);
      this.spans[i] = span;
      this.open.append(span);
      if (ends) {
        this.open = el("div");
        root.append(this.open);
      }
      this.#echo(byStep.get(i));
    }
    const end = steps.count === 0 ? 0 : steps.outputEnd[steps.count - 1];
    if (end < output.length) this.open.append(el("span", {}, text(end, output.length)));
  }

  #echo(lines) {
    for (const line of lines ?? []) this.open.append(el("kbd", {}, `${line}\n`));
  }

  // Marks the output of step `at` and brings it into view.
  mark(at) {
    this.marked?.classList.remove("current");
    this.marked?.removeAttribute("aria-current");
    this.marked = this.spans[at] ?? null;
    if (this.marked) {
      this.marked.classList.add("current");
      this.marked.setAttribute("aria-current", "step");
      // The whole of it where it fits, else its start.
      const pane = this.log;
      const box = this.marked.getBoundingClientRect();
      const top = box.top - pane.getBoundingClientRect().top - pane.clientTop + pane.scrollTop;
      const bottom = top + box.height;
      if (bottom - top > pane.clientHeight || top < pane.scrollTop) {
        pane.scrollTop = top - 8;
      } else if (bottom > pane.scrollTop + pane.clientHeight) {
        pane.scrollTop = bottom - pane.clientHeight + 8;
      }
    }
  }
}
