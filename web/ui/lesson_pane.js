// The lesson pane beside the drawing: the lesson's title, "Stop 3 of 9" and
// its caption, as plain text, said as it changes, with Back and Next; and,
// while the lesson is written, the editor under it: the title, a stop added
// at the step shown, each stop's caption and question, its order, and Undo
// of each edit. A caption goes in as text, never as markup.

import {
  editStop,
  moveStop,
  removeStop,
  setTitle,
  stopAt,
  stopLabel,
  stopShown,
  stopsAround,
} from "../model/lesson.js";
import { el } from "./dom.js";

const $ = (id) => document.getElementById(id);

export class LessonPane {
  // `on`: showStop(i), edit(change), addStop(), undoEdit(), write(on), moveTo(place).
  constructor(on) {
    this.on = on;
    this.pane = $("lesson-pane");
    this.title = $("lesson-title");
    this.label = $("stop-label");
    this.caption = $("stop-caption");
    this.back = $("stop-back");
    this.next = $("stop-next");
    this.editor = $("lesson-editor");
    this.titleField = $("lesson-title-field");
    this.add = $("add-stop");
    this.undo = $("undo-edit");
    this.list = $("stop-list");
    this.listed = null; // the lesson the list was made for
    this.moves = { back: -1, next: -1 }; // the stops Back and Next go to
    this.back.addEventListener("click", () => on.showStop(this.moves.back));
    this.next.addEventListener("click", () => on.showStop(this.moves.next));
    this.titleField.addEventListener("change", () => on.edit((l) => setTitle(l, this.titleField.value)));
    this.add.addEventListener("click", () => on.addStop());
    this.undo.addEventListener("click", () => on.undoEdit());
    $("done-editing").addEventListener("click", () => on.write(false));
    this.list.addEventListener("change", (event) => this.#changed(event));
    this.list.addEventListener("click", (event) => this.#clicked(event));
  }

  show(state) {
    const open = state.lesson;
    this.pane.hidden = open === null;
    this.editor.hidden = open === null || !open.editing;
    if (open === null) return;
    const { lesson } = open;
    const here = stopShown(lesson, state, open.stop);
    const count = lesson.stops.length;
    // Between stops, Back and Next go to the stops on either side.
    const around = here >= 0 ? { back: here - 1, next: here + 1 } : stopsAround(lesson, state);
    this.moves = around;
    this.title.textContent = lesson.title || "Untitled lesson";
    this.label.textContent =
      count === 0
        ? "No stop yet"
        : here >= 0
          ? stopLabel(here, count)
          : around.next >= 0
            ? `Between the stops: Next goes to ${stopLabel(around.next, count).toLowerCase()}`
            : `Past the last stop: Back goes to ${stopLabel(around.back, count).toLowerCase()}`;
    this.caption.textContent = here >= 0 ? lesson.stops[here].caption : "";
    this.back.disabled = around.back < 0;
    this.next.disabled = around.next < 0 || around.next >= count;
    if (open.editing) this.#editor(state, open, stopAt(lesson, state));
  }

  #editor(state, open, here) {
    const { lesson } = open;
    if (document.activeElement !== this.titleField) this.titleField.value = lesson.title;
    this.add.disabled = here >= 0;
    this.undo.disabled = open.edits.length === 0;
    if (this.listed === lesson) return;
    this.listed = lesson;
    const count = lesson.stops.length;
    const items = lesson.stops.map((stop, i) => {
      const where = `step ${stop.step}${stop.action === null ? "" : `, action ${stop.action}`}`;
      const ask = el(
        "select",
        { "data-stop": i, "data-field": "ask", "aria-label": `${stopLabel(i, count)}: asks` },
        ...[
          ["", "asks nothing"],
          ["predict", "a predict question"],
          ["do", "to do the steps"],
        ].map(([value, text]) => el("option", { value, selected: (stop.ask ?? "") === value ? "" : null }, text)),
      );
      const caption = el("textarea", {
        rows: 3,
        "data-stop": i,
        "data-field": "caption",
        "aria-label": `${stopLabel(i, count)}: caption`,
      });
      caption.value = stop.caption;
      const button = (action, text, disabled = false) =>
        el("button", { type: "button", "data-stop": i, "data-action": action, disabled: disabled ? "" : null }, text);
      return el(
        "li",
        {},
        el("p", { class: "stop-head" }, `${stopLabel(i, count)}, ${where} `, button("go", "Go")),
        caption,
        el(
          "p",
          { class: "stop-tools" },
          ask,
          button("up", "↑", i === 0),
          button("down", "↓", i === count - 1),
          button("remove", "Remove"),
        ),
      );
    });
    this.list.replaceChildren(...(items.length > 0 ? items : [el("li", {}, "Step to a place and add a stop there.")]));
  }

  #changed(event) {
    const i = Number(event.target.dataset.stop);
    const field = event.target.dataset.field;
    if (field === "caption") this.on.edit((l) => editStop(l, i, { caption: event.target.value }));
    if (field === "ask") this.on.edit((l) => editStop(l, i, { ask: event.target.value || null }));
  }

  #clicked(event) {
    const button = event.target.closest("button[data-action]");
    if (!button) return;
    const i = Number(button.dataset.stop);
    const action = button.dataset.action;
    if (action === "go") this.on.showStop(i);
    if (action === "up" || action === "down") this.on.edit((l) => moveStop(l, i, action === "up" ? -1 : 1));
    if (action === "remove") this.on.edit((l) => removeStop(l, i));
  }
}
