// The list as a textbook draws it, as plain data: the head, then each record
// of the chain in order with its key, ending in −1; the records in use that
// no chain reaches drawn apart, each with where its stale link points. In a
// sort, the runs being merged are chains of their own. Pure: no DOM here.

import { mergeTake } from "./action_narration.js";
import { MM_IN_USE, NIL } from "../engine/engine.js";
import { linkName } from "./names.js";

const NODE = { width: 96, height: 42, gap: 30 };
const LABEL = 64; // the column of the chains' names: "merged" in bold, and a gap
const ROW = 70;
const TOP = 12;
const slotOf = (address) => address / 3;

// The addresses of the chain from `head`, stopping after `last` where it is
// given (the end of a merged run so far) and at a repeat, which a list never
// has but a chain read in the middle of a sort might seem to.
export function chainFrom(step, head, last = NIL) {
  const chain = [];
  const seen = new Set();
  for (let a = head; a !== NIL && !seen.has(a); a = step.records[slotOf(a)].next) {
    seen.add(a);
    chain.push(a);
    if (a === last) break;
  }
  return chain;
}

// The chains to draw at `step` and the records drawn apart.
//   chains: [{ label, head, last? }]; by default the list from the head.
//   perRow: records in one row before the chain wraps to the next.
// Returns { width, height, chains: [{ label, y, nodes, links, end }],
// apart: { label, y, nodes } | null, title }, where a node is { address,
// key, x, y, next, nextName } and a link { from, to, path }.
export function chainLayout(step, { chains = null, perRow = 4, apartLabel = "Not reached" } = {}) {
  const wanted = chains ?? [{ label: "head", head: step.head }];
  let y = TOP;
  const drawn = new Set();
  const laid = wanted.map(({ label, head, last = NIL }) => {
    const addresses = chainFrom(step, head, last);
    for (const a of addresses) drawn.add(a);
    const group = layRow(step, addresses, y, perRow, true);
    const result = { label, y, ...group };
    y += group.rows * ROW;
    return result;
  });
  const rest = step.records.filter((r) => r.mark === MM_IN_USE && !drawn.has(r.address)).map((r) => r.address);
  let apart = null;
  if (rest.length > 0) {
    const group = layRow(step, rest, y + 18, perRow, false);
    apart = { label: apartLabel, y: y + 18, nodes: group.nodes };
    y += 18 + group.rows * ROW;
  }
  const width = LABEL + perRow * (NODE.width + NODE.gap) + 24;
  return { width, height: y + 4, chains: laid, apart, title: titleOf(laid, apart) };
}

// Lays `addresses` out in rows of `perRow`, linked one to the next where
// `linked`, with the end of the chain (−1) after the last.
function layRow(step, addresses, top, perRow, linked) {
  const place = (n) => ({
    x: LABEL + (n % perRow) * (NODE.width + NODE.gap),
    y: top + Math.floor(n / perRow) * ROW,
  });
  const nodes = addresses.map((address, n) => {
    const r = step.records[slotOf(address)];
    return { address, key: r.key, next: r.next, nextName: linkName(r.next), ...place(n) };
  });
  const links = [];
  if (linked) {
    for (let n = 1; n <= nodes.length; n++) {
      const from = nodes[n - 1] ?? null;
      const to = n < nodes.length ? nodes[n] : place(n);
      if (from !== null)
        links.push({ from: from.address, to: n < nodes.length ? to.address : NIL, path: arrow(from, to) });
    }
  }
  const slots = Math.max(1, linked ? nodes.length + 1 : nodes.length);
  // A chain ends in −1; a merged run so far ends where the merge is, its
  // last link not written yet.
  const last = nodes[nodes.length - 1];
  const end = linked ? { ...place(nodes.length), text: last === undefined || last.next === NIL ? "−1" : "…" } : null;
  return { nodes, links, end, rows: Math.ceil(slots / perRow) };
}

// From the right edge of one box to the left edge of the next; where the
// chain wraps, down and back to the start of the next row.
function arrow(from, to) {
  const y1 = from.y + NODE.height / 2;
  const x1 = from.x + NODE.width;
  if (to.y === from.y) return `M${x1},${y1} L${to.x - 3},${y1}`;
  const mid = from.y + NODE.height + (ROW - NODE.height) / 2;
  const y2 = to.y + NODE.height / 2;
  return `M${x1},${y1} L${x1 + 12},${y1} L${x1 + 12},${mid} L${to.x - 16},${mid} L${to.x - 16},${y2} L${to.x - 3},${y2}`;
}

function titleOf(chains, apart) {
  const chainText = (c) =>
    `${c.label}: ${c.nodes.length === 0 ? "−1, empty" : [...c.nodes.map((n) => `key ${n.key} in ${n.address / 3} (at ${n.address})`), "−1"].join(" → ")}.`;
  const apartText =
    apart === null
      ? ""
      : ` ${apart.label}: ${apart.nodes.map((n) => `key ${n.key} in ${n.address / 3} (at ${n.address}), next ${n.next}`).join("; ")}.`;
  return `${chains.map(chainText).join(" ")}${apartText}`;
}

export const CHAIN_NODE = NODE;

// The chains a sort's action shows: the two runs a split leaves, or the
// merged run so far and what is left of the two being merged; null for any
// other action, whose chain is the list's.
export function chainsOf(action) {
  if (action.kind === "sortSplits") {
    return [
      { label: "run a", head: action.runs[0] },
      { label: "run b", head: action.runs[1] },
    ];
  }
  if (!["mergeTakesFirst", "mergeTakes", "mergeAppendsRest"].includes(action.kind)) return null;
  const tail = action.kind === "mergeTakes" ? mergeTake(action, action).taken : action.record;
  const merged = {
    label: "merged",
    head: action.merged === undefined || action.merged === NIL ? action.record : action.merged,
    last: action.kind === "mergeAppendsRest" ? NIL : tail,
  };
  // Once the rest is appended, what was left of the runs is in the merged
  // one.
  if (action.kind === "mergeAppendsRest") return [merged];
  return [merged, { label: "run a", head: action.runs[0] }, { label: "run b", head: action.runs[1] }];
}
