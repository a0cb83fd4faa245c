// The bar at the top: the Lessons (the guided tour), Teach and Help menus,
// which close as menus do, and the Colours menu. The page's colours follow
// `state.scheme`.

import { TOUR } from "../model/tour.js";
import { formatFragment } from "../model/link.js";
import { el } from "./dom.js";
import { closeMenusOutside } from "./menus.js";
import { applyScheme } from "./scheme.js";

const $ = (id) => document.getElementById(id);

export class BarPane {
  // `on`: setScheme(name).
  constructor(on) {
    this.scheme = $("scheme");
    this.applied = null;
    this.scheme.addEventListener("change", () => on.setScheme(this.scheme.value));
    closeMenusOutside(document);
    // Each lesson of the tour is a link, to share as any lesson is.
    $("examples").replaceChildren(
      ...TOUR.map((lesson) =>
        el("li", {}, el("a", { href: formatFragment(lesson.input, null, { lesson, stop: 0 }) }, lesson.title)),
      ),
    );
  }

  show(state) {
    if (state.scheme === this.applied) return;
    this.applied = state.scheme;
    applyScheme(state.scheme);
    this.scheme.value = state.scheme;
  }
}
