// The chain view's layout: the list in order from the head, ending in −1,
// garbage apart with its stale links, runs of a merge as chains of their
// own, and rows that fit a phone.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { chainLayout } from "./chain_picture.js";
import { instantiateEngine, stepAt } from "../engine/engine.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const lastStep = (text) => {
  const { steps } = engine.run(text);
  return stepAt(steps, steps.count - 1);
};

test("the list from the head in order, ending in −1, and garbage apart with where it still links", () => {
  // Keys 1 to 5 at 0 to 12; deleting 3 (at 6) leaves 12 9 3 0 on the list.
  const step = lastStep("i 1 2 3 4 5 -1 d 3\n");
  const picture = chainLayout(step);
  const [list] = picture.chains;
  assert.deepEqual(
    list.nodes.map((n) => [n.address, n.key]),
    [
      [12, 5],
      [9, 4],
      [3, 2],
      [0, 1],
    ],
  );
  assert.deepEqual(
    list.links.map((l) => [l.from, l.to]),
    [
      [12, 9],
      [9, 3],
      [3, 0],
      [0, -1],
    ],
  );
  assert.equal(list.end.text, "−1");
  assert.deepEqual(
    picture.apart.nodes.map((n) => [n.address, n.next]),
    [[6, 3]],
  );
  assert.match(
    picture.title,
    /^head: key 5 in 4 \(at 12\) → key 4 in 3 \(at 9\) → .* → −1\. Not reached: key 3 in 2 \(at 6\), next 3\.$/,
  );
  // Four to a row: the fifth place, the end, wraps to a second row.
  assert.equal(list.end.y > list.nodes[0].y, true);
  assert.equal(list.nodes[3].y, list.nodes[0].y);
});

test("the empty list is −1 alone; a merged run so far ends where the merge is", () => {
  const empty = chainLayout(lastStep(""));
  assert.deepEqual(empty.chains[0].nodes, []);
  assert.equal(empty.chains[0].end.text, "−1");
  assert.equal(empty.apart, null);
  const step = lastStep("i 1 2 3 -1\n"); // 6 → 3 → 0
  const runs = chainLayout(step, {
    chains: [
      { label: "merged", head: 6, last: 3 },
      { label: "run a", head: -1 },
    ],
  });
  assert.deepEqual(
    runs.chains[0].nodes.map((n) => n.address),
    [6, 3],
  );
  assert.equal(runs.chains[0].end.text, "…");
  assert.deepEqual(
    runs.apart.nodes.map((n) => n.address),
    [0],
  );
});

test("two to a row fits a phone's width, and every node stays inside the picture", () => {
  const picture = chainLayout(lastStep("i 1 2 3 4 5 6 7 8 9 10 -1 d 4\n"), { perRow: 2 });
  assert.ok(picture.width <= 340, `${picture.width}`);
  for (const n of [...picture.chains[0].nodes, ...picture.apart.nodes]) {
    assert.ok(n.x >= 0 && n.x + 96 <= picture.width && n.y + 42 <= picture.height, `${n.address}`);
  }
});
