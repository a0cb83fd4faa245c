// The chain view, drawn: a fresh SVG from what chain.js lays out. Text goes
// in as text only.

import { CHAIN_NODE } from "../model/chain_picture.js";
import { el } from "./dom.js";

const s = (name, attributes, ...children) => el(`svg:${name}`, attributes, ...children);

function node(n, apart) {
  const { width, height } = CHAIN_NODE;
  const name = `record ${n.address / 3} (at ${n.address})`;
  return s(
    "g",
    {
      class: apart ? "chain-node apart" : "chain-node",
      "data-address": n.address,
      tabindex: 0,
      role: "img",
      "aria-label": `${name}, key ${n.key}, next ${n.next}`,
    },
    s("rect", { x: n.x, y: n.y, width, height, rx: 5, class: "box" }),
    s("text", { x: n.x + 8, y: n.y + 17, class: "chain-key" }, `key ${n.key}`),
    s("text", { x: n.x + 8, y: n.y + 34, class: "chain-name" }, `${n.address / 3} (at ${n.address})`),
    apart ? s("text", { x: n.x, y: n.y + height + 14, class: "chain-stale" }, `next → ${n.next}`) : null,
  );
}

export function drawChain(picture) {
  const children = [
    s("title", { id: "chain-title" }, picture.title),
    s(
      "defs",
      {},
      s(
        "marker",
        {
          id: "chain-arrowhead",
          viewBox: "0 0 10 10",
          refX: 9,
          refY: 5,
          markerWidth: 10,
          markerHeight: 10,
          markerUnits: "userSpaceOnUse",
          orient: "auto-start-reverse",
        },
        s("path", { d: "M0,0 L10,5 L0,10 z", class: "arrowhead" }),
      ),
    ),
  ];
  for (const chain of picture.chains) {
    children.push(s("text", { x: 4, y: chain.y + 26, class: "chain-label" }, chain.label));
    for (const l of chain.links) {
      children.push(
        s("path", {
          d: l.path,
          class: "chain-link",
          "data-from": l.from,
          "data-to": l.to,
          "marker-end": "url(#chain-arrowhead)",
        }),
      );
    }
    children.push(...chain.nodes.map((n) => node(n, false)));
    children.push(s("text", { x: chain.end.x + 4, y: chain.end.y + 26, class: "chain-end" }, chain.end.text));
  }
  if (picture.apart !== null) {
    children.push(s("text", { x: 4, y: picture.apart.y - 6, class: "chain-label" }, picture.apart.label));
    children.push(...picture.apart.nodes.map((n) => node(n, true)));
  }
  return s(
    "svg",
    {
      viewBox: `0 0 ${picture.width} ${picture.height}`,
      role: "group",
      "aria-labelledby": "chain-title",
      class: "chain",
      xmlns: "http://www.w3.org/2000/svg",
    },
    ...children,
  );
}
