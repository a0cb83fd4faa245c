// The question pane beside the drawing: in predict mode it asks the open
// question, with one button per choice, and at a step whose question was
// settled it shows the verdict. It holds only the choices being made; what
// was asked and answered lives in the page's log.

import { el } from "./dom.js";
import { NIL } from "../engine/engine.js";
import { recordName } from "../model/names.js";
import { promptOf } from "../model/question.js";

const $ = (id) => document.getElementById(id);

export class QuestionPane {
  // `handlers`: answer(guess), show() and next(), which moves on from a
  // verdict.
  constructor(handlers) {
    const parts = {
      section: $("question"),
      text: $("question-text"),
      choices: $("choices"),
      check: $("check"),
      showMe: $("show-me"),
      verdict: $("verdict"),
      next: $("verdict-next"),
    };
    this.parts = parts;
    this.handlers = handlers;
    this.question = null;
    this.chosen = new Set(); // addresses, or "nothing"
    this.opened = false; // whether the last show opened a question anew
    parts.choices.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      if (button) this.#choose(button);
    });
    parts.check.addEventListener("click", () => this.#check());
    parts.showMe.addEventListener("click", () => this.question && handlers.show());
    // On a phone → is out of sight once the verdict is read: Next is beside it.
    parts.next.addEventListener("click", () => handlers.next());
  }

  // Asks the question open at the place shown, or shows the verdict of the
  // one settled there (`seen.verdict`), or hides the pane.
  show(state, seen) {
    const { question } = seen;
    this.opened = question !== null && this.#ask(question, state.session.view.step(question.step).records);
    if (question === null) this.#showVerdict(seen.verdict);
  }

  // Asks `question` about the records of `records` (a step's records).
  // Asking the same question again keeps the choices made so far.
  #ask(question, records) {
    const { parts } = this;
    const same = this.question?.step === question.step && this.question.kind === question.kind;
    if (same && !parts.section.hidden && parts.choices.childElementCount > 0) return false;
    this.question = question;
    this.chosen = new Set();
    const toggles = question.kind === "collection";
    const choice = (label, value) =>
      el("button", { type: "button", "data-choice": value, "aria-pressed": toggles ? "false" : null }, label);
    const buttons = question.choices
      ? question.choices.map((c) => choice(c.label, c.value))
      : records.map((r) => choice(recordName(r.address), r.address));
    if (!question.choices) buttons.push(toggles ? choice("nothing", "nothing") : choice("none: out of memory", NIL));
    parts.text.textContent = question.prompt ?? promptOf(question);
    parts.choices.replaceChildren(...buttons);
    parts.choices.hidden = false;
    parts.check.hidden = !toggles;
    parts.showMe.hidden = false;
    parts.next.hidden = true;
    parts.verdict.textContent = "";
    parts.section.hidden = false;
    parts.section.classList.remove("answered");
    return true;
  }

  // Shows the verdict of a settled question, or hides the panel (null).
  #showVerdict(entry) {
    const { parts } = this;
    this.question = null;
    this.chosen = new Set();
    if (entry === null) {
      parts.section.hidden = true;
      return;
    }
    parts.text.textContent = entry.prompt ?? promptOf(entry);
    parts.choices.replaceChildren();
    parts.choices.hidden = true;
    parts.check.hidden = true;
    parts.showMe.hidden = true;
    parts.next.hidden = false;
    parts.verdict.textContent = entry.sentence;
    parts.section.classList.add("answered");
    parts.section.hidden = false;
  }

  // Moves the focus to the first choice. A laptop's window holds the
  // question beside the drawing, so the page stays put; on a narrow screen
  // the question, which sits right above the drawing, comes to the top. In
  // a course page's frame, where the column beside the drawing scrolls on
  // its own, the column scrolls to it and the frame stays.
  focus({ bringIntoView = false } = {}) {
    const { section } = this.parts;
    const column = section.parentElement;
    // To a whole pixel, so that no fraction of it is left above the window.
    if (bringIntoView) scrollTo(0, Math.floor(section.getBoundingClientRect().top + scrollY));
    else if (column.scrollHeight > column.clientHeight) column.scrollTop = section.offsetTop - column.offsetTop;
    this.parts.choices.querySelector("button")?.focus({ preventScroll: true });
  }

  // In a column that scrolls on its own, the pane comes into it: the
  // verdict is read where the answer was given.
  reveal() {
    const { section } = this.parts;
    const column = section.parentElement;
    if (column.scrollHeight > column.clientHeight) column.scrollTop = section.offsetTop - column.offsetTop;
  }

  #choose(button) {
    const { question } = this;
    if (question === null) return;
    const value = button.dataset.choice;
    if (question.kind === "hand-out") {
      this.handlers.answer([Number(value)]);
      return;
    }
    if (question.kind === "action") {
      this.handlers.answer([/^-?\d+$/.test(value) ? Number(value) : value]);
      return;
    }
    // "nothing" is one choice among the others: choosing it clears the
    // records chosen, and choosing a record clears it.
    const key = value === "nothing" ? "nothing" : Number(value);
    if (this.chosen.has(key)) this.chosen.delete(key);
    else if (key === "nothing") this.chosen = new Set(["nothing"]);
    else {
      this.chosen.delete("nothing");
      this.chosen.add(key);
    }
    for (const b of this.parts.choices.querySelectorAll("button")) {
      const k = b.dataset.choice === "nothing" ? "nothing" : Number(b.dataset.choice);
      b.setAttribute("aria-pressed", String(this.chosen.has(k)));
    }
    this.parts.verdict.textContent = "";
  }

  #check() {
    if (this.question === null) return;
    if (this.chosen.size === 0) {
      this.parts.verdict.textContent = "Choose the records it frees, or nothing, then Check.";
      return;
    }
    this.handlers.answer(this.chosen.has("nothing") ? [] : [...this.chosen]);
  }
}
