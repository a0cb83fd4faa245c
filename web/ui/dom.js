// The one way the page makes an element, HTML or SVG: text goes in as text
// nodes, never as markup.

export const SVG = "http://www.w3.org/2000/svg";

// One element: its attributes, then children, strings becoming text nodes.
export function el(name, attributes = {}, ...children) {
  const node = name.startsWith("svg:") ? document.createElementNS(SVG, name.slice(4)) : document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    if (value !== null && value !== undefined && value !== false) node.setAttribute(key, String(value));
  }
  node.append(...children.filter((c) => c !== null && c !== undefined));
  return node;
}
