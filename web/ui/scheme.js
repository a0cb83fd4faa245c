// The page's colours: the system's, or light or dark whatever the system
// says, for a projector or a bright room. The style sheet holds the two
// palettes; this only says which one the page is in.

import { SCHEMES } from "../model/link.js";

// Puts the page in scheme `name` ("system", "light" or "dark"; anything
// else is the system's): the root's data-scheme, which the style sheet
// reads, and the color-scheme that form controls and scroll bars follow.
export function applyScheme(name) {
  const scheme = SCHEMES.includes(name) ? name : "system";
  const root = document.documentElement;
  if (scheme === "system") delete root.dataset.scheme;
  else root.dataset.scheme = scheme;
  const meta = document.querySelector('meta[name="color-scheme"]');
  if (meta) meta.content = scheme === "system" ? "light dark" : scheme;
  return scheme;
}
