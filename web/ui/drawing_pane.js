// The drawing pane: the pool drawn and as a table, the list as a chain,
// the sentence that tells the place, and Save picture. What they show is
// worked out by model/place_view.js; this draws it afresh at every place.
// The same record stands out in the drawing and in the chain when either
// is pointed at or has the focus.

import { pickNamed } from "../model/do_mode.js";
import { drawChain } from "./chain_drawing.js";
import { el } from "./dom.js";
import { save } from "./files.js";
import { drawPool, drawTable } from "./pool_drawing.js";
import { standaloneSvg } from "./svg_file.js";

const $ = (id) => document.getElementById(id);

export class DrawingPane {
  // `on`: pick(pick), in Do it.
  constructor(on) {
    this.drawing = $("drawing");
    this.table = $("table-host");
    this.chain = $("chain");
    this.narration = $("narration");
    this.name = "";
    // Each place gets a file of its own: every action of a step, too.
    $("save-picture").addEventListener("click", () =>
      save(`pooled-list-${this.name}.svg`, standaloneSvg(this.drawing.querySelector("svg")), "image/svg+xml"),
    );
    for (const [over, off] of [
      ["pointerover", "pointerout"],
      ["focusin", "focusout"],
    ]) {
      for (const host of [this.drawing, this.chain]) {
        host.addEventListener(over, (event) => this.#point(event.target.closest("[data-address]")?.dataset.address));
        host.addEventListener(off, () => this.#point(undefined));
      }
    }
    // In Do it, a record, a link or the head is picked by a click, a tap,
    // or Enter or Space where it has the focus.
    const picked = (event) => {
      const target = event.target.closest?.("[data-pick]");
      const pick = target ? pickNamed(target.dataset.pick) : null;
      if (pick === null) return;
      event.preventDefault();
      on.pick(pick);
    };
    this.drawing.addEventListener("click", picked);
    this.drawing.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") picked(event);
    });
  }

  show(state, seen) {
    const { shown } = seen;
    this.name = state.act === null ? `step-${state.at}` : `step-${state.at}-action-${state.act}`;
    // The drawing is made anew: the pick that had the focus has it again.
    const focused = this.drawing.contains(document.activeElement) ? document.activeElement.dataset.pick : undefined;
    this.drawing.replaceChildren(drawPool(shown.picture, seen.doing?.step.accepts ?? null));
    // Where it is no longer a pick, as after the last step, the drawing has it.
    if (focused !== undefined) {
      const again = this.drawing.querySelector(`[data-pick="${focused}"]`) ?? this.drawing;
      again.focus({ preventScroll: true });
    }
    this.table.replaceChildren(drawTable(shown.picture));
    this.chain.replaceChildren(
      shown.chain === null ? el("p", { class: "chain-hidden" }, shown.chainNote) : drawChain(shown.chain),
    );
    this.narration.textContent = seen.sentence;
  }

  #point(address) {
    for (const node of document.querySelectorAll(".pointed")) node.classList.remove("pointed");
    if (address === undefined) return;
    for (const host of [this.drawing, this.chain]) {
      for (const node of host.querySelectorAll(`[data-address="${address}"]`)) node.classList.add("pointed");
    }
  }
}
