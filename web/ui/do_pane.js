// The Do it pane beside the drawing: what the learner is to do at the place
// shown, the picks that are no record (−1, running off the end, the
// collection's own steps, not found), Show me, what the last pick was told,
// the score of the command and of the session with the list of steps done,
// what a wrong step does, and New exercise.

import { commandScore, scoreLine, scoreText } from "../model/score.js";
import { commandStep } from "../model/timeline.js";
import { pickNamed } from "../model/do_mode.js";
import { el } from "./dom.js";

const $ = (id) => document.getElementById(id);

export class DoPane {
  // `on`: pick(pick), show(), setFeedback(feedback), newExercise(kind),
  // moveTo(place).
  constructor(on) {
    this.section = $("do-pane");
    this.prompt = $("do-prompt");
    this.controls = [...$("do-controls").querySelectorAll("[data-pick]")];
    this.showMe = $("do-show");
    this.said = $("do-said");
    this.done = $("do-done");
    this.scoreText = $("score-text");
    this.list = $("score-list");
    this.feedback = $("feedback");
    this.kind = $("exercise-kind");
    this.exerciseRow = $("exercise-row");
    this.details = $("score");
    this.listed = null; // the score the list was made for
    this.exercise = null; // the exercise the kind was shown for
    const drawing = $("drawing");
    // A control that has done its step is hidden: the focus goes on to the
    // drawing, where the next pick is.
    for (const button of this.controls) {
      button.addEventListener("click", () => {
        on.pick(pickNamed(button.dataset.pick));
        if (button.hidden) drawing.focus();
      });
    }
    // Show me that did the last step is off: the focus goes on to the drawing.
    this.showMe.addEventListener("click", () => {
      on.show();
      if (this.showMe.disabled) drawing.focus();
    });
    this.feedback.addEventListener("change", () => on.setFeedback(this.feedback.value));
    $("new-exercise").addEventListener("click", () => {
      this.details.open = false;
      on.newExercise(this.kind.value);
      drawing.focus();
    });
    // The score's list opens over the drawing: Escape closes it.
    this.details.addEventListener("keydown", (event) => {
      if (event.key !== "Escape" || !this.details.open) return;
      this.details.open = false;
      this.details.querySelector("summary").focus();
    });
    this.list.addEventListener("click", (event) => {
      const button = event.target.closest("button[data-step]");
      if (!button) return;
      on.moveTo({ at: Number(button.dataset.step), act: Number(button.dataset.act) - 1 || null });
      // The list closes, and the keys that move go on from the drawing.
      this.details.open = false;
      drawing.focus();
    });
  }

  show(state, seen) {
    this.section.hidden = state.mode !== "do";
    if (state.mode !== "do") return;
    const { doing } = seen;
    const accepts = doing?.step.accepts ?? [];
    const last = state.at >= state.session.view.count - 1;
    const finished = doing === null && (seen.exerciseDone || last);
    this.prompt.textContent =
      doing !== null
        ? doing.step.prompt
        : finished
          ? "Nothing is left to do: choose New exercise below, or type a command."
          : "Nothing to do here: → goes on to the next step to do.";
    // New exercise stands in plain view once nothing is left to do; until
    // then it waits under the score, so that a phone shows the step to do
    // and the drawing together.
    const home = finished ? this.section : this.details.querySelector(".tally-body");
    if (this.exerciseRow.parentElement !== home) {
      if (finished) this.section.insertBefore(this.exerciseRow, this.details);
      else home.append(this.exerciseRow);
    }
    for (const button of this.controls) {
      const pick = button.dataset.pick;
      button.hidden = !accepts.includes(pick.startsWith("control:") ? pick.slice(8) : pick);
    }
    this.showMe.disabled = doing === null;
    this.said.textContent = state.doSaid?.sentence ?? "";
    this.said.dataset.verdict = state.doSaid?.verdict ?? "";
    this.done.hidden = !seen.exerciseDone;
    this.feedback.value = state.feedback;
    // The kind chosen stays chosen until another exercise opens.
    if (state.exercise !== this.exercise) {
      this.exercise = state.exercise;
      if (state.exercise !== null) this.kind.value = state.exercise.kind;
    }
    this.#score(state);
  }

  // "This command: 3 of 4 steps right, 0 fixed, 1 shown; in all: …" (an
  // exercise is one command to do, so its score is the one), and the list
  // of the steps done, each a way back to its place.
  #score(state) {
    const { score, session, at } = state;
    const { entries } = session.view;
    const from = at === 0 ? 0 : commandStep(entries, at, -1);
    const part = commandScore(score, [from, commandStep(entries, at, +1)]);
    this.scoreText.textContent =
      state.exercise !== null
        ? `This exercise: ${scoreText(score)}.`
        : `This command: ${scoreText(part)}; in all: ${scoreText(score)}.`;
    if (this.listed === score) return;
    this.listed = score;
    const items = [...score.values()].map((entry) =>
      el(
        "li",
        {},
        el(
          "button",
          { type: "button", class: "link-button", "data-step": entry.step, "data-act": entry.act },
          scoreLine(entry),
        ),
      ),
    );
    this.list.replaceChildren(...(items.length > 0 ? items : [el("li", { class: "none" }, "No step done yet.")]));
  }
}
