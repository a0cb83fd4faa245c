// The tally pane: in predict mode, "7 of 9 right, 2 shown", opening into
// the list of the questions settled, each a way back to its step where the
// session still has it, and a button that starts the tally again.

import { tallyItems, tallyText } from "../model/tally.js";
import { el } from "./dom.js";

const $ = (id) => document.getElementById(id);

export class TallyPane {
  // `on`: moveTo(place), askReset(asking), reset(). `identityAt(entry)`:
  // the identity of the question now at a settled entry's place, or null.
  constructor(on, identityAt) {
    this.identityAt = identityAt;
    this.section = $("tally");
    this.text = $("tally-text");
    this.list = $("tally-list");
    this.reset = $("reset-tally");
    this.confirm = $("reset-confirm");
    this.question = $("reset-question");
    this.shown = null; // the log and session the list was made for
    // The button that asks goes while it asks: the focus goes to "Keep
    // them", which the question describes, and back to the tally after.
    this.reset.addEventListener("click", () => {
      on.askReset(true);
      $("reset-no").focus();
    });
    $("reset-no").addEventListener("click", () => {
      on.askReset(false);
      this.reset.focus();
    });
    $("reset-yes").addEventListener("click", () => {
      on.reset();
      this.section.querySelector("summary").focus();
    });
    this.list.addEventListener("click", (event) => {
      const button = event.target.closest("button[data-step]");
      if (!button) return;
      const act = button.dataset.act === undefined ? null : Number(button.dataset.act);
      // The list closes over the drawing it would hide.
      this.section.open = false;
      on.moveTo({ at: Number(button.dataset.step), act });
    });
  }

  show(state) {
    this.section.hidden = state.mode !== "predict";
    if (state.mode !== "predict") return;
    const { log, session } = state;
    this.text.textContent = `Predictions: ${tallyText(log)}`;
    // Reset forgets every answer: it asks first.
    const count = log.size;
    this.reset.hidden = state.confirmingReset;
    this.reset.disabled = count === 0;
    this.confirm.hidden = !state.confirmingReset;
    this.question.textContent =
      count === 1
        ? "Forget the 1 answer? Undo can not bring it back."
        : `Forget all ${count} answers? Undo can not bring them back.`;
    // Made again only when an answer or the session changed: an action's
    // entry asks the engine to replay its step.
    if (this.shown?.log === log && this.shown.session === session) return;
    this.shown = { log, session };
    const items = tallyItems(log, this.identityAt).map(({ line, place }) =>
      el(
        "li",
        {},
        place === null
          ? `${line} No longer in this session.`
          : el("button", { type: "button", class: "link-button", "data-step": place.at, "data-act": place.act }, line),
      ),
    );
    this.list.replaceChildren(
      ...(items.length > 0 ? items : [el("li", { class: "none" }, "No question settled yet.")]),
    );
  }
}
