// The picture of a step: states, links and pointers, on short sessions run
// by the engine.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine, stepAt } from "./engine.js";
import { chainOf, layout, statesOf, usedSoFar } from "./picture.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
// The picture at the last step of a session.
const pictureAfter = (session) => {
  const { steps } = engine.run(session);
  const last = steps.count - 1;
  const step = stepAt(steps, last);
  return { step, picture: layout(step, usedSoFar(steps)[last]) };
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
    "Pool: head -1, cursor at record 0. On the list, from the head: none. Garbage: none. Free: 0, 3, 6, 9, 12, 15, 18, 21, 24, 27.",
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
  assert.match(deleted.picture.title, /from the head: 6, 0\. Garbage: 3\. Free: 9,/);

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
