// The results pane: a learner's results replayed read only, the score, and
// each answer at its place in turn, with what the learner said and what it
// was.

import { scoreText } from "../model/results.js";
import { el } from "./dom.js";

const $ = (id) => document.getElementById(id);

const SAID = { predict: "said", do: "did" };

// One answer in words.
export function answerLine(a) {
  const said = a.guess ?? a.done;
  const what = said === null || said === undefined ? "was shown the answer" : `${SAID[a.kind]} ${said}`;
  const when = a.time === null ? "" : `, at ${a.time.slice(11, 16)}`;
  return `Step ${a.step}, ${a.label}: the learner ${what}; it was ${a.answer} (${a.verdict}${when}).`;
}

export class ResultsPane {
  // `on`: showAnswer(i), close().
  constructor(on) {
    this.pane = $("results-pane");
    this.summary = $("results-summary");
    this.answer = $("results-answer");
    this.list = $("results-list");
    this.back = $("answer-back");
    this.next = $("answer-next");
    this.listed = null;
    this.back.addEventListener("click", () => on.showAnswer(this.index - 1));
    this.next.addEventListener("click", () => on.showAnswer(this.index + 1));
    $("close-results").addEventListener("click", () => {
      on.close();
      $("timeline").focus();
    });
    this.list.addEventListener("click", (event) => {
      const button = event.target.closest("button[data-answer]");
      if (button) on.showAnswer(Number(button.dataset.answer));
    });
  }

  show(state) {
    const open = state.results;
    this.pane.hidden = open === null;
    if (open === null) return;
    const { results, index } = open;
    const { answers } = results;
    this.index = index;
    const title = results.title ? `“${results.title}”, ` : "";
    const saved = typeof results.saved === "string" ? `saved ${results.saved.slice(0, 10)}` : "not dated";
    this.summary.textContent = `${title}${saved}: ${scoreText(results.score)}.`;
    this.answer.textContent = answers.length === 0 ? "No answer." : answerLine(answers[index]);
    this.back.disabled = index <= 0;
    this.next.disabled = index >= answers.length - 1;
    if (this.listed === results) return;
    this.listed = results;
    this.list.replaceChildren(
      ...answers.map((a, i) =>
        el("li", {}, el("button", { type: "button", class: "link-button", "data-answer": i }, answerLine(a))),
      ),
    );
  }
}
