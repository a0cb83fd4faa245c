// The code pane: the program's own source of the function running at an
// action, the action's line marked, and above it the calls that led there,
// each with the line that made the call. The source is the engine's own,
// embedded when the page is built.

import { callPath } from "../model/action_narration.js";
import { el } from "./dom.js";
import { codeOf } from "../model/code.js";

// Comments, and the lines that tell the page what the program does, stand
// back from the algorithm's own lines.
const kindOf = (text) =>
  /^\s*\/\//.test(text) ? " comment" : /^\s*POOL_(ACTION|ACTION_IF|ACTION_DONE|FRAME)\(/.test(text) ? " telling" : "";

const $ = (id) => document.getElementById(id);

export class CodePane {
  constructor() {
    this.section = $("code-pane");
    this.parts = { path: $("code-path"), calls: $("code-calls"), listing: $("code-listing") };
    this.source = null; // as engine_source.js holds it, once unpacked
    this.shown = null; // "file:first" of the function listed
    this.current = null;
  }

  // Stepping by action, shows where the action shown happened, or, at a
  // step, how to get there.
  show(state, seen) {
    this.section.hidden = state.detail !== "action";
    if (state.detail !== "action") return;
    const { parts } = this;
    const action = seen.shown.action;
    this.source = state.source;
    if (action !== null && this.source === null) {
      parts.path.textContent = "The source is being unpacked…";
      return;
    }
    if (action === null) {
      // In Do it the line would tell the step to do: it shows once done.
      parts.path.textContent =
        state.mode === "do"
          ? "At a step: the line of each step you do shows here once it is done."
          : "At a step, between actions: → shows the next action and the line that does it.";
      parts.calls.replaceChildren();
      parts.listing.replaceChildren();
      // An empty listing would only push the drawing down.
      parts.listing.hidden = true;
      parts.listing.setAttribute("aria-label", "Source");
      this.shown = null;
      this.current = null;
      return;
    }
    parts.listing.hidden = false;
    const frames = codeOf(this.source, action);
    const inner = frames[frames.length - 1];
    parts.path.textContent = callPath(action);
    parts.calls.replaceChildren(
      ...frames
        .slice(0, -1)
        .map((f) =>
          el(
            "li",
            {},
            el("span", { class: "call-where" }, `${f.name}, ${f.file} line ${f.line}: `),
            el("code", {}, this.#line(f.file, f.line).trim()),
          ),
        ),
    );
    const key = `${inner.file}:${inner.first}`;
    if (this.shown !== key) {
      const { lines } = this.source[inner.file];
      const rows = [];
      for (let n = inner.first; n <= inner.last; n++) {
        rows.push(
          el(
            "div",
            { class: `code-line${kindOf(lines[n - 1])}`, "data-line": n },
            el("span", { class: "line-number", "aria-hidden": "true" }, `${n}`),
            el("code", {}, lines[n - 1] === "" ? " " : lines[n - 1]),
          ),
        );
      }
      parts.listing.replaceChildren(...rows);
      parts.listing.setAttribute("aria-label", `Source of ${inner.name}, ${inner.file}`);
      this.shown = key;
      this.current = null;
    }
    this.current?.classList.remove("current");
    this.current?.removeAttribute("aria-current");
    this.current = parts.listing.querySelector(`[data-line="${inner.line}"]`);
    if (this.current) {
      this.current.classList.add("current");
      this.current.setAttribute("aria-current", "true");
      this.#reveal(this.current);
    }
  }

  #line(file, n) {
    return this.source[file]?.lines[n - 1] ?? "";
  }

  // Scrolls the listing, never the page, so that the line is in view.
  #reveal(row) {
    const box = this.parts.listing;
    const top = row.offsetTop;
    if (top < box.scrollTop || top + row.offsetHeight > box.scrollTop + box.clientHeight) {
      box.scrollTop = Math.max(0, top - box.clientHeight / 3);
    }
  }
}
