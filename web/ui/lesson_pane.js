// The lesson pane beside the drawing: the lesson's title, "Stop 3 of 9" and
// its caption, as plain text, said as it changes, with Back and Next; and,
// while the lesson is written, the editor under it: the title, a stop added
// at the step shown, each stop's caption, what it asks and its order, and
// Undo of each edit. A caption goes in as text, never as markup.

import { editStop, moveStop, removeStop, setTitle, stopAt, stopLabel, stopShown } from "../model/lesson.js";
import { formatFragment } from "../model/link.js";
import { TOUR } from "../model/tour.js";
import { el } from "./dom.js";

const $ = (id) => document.getElementById(id);

const ASK_CHOICES = [
  ["", "asks nothing"],
  ["predict", "a predict question"],
  ["do", "to do the steps"],
];

// What makes the stop list's elements: its stops' places, order and
// questions. A caption edited leaves it as it is, and the field being
// typed in with it.
const layoutOf = (lesson) => lesson.stops.map((s) => `${s.step}.${s.action}.${s.ask}`).join(" ");

export class LessonPane {
  // `on`: showStop(i), edit(change), addStop(), undoEdit(), write(on).
  // `asks(stop)`: what a stop asks, in words, or null.
  constructor(on, asks) {
    this.on = on;
    this.asks = asks;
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
    this.nextLesson = $("next-lesson");
    this.nextLink = $("next-lesson-link");
    this.layout = null; // the layout the list was made for
    this.refocus = null; // where the focus goes once the list is made anew
    this.moves = { back: -1, next: -1 }; // the stops Back and Next go to
    this.back.addEventListener("click", () => on.showStop(this.moves.back));
    this.next.addEventListener("click", () => on.showStop(this.moves.next));
    // The title above shows what is typed at once, so that nothing moves
    // when the edit is made, as the field is left.
    this.titleField.addEventListener("input", () => {
      this.title.textContent = this.titleField.value.trim() || "Untitled lesson";
    });
    this.titleField.addEventListener("change", () => on.edit((l) => setTitle(l, this.titleField.value)));
    this.add.addEventListener("click", () => on.addStop());
    this.undo.addEventListener("click", () => on.undoEdit());
    $("done-editing").addEventListener("click", () => {
      on.write(false);
      on.showStop(0);
      this.next.focus();
    });
    this.list.addEventListener("change", (event) => this.#changed(event));
    this.list.addEventListener("click", (event) => this.#clicked(event));
  }

  // Goes to the next stop, where there is one: true where it went.
  goNext() {
    if (this.pane.hidden || this.next.disabled) return false;
    this.on.showStop(this.moves.next);
    return true;
  }

  show(state) {
    const open = state.lesson;
    this.pane.hidden = open === null;
    this.editor.hidden = open === null || !open.editing;
    if (open === null) return;
    const { lesson } = open;
    const here = stopShown(lesson, state, open.stop);
    const count = lesson.stops.length;
    // Away from the stops, Back goes to the stop last shown and Next to the
    // one after it, as the lesson orders them.
    const from = open.stop ?? -1;
    this.moves = here >= 0 ? { back: here - 1, next: here + 1 } : { back: from, next: from + 1 };
    this.title.textContent = lesson.title || "Untitled lesson";
    this.label.textContent =
      count === 0
        ? "No stop yet"
        : here >= 0
          ? stopLabel(here, count)
          : this.moves.next < count
            ? `Between the stops: Next goes to ${stopLabel(this.moves.next, count).toLowerCase()}`
            : `Past the last stop: Back goes to ${stopLabel(this.moves.back, count).toLowerCase()}`;
    this.caption.textContent = here >= 0 ? lesson.stops[here].caption : "";
    const focused = document.activeElement;
    this.back.disabled = this.moves.back < 0;
    this.next.disabled = this.moves.next >= count;
    // A move to the first or the last stop leaves the focus on the other.
    if (focused === this.back && this.back.disabled && !this.next.disabled) this.next.focus();
    if (focused === this.next && this.next.disabled && !this.back.disabled) this.back.focus();
    // At the end of a lesson of the tour, the tour goes on.
    const inTour = TOUR.findIndex((t) => t.title === lesson.title && t.input === lesson.input);
    const following = here === count - 1 && inTour >= 0 ? TOUR[inTour + 1] : undefined;
    this.nextLesson.hidden = following === undefined;
    if (following !== undefined) {
      this.nextLink.textContent = `Next lesson: ${following.title}`;
      this.nextLink.href = formatFragment(following.input, null, { lesson: following, stop: 0 });
    }
    if (open.editing) this.#editor(open, stopAt(lesson, state));
  }

  #editor(open, here) {
    const { lesson } = open;
    if (document.activeElement !== this.titleField) this.titleField.value = lesson.title;
    this.add.disabled = here >= 0;
    this.undo.disabled = open.edits.length === 0;
    const layout = layoutOf(lesson);
    if (layout === this.layout && this.list.childElementCount > 0) {
      // The same stops: each caption as the lesson has it, but the one
      // being typed in, and what each asks.
      for (const field of this.list.querySelectorAll("textarea")) {
        const caption = lesson.stops[Number(field.dataset.stop)]?.caption ?? "";
        if (field !== document.activeElement && field.value !== caption) field.value = caption;
      }
      return;
    }
    this.layout = layout;
    const count = lesson.stops.length;
    const items = lesson.stops.map((stop, i) => {
      const name = stopLabel(i, count);
      const where = `step ${stop.step}${stop.action === null ? "" : `, action ${stop.action}`}`;
      const ask = el(
        "select",
        { "data-stop": i, "data-field": "ask", "aria-label": `${name}: asks` },
        ...ASK_CHOICES.map(([value, text]) =>
          el("option", { value, selected: (stop.ask ?? "") === value ? "" : null }, text),
        ),
      );
      const caption = el("textarea", {
        rows: 3,
        "data-stop": i,
        "data-field": "caption",
        "aria-label": `${name}: caption`,
      });
      caption.value = stop.caption;
      const button = (action, text, label, disabled = false) =>
        el(
          "button",
          {
            type: "button",
            "data-stop": i,
            "data-action": action,
            "aria-label": `${label} ${name.toLowerCase()}`,
            disabled: disabled ? "" : null,
          },
          text,
        );
      const asked = stop.ask === null ? null : this.asks(stop);
      return el(
        "li",
        {},
        el("p", { class: "stop-head" }, `${name}, ${where} `, button("go", "Go", "Go to")),
        caption,
        el(
          "p",
          { class: "stop-tools" },
          ask,
          button("up", "↑", "Move up", i === 0),
          button("down", "↓", "Move down", i === count - 1),
          button("remove", "Remove", "Remove"),
        ),
        stop.ask === null
          ? null
          : el(
              "p",
              { class: "stop-asks" },
              asked ?? "Nothing to ask here: the next step neither hands out a record nor collects.",
            ),
      );
    });
    this.list.replaceChildren(...(items.length > 0 ? items : [el("li", {}, "Step to a place and add a stop there.")]));
    this.#restoreFocus(count);
  }

  // After the list is made anew, the focus goes back where it was: to the
  // same control of the same stop, or of the stop that moved.
  #restoreFocus(count) {
    const want = this.refocus;
    this.refocus = null;
    if (want === null || count === 0) return;
    const i = Math.max(0, Math.min(want.stop, count - 1));
    const key = want.field ? `[data-field="${want.field}"]` : `[data-action="${want.action}"]`;
    const target = this.list.querySelector(`[data-stop="${i}"]${key}`);
    (target && !target.disabled
      ? target
      : this.list.querySelector(`[data-stop="${i}"][data-field="caption"]`)
    )?.focus();
  }

  #changed(event) {
    const i = Number(event.target.dataset.stop);
    const field = event.target.dataset.field;
    if (field === "caption") this.on.edit((l) => editStop(l, i, { caption: event.target.value }));
    if (field === "ask") {
      this.refocus = { stop: i, field: "ask" };
      this.on.edit((l) => editStop(l, i, { ask: event.target.value || null }));
    }
  }

  #clicked(event) {
    const button = event.target.closest("button[data-action]");
    if (!button) return;
    const i = Number(button.dataset.stop);
    const action = button.dataset.action;
    if (action === "go") this.on.showStop(i);
    if (action === "up" || action === "down") {
      const to = i + (action === "up" ? -1 : 1);
      this.refocus = { stop: to, action };
      this.on.edit((l) => moveStop(l, i, action === "up" ? -1 : 1));
    }
    if (action === "remove") {
      this.refocus = { stop: i, action: "remove" };
      this.on.edit((l) => removeStop(l, i));
    }
  }
}
