// Files the page gives and takes: a download made in the page, with nothing
// sent anywhere.

import { el } from "./dom.js";

// Offers `data` as a file named `name` to save.
export function save(name, data, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = el("a", { href: url, download: name, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
