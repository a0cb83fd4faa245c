// The drawing pane: the pool drawn and as a table, the list as a chain,
// the sentence that tells the place, and Save picture. What they show is
// worked out by model/place_view.js; this draws it afresh at every place.
// The same record stands out in the drawing and in the chain when either
// is pointed at or has the focus.

import { drawChain } from "./chain_drawing.js";
import { el } from "./dom.js";
import { save } from "./files.js";
import { drawPool, drawTable } from "./pool_drawing.js";
import { standaloneSvg } from "./svg_file.js";

const $ = (id) => document.getElementById(id);

export class DrawingPane {
  constructor() {
    this.drawing = $("drawing");
    this.table = $("table-host");
    this.chain = $("chain");
    this.narration = $("narration");
    this.name = "";
    // Each place gets a file of its own: every action of a step, too.
    $("save-picture").addEventListener("click", () =>
      save(`pooled-list-${this.name}.svg`, standaloneSvg(this.drawing.querySelector("svg")), "image/svg+xml"),
    );
    for (const [on, off] of [
      ["pointerover", "pointerout"],
      ["focusin", "focusout"],
    ]) {
      for (const host of [this.drawing, this.chain]) {
        host.addEventListener(on, (event) => this.#point(event.target.closest("[data-address]")?.dataset.address));
        host.addEventListener(off, () => this.#point(undefined));
      }
    }
  }

  show(state, seen) {
    const { shown } = seen;
    this.name = state.act === null ? `step-${state.at}` : `step-${state.at}-action-${state.act}`;
    this.drawing.replaceChildren(drawPool(shown.picture));
    this.table.replaceChildren(drawTable(shown.picture));
    this.chain.replaceChildren(
      shown.chain === null
        ? el("p", { class: "chain-hidden" }, "The chain comes back once the question is settled.")
        : drawChain(shown.chain),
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
