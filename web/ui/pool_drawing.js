// The picture of a step, drawn: a fresh SVG and a fresh table each time,
// from the plain data that model/pool_picture.js lays out. Text goes in as text only.

import { NIL } from "../engine/engine.js";
import { el, SVG } from "./dom.js";
import { cursorName, recordName } from "../model/names.js";
import { STATE_WORDS, badgeOf, markWord } from "../model/pool_picture.js";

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
      "marker",
      { id: "written-arrowhead", ...ARROWHEAD },
      s("path", { d: "M0,0 L10,5 L0,10 z", class: "written-arrowhead" }),
    ),
    s(
      "pattern",
      { id: "hatch", width: 8, height: 8, patternUnits: "userSpaceOnUse", patternTransform: "rotate(45)" },
      s("rect", { width: 8, height: 8, class: "hatch-ground" }),
      s("line", { x1: 0, y1: 0, x2: 0, y2: 8, class: "hatch-line" }),
    ),
  );
}

// In Do it, what a record offers to pick: the record itself, and the link in
// its next field, each a button of its own, big enough for a finger.
function pickTargets(r, accepts) {
  const { x, y, width, height } = r.box;
  const link = accepts.includes("link");
  const split = link ? r.labels.find((l) => l.text.startsWith("next ")).x - 6 : x + width;
  const target = (from, to, pick, label) =>
    s("rect", {
      x: from,
      y,
      width: to - from,
      height,
      class: "pick",
      role: "button",
      tabindex: 0,
      "data-pick": pick,
      "aria-label": label,
    });
  return [
    accepts.includes("record") ? target(x, split, `record:${r.address}`, recordName(r.address)) : null,
    link ? target(split, x + width, `link:${r.address}`, `the link of ${recordName(r.address)}`) : null,
  ];
}

function record(r, accepts) {
  const { x, y, width, height } = r.box;
  const classes = [
    "record",
    r.state,
    r.changed && "changed",
    r.traced && "traced",
    r.freed && "freed",
    r.touched && "touched",
  ];
  return s(
    "g",
    { class: classes.filter(Boolean).join(" "), "data-address": r.address },
    s("rect", { x, y, width, height, rx: 5, class: "box" }),
    ...r.labels.map((l) =>
      s(
        "text",
        { x: l.x, y: l.y, "font-size": l.size, class: l.kind },
        l.text,
        l.tail ? s("tspan", { class: "badge" }, l.tail) : null,
      ),
    ),
    ...(accepts === null ? [] : pickTargets(r, accepts)),
  );
}

// A labelled pointer left of the boxes, at height y; "moved" under its
// label when it changed at this step.
function pointer(label, y, className, changed, p) {
  return s(
    "g",
    { class: `pointer ${className}${changed ? " changed" : ""}` },
    s("text", { x: 4, y: y + 5, "font-size": p.size, class: "pointer-label" }, label),
    changed ? s("text", { x: 4, y: y + p.below, "font-size": p.badge, class: "badge" }, "moved") : null,
    s("line", { x1: p.line, y1: y, x2: p.tip, y2: y, "marker-end": "url(#arrowhead)", class: "pointer-line" }),
  );
}

const ARROWHEADS = { list: "url(#arrowhead)", stale: "url(#stale-arrowhead)", written: "url(#written-arrowhead)" };

// The drawing of one step's layout, with its title for screen readers. In
// Do it, `accepts` (do_steps.js) says what may be picked on it.
export function drawPool(picture, accepts = null) {
  const p = picture.pointer;
  const children = [s("title", { id: "pool-title" }, picture.title), defs()];
  for (const l of picture.links) {
    children.push(
      s("path", {
        d: l.path,
        class: ["link", l.kind, l.changed && "changed", l.traced && "traced"].filter(Boolean).join(" "),
        "data-from": l.from,
        "data-to": l.to,
        "marker-end": ARROWHEADS[l.kind],
      }),
    );
  }
  children.push(...picture.records.map((r) => record(r, accepts)));
  children.push(
    picture.head.y === null
      ? s("text", { x: 4, y: p.empty, "font-size": p.size, class: "pointer-label head" }, "head: −1 (empty list)")
      : pointer("head", picture.head.y + p.head, "head", picture.head.changed, p),
  );
  if (picture.cursor.past) {
    const y = picture.cursor.y + 14;
    const words = p.narrow
      ? ["past the last record:", "the next allocation collects"]
      : ["past the last record: the next allocation collects"];
    children.push(
      pointer("cursor", y, "cursor", picture.cursor.changed, p),
      s(
        "text",
        { x: p.tip + 8, y: y + 5, "font-size": p.badge, class: "past-end" },
        ...words.map((w, n) => s("tspan", { x: p.tip + 8, dy: n === 0 ? 0 : p.badge + 3 }, w)),
      ),
    );
  } else {
    children.push(pointer("cursor", picture.cursor.y + p.cursor, "cursor", picture.cursor.changed, p));
  }
  if (accepts?.includes("head")) {
    const y = picture.head.y === null ? p.empty - 4 : picture.head.y + p.head;
    children.push(
      s("rect", {
        x: 0,
        y: y - 22,
        width: p.tip - 4,
        height: 44,
        class: "pick",
        role: "button",
        tabindex: 0,
        "data-pick": "head",
        "aria-label": "the head",
      }),
    );
  }
  const { width, height } = picture.size;
  return s(
    "svg",
    {
      viewBox: `0 0 ${width} ${height}`,
      width,
      height,
      // With picks on it, a group of buttons rather than one picture.
      role: accepts === null ? "img" : "group",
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
  const columns = el(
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
  const head = picture.head.address;
  const caption = el(
    "caption",
    {},
    `Head: ${head === NIL ? "-1, the empty list" : recordName(head)}; cursor ${cursorName(picture.cursor.slot)}.`,
  );
  return el("table", { class: "pool-table" }, caption, columns, el("tbody", {}, ...rows));
}
