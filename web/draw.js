// The picture of a step, drawn: a fresh SVG and a fresh table each time,
// from the plain data that picture.js lays out. Text goes in as text only.

import { MM_IN_USE } from "./engine.js";
import { BOX, HEIGHT, STATE_WORDS, WIDTH, badgeOf } from "./picture.js";

const SVG = "http://www.w3.org/2000/svg";

// One element: its attributes, then children, strings becoming text nodes.
export function el(name, attributes = {}, ...children) {
  const node = name.startsWith("svg:") ? document.createElementNS(SVG, name.slice(4)) : document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    if (value !== null && value !== undefined && value !== false) node.setAttribute(key, String(value));
  }
  node.append(...children.filter((c) => c !== null && c !== undefined));
  return node;
}

const s = (name, attributes, ...children) => el(`svg:${name}`, attributes, ...children);

// Arrowheads of one size, however thick the line.
const ARROWHEAD = {
  viewBox: "0 0 10 10",
  refX: 9,
  refY: 5,
  markerWidth: 11,
  markerHeight: 11,
  markerUnits: "userSpaceOnUse",
  orient: "auto-start-reverse",
};

function defs() {
  return s(
    "defs",
    {},
    s("marker", { id: "arrowhead", ...ARROWHEAD }, s("path", { d: "M0,0 L10,5 L0,10 z", class: "arrowhead" })),
    s(
      "marker",
      { id: "stale-arrowhead", ...ARROWHEAD },
      s("path", { d: "M0,0 L10,5 L0,10 z", class: "stale-arrowhead" }),
    ),
    s(
      "pattern",
      { id: "hatch", width: 8, height: 8, patternUnits: "userSpaceOnUse", patternTransform: "rotate(45)" },
      s("rect", { width: 8, height: 8, class: "hatch-ground" }),
      s("line", { x1: 0, y1: 0, x2: 0, y2: 8, class: "hatch-line" }),
    ),
  );
}

// A record's mark as the pool report writes it.
const markWord = (r) => (r.mark === MM_IN_USE ? "InUse" : "Free");

function record(r) {
  const x = BOX.x;
  const { width, height } = BOX;
  const badge = badgeOf(r);
  const classes = ["record", r.state, r.changed && "changed", r.traced && "traced", r.freed && "freed"];
  return s(
    "g",
    { class: classes.filter(Boolean).join(" "), "data-address": r.address },
    s("rect", { x, y: r.y, width, height, rx: 5, class: "box" }),
    s("text", { x: x + 8, y: r.y + 26, class: "address" }, `${r.address}`),
    s("text", { x: x + 44, y: r.y + 16, class: `${r.key} `.length > 8 ? "field long" : "field" }, `key ${r.key}`),
    s("text", { x: x + 160, y: r.y + 16, class: "field" }, `next ${r.next}`),
    s(
      "text",
      { x: x + 44, y: r.y + 33, class: "state" },
      `${markWord(r)} · ${STATE_WORDS[r.state]}`,
      badge && s("tspan", { class: "badge" }, ` · ${badge}`),
    ),
  );
}

// A labelled pointer left of the boxes, at height y; "moved" under its
// label when it changed at this step.
function pointer(label, y, className, changed) {
  const tip = BOX.x - 4;
  return s(
    "g",
    { class: `pointer ${className}${changed ? " changed" : ""}` },
    s("text", { x: 4, y: y + 5, class: "pointer-label" }, label),
    changed ? s("text", { x: 4, y: y + 18, class: "badge" }, "moved") : null,
    s("line", { x1: 62, y1: y, x2: tip, y2: y, "marker-end": "url(#arrowhead)", class: "pointer-line" }),
  );
}

// The drawing of one step's layout, with its title for screen readers.
export function drawPool(picture) {
  const children = [s("title", { id: "pool-title" }, picture.title), defs()];
  for (const l of picture.links) {
    children.push(
      s("path", {
        d: l.path,
        class: ["link", l.kind, l.changed && "changed", l.traced && "traced"].filter(Boolean).join(" "),
        "data-from": l.from,
        "data-to": l.to,
        "marker-end": l.kind === "list" ? "url(#arrowhead)" : "url(#stale-arrowhead)",
      }),
    );
  }
  children.push(...picture.records.map(record));
  children.push(
    picture.head.y === null
      ? s("text", { x: 4, y: 18, class: "pointer-label head" }, "head: −1 (empty list)")
      : pointer("head", picture.head.y + 12, "head", picture.head.changed),
  );
  if (picture.cursor.past) {
    const y = picture.cursor.y + 14;
    children.push(
      pointer("cursor", y, "cursor", picture.cursor.changed),
      s("text", { x: BOX.x + 4, y: y + 5, class: "past-end" }, "past the last record: the next allocation collects"),
    );
  } else {
    children.push(pointer("cursor", picture.cursor.y + 28, "cursor", picture.cursor.changed));
  }
  return s(
    "svg",
    {
      viewBox: `0 0 ${WIDTH} ${HEIGHT}`,
      role: "img",
      "aria-labelledby": "pool-title",
      class: "pool",
      xmlns: SVG,
    },
    ...children,
  );
}

// The same step as a table with the pool report's columns, and the state
// and the pointers the drawing shows.
export function drawTable(picture) {
  const head = el(
    "thead",
    {},
    el(
      "tr",
      {},
      ...["Memory", "Record", "Key", "Next", "MM", "State", "Pointers", "At this step"].map((h) =>
        el("th", { scope: "col" }, h),
      ),
    ),
  );
  const rows = picture.records.map((r) => {
    const pointers = [];
    if (picture.head.address === r.address) pointers.push(picture.head.changed ? "head (moved)" : "head");
    if (!picture.cursor.past && picture.cursor.slot === r.slot) {
      pointers.push(picture.cursor.changed ? "cursor (moved)" : "cursor");
    }
    const badge = badgeOf(r);
    return el(
      "tr",
      { class: [r.state, badge && "marked"].filter(Boolean).join(" "), "data-address": r.address },
      el("th", { scope: "row" }, `${r.address}`),
      el("td", {}, `${r.slot}`),
      el("td", {}, `${r.key}`),
      el("td", {}, `${r.next}`),
      el("td", {}, markWord(r)),
      el("td", {}, STATE_WORDS[r.state]),
      el("td", {}, pointers.join(", ")),
      el("td", {}, badge),
    );
  });
  const caption = el(
    "caption",
    {},
    `Head ${picture.head.address}; cursor ${picture.cursor.past ? "past the last record" : `at record ${picture.cursor.slot * 3}`}.`,
  );
  return el("table", { class: "pool-table" }, caption, head, el("tbody", {}, ...rows));
}
