// A drawing as a standalone SVG file: the page's styles for it copied in,
// with the colours of the scheme in use written out, so that any image
// viewer shows it as the page does.

// The style rules that draw the pool, with every var(--name) resolved.
function drawingStyles() {
  const root = getComputedStyle(document.documentElement);
  const rules = [];
  for (const sheet of [...document.styleSheets, ...document.adoptedStyleSheets]) {
    for (const rule of sheet.cssRules) {
      if (rule.selectorText?.startsWith(".pool")) rules.push(rule.cssText);
    }
  }
  return rules.join("\n").replace(/var\((--[\w-]+)\)/g, (_, name) => root.getPropertyValue(name).trim());
}

// The SVG text of `svg`, on the page's background.
export function standaloneSvg(svg) {
  const copy = svg.cloneNode(true);
  const ground = getComputedStyle(document.documentElement).getPropertyValue("--ground").trim();
  const style = document.createElementNS(svg.namespaceURI, "style");
  style.textContent = drawingStyles();
  const background = document.createElementNS(svg.namespaceURI, "rect");
  for (const [name, value] of Object.entries({ width: "100%", height: "100%", fill: ground })) {
    background.setAttribute(name, value);
  }
  copy.removeAttribute("aria-labelledby");
  // A size of its own, which the page's layout gave it before.
  const [, , width, height] = svg.getAttribute("viewBox").split(" ");
  copy.setAttribute("width", width);
  copy.setAttribute("height", height);
  copy.prepend(style, background);
  // The title stays first, where viewers look for it.
  copy.prepend(copy.querySelector("title"));
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(copy)}\n`;
}
