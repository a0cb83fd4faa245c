// The picture of a step: states, links and pointers, on short sessions run
// by the engine; the narrow layout's text against the page's own font; and
// the view that tells nothing of what the list reaches.

import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { test } from "node:test";

import { MM_IN_USE, instantiateEngine, stepAt } from "../engine/engine.js";
import { chainOf, layout, statesOf, usedSoFar } from "./pool_picture.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
// The picture at the last step of a session.
const pictureAfter = (session, options = {}) => {
  const { steps } = engine.run(session);
  const last = steps.count - 1;
  const step = stepAt(steps, last);
  return { step, picture: layout(step, usedSoFar(steps)[last], {}, options) };
};
const linksOf = (picture) => picture.links.map((l) => [l.kind, l.from, l.to]);

test("an empty pool: no links, no head, the cursor at the first record", () => {
  const { picture } = pictureAfter("");
  assert.deepEqual(linksOf(picture), []);
  assert.deepEqual(
    picture.records.map((r) => r.state),
    Array(10).fill("free"),
  );
  assert.equal(picture.head.y, null);
  assert.deepEqual([picture.cursor.slot, picture.cursor.past], [0, false]);
  assert.equal(
    picture.title,
    "Pool: head -1, the empty list, cursor at record 0 (at 0). On the list, from the head: no record. Garbage: no record. " +
      "Free: records 0 (at 0), 1 (at 3), 2 (at 6), 3 (at 9), 4 (at 12), 5 (at 15), 6 (at 18), 7 (at 21), 8 (at 24) and 9 (at 27).",
  );
});

test("a deletion leaves garbage holding a stale link; a collection frees it, link and all kept", () => {
  const deleted = pictureAfter("i 1 2 3 -1 d 2");
  assert.deepEqual(chainOf(deleted.step), [6, 0]);
  assert.deepEqual(statesOf(deleted.step).slice(0, 4), ["list", "garbage", "list", "free"]);
  assert.deepEqual(linksOf(deleted.picture), [
    ["list", 6, 0],
    ["stale", 3, 0],
  ]);
  assert.match(
    deleted.picture.title,
    /from the head: records 2 \(at 6\) and 0 \(at 0\)\. Garbage: record 1 \(at 3\)\. Free: records 3 \(at 9\),/,
  );

  const collected = pictureAfter("i 1 2 3 -1 d 2 g");
  assert.deepEqual(statesOf(collected.step).slice(0, 4), ["list", "free", "list", "free"]);
  // Record 3 is free now but still holds its link; never-used ones hold none.
  assert.deepEqual(linksOf(collected.picture), [
    ["list", 6, 0],
    ["stale", 3, 0],
  ]);
});

test("the cursor past the last record, and the head on the newest record", () => {
  const { picture } = pictureAfter(`i ${[...Array(10).keys()].join(" ")} -1`);
  assert.equal(picture.cursor.past, true);
  assert.equal(picture.head.address, 27);
  assert.equal(linksOf(picture).length, 9);
  assert.match(picture.title, /cursor past the last record/);
});

test("each box names its record by number, large, and by address, small, as the pool report pairs them", () => {
  for (const narrow of [false, true]) {
    const { picture } = pictureAfter("i 5 7 -1", { narrow });
    const texts = (r) => Object.fromEntries(r.labels.map((l) => [l.kind, l.text]));
    assert.deepEqual(
      picture.records.slice(0, 2).map((r) => [texts(r).number, texts(r).address]),
      [
        ["0", "at 0"],
        ["1", "at 3"],
      ],
    );
    const [number, address] = ["number", "address"].map((k) => picture.records[1].labels.find((l) => l.kind === k));
    assert.ok(number.size > address.size, "the number is the larger");
  }
});

// Advance widths of the page's font, read from the font file: its cmap
// (format 4) and hmtx tables.
function fontWidths(path) {
  const font = readFileSync(path);
  const tables = new Map();
  for (let i = 0; i < font.readUInt16BE(4); i++) {
    const at = 12 + 16 * i;
    tables.set(font.toString("latin1", at, at + 4), font.readUInt32BE(at + 8));
  }
  const unitsPerEm = font.readUInt16BE(tables.get("head") + 18);
  const metrics = font.readUInt16BE(tables.get("hhea") + 34);
  const cmap = tables.get("cmap");
  let format4 = null;
  for (let i = 0; i < font.readUInt16BE(cmap + 2); i++) {
    const at = cmap + 4 + 8 * i;
    const sub = cmap + font.readUInt32BE(at + 4);
    if (font.readUInt16BE(at) === 3 && font.readUInt16BE(at + 2) === 1 && font.readUInt16BE(sub) === 4) format4 = sub;
  }
  const segments = font.readUInt16BE(format4 + 6) / 2;
  const ends = format4 + 14;
  const starts = ends + 2 * segments + 2;
  const deltas = starts + 2 * segments;
  const offsets = deltas + 2 * segments;
  const glyph = (code) => {
    for (let s = 0; s < segments; s++) {
      if (code > font.readUInt16BE(ends + 2 * s)) continue;
      const start = font.readUInt16BE(starts + 2 * s);
      if (code < start) return 0;
      const delta = font.readInt16BE(deltas + 2 * s);
      const offset = font.readUInt16BE(offsets + 2 * s);
      if (offset === 0) return (code + delta) & 0xffff;
      const id = font.readUInt16BE(offsets + 2 * s + offset + 2 * (code - start));
      return id === 0 ? 0 : (id + delta) & 0xffff;
    }
    return 0;
  };
  const hmtx = tables.get("hmtx");
  const advance = (id) => font.readUInt16BE(hmtx + 4 * Math.min(id, metrics - 1));
  return (text, size) => {
    let units = 0;
    for (const c of text) {
      const id = glyph(c.codePointAt(0));
      assert.notEqual(id, 0, `the font has ${JSON.stringify(c)}`);
      units += advance(id);
    }
    return (units * size) / unitsPerEm;
  };
}

const FONTS = "/usr/share/fonts/truetype/dejavu";
const fontsThere = existsSync(`${FONTS}/DejaVuSans.ttf`) && existsSync(`${FONTS}/DejaVuSans-Bold.ttf`);

// Sessions whose steps hold the widest texts a box can: the largest key,
// every state with every mark of what stands out, the cursor past the end
// and a collection inside an insertion.
const WIDE_TEXT_SESSIONS = [
  "i 2147483647 1000000000 99999999 12345678 -1 p",
  "i 1 2 3 4 5 6 7 8 9 10 -1 d 5 d 1 i 11 12 -1 g s p",
  "i 3 1 3 2 -1 d 3 s g d 2 f",
];

test(
  "the narrow and compact layouts: no text under 12 px, every text inside its box, the whole inside a phone's width or a small frame's height",
  { skip: !fontsThere && "the font the page draws with (Debian package fonts-dejavu-core)" },
  () => {
    const regular = fontWidths(`${FONTS}/DejaVuSans.ttf`);
    const bold = fontWidths(`${FONTS}/DejaVuSans-Bold.ttf`);
    const BOLD = new Set(["number", "badge"]);
    const widthOf = (label) =>
      (BOLD.has(label.kind) ? bold : regular)(label.text, label.size) + (label.tail ? bold(label.tail, label.size) : 0);
    let checked = 0;
    for (const session of WIDE_TEXT_SESSIONS) {
      const { steps } = engine.run(session);
      const used = usedSoFar(steps);
      for (let i = 0; i < steps.count; i++) {
        const step = stepAt(steps, i);
        const previous = i > 0 ? stepAt(steps, i - 1) : null;
        const collectingNext = i + 1 < steps.count && stepAt(steps, i + 1).kind === "collection";
        // Every record freed as well, for the longest words a box can hold.
        const around = { previous, collectingNext, freed: step.records.map((r) => r.address) };
        for (const shape of ["narrow", "wide", "compact"]) {
          const narrow = shape === "narrow";
          for (const reveal of [true, false]) {
            const picture = layout(step, used[i], around, { narrow, compact: shape === "compact", reveal });
            const where = `${session}, step ${i}, ${shape}${reveal ? "" : ", spoiler-free"}`;
            const { width } = picture.size;
            if (narrow) assert.ok(width <= 344, `${where}: ${width} fits 360 px less the page's margins`);
            if (shape === "compact") {
              assert.ok(picture.size.height <= 420, `${where}: ${picture.size.height} fits a 480 px frame`);
            }
            for (const r of picture.records) {
              const { x, y, width: w, height: h } = r.box;
              assert.ok(x + w <= width, where);
              const right = [];
              for (const label of r.labels) {
                if (shape !== "wide") assert.ok(label.size >= 12, `${where}: "${label.text}" at ${label.size} px`);
                const end = label.x + widthOf(label);
                assert.ok(label.x > x && end <= x + w - 2, `${where}: "${label.text}${label.tail}" ends at ${end}`);
                assert.ok(label.y - label.size * 0.8 >= y && label.y + label.size * 0.25 <= y + h, where);
                right.push([label.y, label.x, end, label.text]);
                checked++;
              }
              // Texts on one line do not run into each other.
              right.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
              for (let n = 1; n < right.length; n++) {
                if (right[n][0] === right[n - 1][0]) {
                  assert.ok(
                    right[n - 1][2] + 4 <= right[n][1],
                    `${where}: "${right[n - 1][3]}" runs into "${right[n][3]}"`,
                  );
                }
              }
            }
            // A curve's controls at x = bulge take it three quarters of the way.
            for (const l of picture.links) {
              const [, start, bulge] = /^M(\d+),[\d.]+ C(\d+)/.exec(l.path).map(Number);
              assert.ok(start + 0.75 * (bulge - start) + 3 <= width, `${where}: the link from ${l.from}`);
            }
            // The pointers' words end before their lines start.
            const p = picture.pointer;
            assert.ok(4 + bold("cursor", p.size) + 2 <= p.line && p.line < p.tip, where);
            if (shape !== "wide") assert.ok(p.size >= 12 && p.badge >= 12, where);
            if (picture.cursor.past && narrow) {
              assert.ok(p.tip + 8 + regular("the next allocation collects", p.badge) <= width, where);
            }
            // Past the last record, the cursor's words end inside the drawing.
            if (picture.cursor.past) {
              const lines = narrow ? 2 : 1;
              const bottom = picture.cursor.y + 14 + 5 + (lines - 1) * (p.badge + 3) + 0.25 * p.badge;
              assert.ok(bottom <= picture.size.height, `${where}: the cursor's words end at ${bottom}`);
            }
          }
        }
      }
    }
    assert.ok(checked > 1000, `${checked} texts checked`);
  },
);

test("the spoiler-free view: the marks, keys, links, head and cursor, and nothing of what the list reaches", () => {
  // Before the collection of `g`, record 1 (at 3) is garbage and will be
  // freed, the others are on the list and will be kept.
  const session = "i 1 2 3 -1 d 2 g";
  const { steps } = engine.run(session);
  const used = usedSoFar(steps);
  let g = steps.count - 1;
  while (stepAt(steps, g).kind !== "collection") g--;
  const before = stepAt(steps, g - 1);
  const around = { previous: stepAt(steps, g - 2), collectingNext: true, freed: [3] };
  const revealed = layout(before, used[g - 1], around);
  const plain = layout(before, used[g - 1], around, { reveal: false });
  // What the page works out shows when revealed, to be sure it is hidden below.
  assert.deepEqual(
    revealed.records.slice(0, 3).map((r) => [r.state, r.traced]),
    [
      ["list", true],
      ["garbage", false],
      ["list", true],
    ],
  );
  assert.deepEqual(
    plain.records.map((r) => r.state),
    before.records.map((r) => (r.mark === MM_IN_USE ? "inuse" : "free")),
  );
  assert.ok(plain.records.every((r) => !r.traced && !r.freed));
  // The same links, every one of a kind.
  assert.deepEqual(
    linksOf(plain),
    revealed.links.map((l) => ["written", l.from, l.to]).sort((a, b) => a[1] - b[1]),
  );
  assert.ok(plain.links.every((l) => !l.traced));
  // A record the list no longer reaches looks exactly like one it does,
  // but for where it is and what it holds.
  const look = (r) => ({ state: r.state, kinds: r.labels.map((l) => [l.kind, l.size, l.tail]), changed: r.changed });
  assert.deepEqual(look(plain.records[1]), look(plain.records[0]));
  const words = [plain.title, ...plain.records.flatMap((r) => r.labels.map((l) => `${l.text}${l.tail}`))].join(" | ");
  assert.doesNotMatch(words, /list|garbage|kept|freed|reach/i);
  assert.match(
    plain.title,
    /^Pool: head at record 2 \(at 6\), cursor at record 3 \(at 9\)\. In use: records 0 \(at 0\), 1 \(at 3\) and 2 \(at 6\)\. Free:/,
  );
  // The same head, cursor and size as the revealed picture.
  assert.deepEqual([plain.head, plain.cursor, plain.size], [revealed.head, revealed.cursor, revealed.size]);
});
