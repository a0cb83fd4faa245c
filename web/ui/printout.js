// The printed page's console, filled just before the page is printed: the
// text comes from model/printout.js.

import { lastLines, PRINTED_LINES } from "../model/printout.js";

// Fills `target` with the console's text as `textNow()` gives it just
// before the page is printed, whichever way printing starts.
export function watchPrint(target, textNow) {
  const fill = () => {
    target.textContent = lastLines(textNow(), PRINTED_LINES);
  };
  window.addEventListener("beforeprint", fill);
  matchMedia("print").addEventListener("change", (event) => {
    if (event.matches) fill();
  });
}
