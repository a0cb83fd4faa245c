// The bar at the top: the Examples and Help menus, which close as menus do,
// and the Colours menu. The page's colours follow `state.scheme`.

import { EXAMPLES } from "../model/examples.js";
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
    $("examples").replaceChildren(
      ...EXAMPLES.map((example) => el("li", {}, el("a", { href: formatFragment(example.input, 0) }, example.title))),
    );
  }

  show(state) {
    if (state.scheme === this.applied) return;
    this.applied = state.scheme;
    applyScheme(state.scheme);
    this.scheme.value = state.scheme;
  }
}
