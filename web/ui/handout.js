// A lesson on paper: printed while a lesson is open, the page gives a
// handout, its title and each stop with its label, its caption and the
// drawing of its place, made just before printing, whichever way it starts.

import { stopLabel } from "../model/lesson.js";
import { el } from "./dom.js";
import { drawPool } from "./pool_drawing.js";

// `lessonNow()` gives the lesson open, or null; `pictureAt(place)` the
// drawing's plain data at a place; `asks(stop)` what a stop asks, in words,
// or null.
export function watchHandout(lessonNow, pictureAt, asks) {
  const handout = document.getElementById("handout");
  const fill = () => {
    const lesson = lessonNow();
    document.body.classList.toggle("printing-lesson", lesson !== null);
    handout.hidden = lesson === null;
    if (lesson === null) return;
    const count = lesson.stops.length;
    const stops = lesson.stops.map((stop, i) => {
      const asked = asks(stop);
      return el(
        "section",
        { class: "handout-stop" },
        el("h3", {}, stopLabel(i, count)),
        el("p", { class: "stop-caption" }, stop.caption),
        asked === null ? null : el("p", { class: "handout-asks" }, asked),
        el("figure", { class: "drawing" }, drawPool(pictureAt({ at: stop.step, act: stop.action }))),
      );
    });
    handout.replaceChildren(el("h2", {}, lesson.title || "Untitled lesson"), ...stops);
  };
  addEventListener("beforeprint", fill);
  matchMedia("print").addEventListener("change", (event) => event.matches && fill());
}
