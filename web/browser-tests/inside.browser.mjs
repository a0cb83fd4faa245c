// Inside the algorithms, in Chromium: stepping by action through a
// collection inside an insertion and through a sort, with the program's own
// source line marked and a sentence at each action, checked against the
// engine's actions; the chain view beside the pool; a link to an action;
// and predict mode's questions inside a command. Screenshots of each.
//
// Environment: as playground.browser.mjs.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { expect } from "@playwright/test";

import { pageTest } from "./page_fixture.mjs";

const env = process.env;
const { instantiateEngine, actionAt, actionsAfter, MM_IN_USE } = await import(
  pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/engine/engine.js")).href
);
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const sourceLine = (file, line) => readFileSync(join(env.POOLED_LIST_SOURCE, file), "utf8").split("\n")[line - 1];
const link = (input, rest = "") => `#input=${encodeURIComponent(input)}${rest}`;
const FILL = "i 1 2 3 4 5 6 7 8 9 10 -1\n";

// The actions the engine records after step `at` of a session.
const actionsAfterStep = (input, at) => {
  const result = engine.run(input);
  const part = engine.actions(result, at);
  const { first, end } = actionsAfter(part, at);
  return [...Array(end - first).keys()].map((k) => actionAt(part, first + k));
};

const test = pageTest("");

// What the page shows at an action, against the engine's action.
async function expectAction(page, action, k, count) {
  const slider = page.getByRole("slider", { name: "Timeline" });
  await expect(slider).toHaveAttribute("aria-valuetext", new RegExp(`, action ${k} of ${count}: `));
  const current = page.locator("#code-listing .code-line.current");
  await expect(current).toHaveAttribute("data-line", `${action.line}`);
  await expect(current.locator("code")).toHaveText(sourceLine(action.file, action.line));
  await expect(page.locator("#code-path")).toHaveText(action.calls.map((c) => c.function).join(" → "));
  await expect(page.locator("#narration")).toContainText(
    `line ${action.line}: ${sourceLine(action.file, action.line).trim()}`,
  );
  const marks = await page
    .locator("#drawing g.record")
    .evaluateAll((gs) => gs.map((g) => (g.textContent.includes("InUse") ? "InUse" : "Free")));
  expect(marks, `marks at action ${k}`).toEqual(action.records.map((r) => (r.mark === MM_IN_USE ? "InUse" : "Free")));
  if (action.record >= 0) {
    await expect(page.locator(`#drawing g.record[data-address="${action.record}"]`)).toHaveClass(/touched/);
  }
}

test("a collection inside an insertion, action by action, with the source line and a sentence at each", async ({
  playground,
}) => {
  const { page } = playground;
  const input = `${FILL}d 5\ni 11 -1\n`;
  const { steps } = engine.run(input);
  const collection = [...Array(steps.count).keys()].find((i) => steps.kind[i] === 2);
  await playground.open(link(input, `&step=${collection - 1}`));
  await page.getByLabel("Step by").selectOption("action");
  await expect(page.locator("#code-pane")).toBeVisible();
  const slider = page.getByRole("slider", { name: "Timeline" });
  await slider.focus();
  const kinds = [];
  for (const at of [collection - 1, collection]) {
    const actions = actionsAfterStep(input, at);
    for (const [n, action] of actions.entries()) {
      await page.keyboard.press("ArrowRight");
      await expectAction(page, action, n + 1, actions.length);
      kinds.push(action.kind);
      if (action.kind === "collectionMarks" && kinds.filter((x) => x === action.kind).length === 3) {
        await playground.shot("action-collection-marks");
      }
    }
    await page.keyboard.press("ArrowRight");
    await expect(slider).toHaveValue(`${at + 1}`);
    await expect(page.locator("#code-listing .code-line")).toHaveCount(0);
  }
  expect(kinds).toEqual([
    "scanRunsOff",
    "collectionClears",
    ...Array(9).fill("collectionMarks"),
    "collectionRewinds",
    ...Array(4).fill("scanPasses"),
    "scanClaims",
    "insertWritesKey",
    "insertWritesNext",
    "insertMovesHead",
  ]);
  // Back by action too, and the listing is a named region the keyboard reaches.
  await page.keyboard.press("ArrowLeft");
  await expect(slider).toHaveAttribute("aria-valuetext", /action 8 of 8: the head moves to record 4 \(at 12\)$/);
  await expect(page.getByRole("region", { name: "Source of insert, list/pooled_list.cc" })).toHaveAttribute(
    "tabindex",
    "0",
  );
  await playground.shot("action-insert");
});

test("a sort, merge by merge, in the pool and as chains", async ({ playground }) => {
  const { page } = playground;
  const input = "i 3 1 2 -1\ns\n";
  const { steps } = engine.run(input);
  const at = steps.count - 2;
  const actions = actionsAfterStep(input, at);
  await playground.open(link(input, `&step=${at}&detail=action`));
  await expect(page.getByLabel("Step by")).toHaveValue("action");
  const slider = page.getByRole("slider", { name: "Timeline" });
  await slider.focus();
  let merges = 0;
  for (const [n, action] of actions.entries()) {
    await page.keyboard.press("ArrowRight");
    await expectAction(page, action, n + 1, actions.length);
    if (action.kind.startsWith("merge") || action.kind === "sortSplits") {
      // The runs as chains: each label with the records of its run, in
      // order; once the rest is appended, the merged run alone.
      const chains = await page
        .locator("#chain")
        .evaluate((figure) => [...figure.querySelectorAll(".chain-label")].map((l) => l.textContent));
      const expected = {
        sortSplits: ["run a", "run b"],
        mergeAppendsRest: ["merged"],
      }[action.kind] ?? ["merged", "run a", "run b"];
      expect(chains.slice(0, expected.length)).toEqual(expected);
      const runA = await page.locator("#chain svg").getAttribute("aria-labelledby");
      expect(runA).toBe("chain-title");
      if (action.kind !== "mergeAppendsRest") await expect(page.locator("#chain title")).toContainText("run a: ");
      merges++;
      if (merges === 3) await playground.shot("action-merge");
    }
  }
  expect(merges).toBeGreaterThan(2);
  // The same record stands out in both views when one is pointed at.
  await page.keyboard.press("ArrowRight");
  await page.locator('#chain g.chain-node[data-address="3"]').hover();
  await expect(page.locator('#drawing g.record[data-address="3"]')).toHaveClass(/pointed/);
  await expect(page.locator("#chain .chain-label").first()).toHaveText("head");
  await playground.shot("chain-after-sort");
});

test("a link to an action opens there, and one out of range opens its step", async ({ playground }) => {
  const { page } = playground;
  const input = "i 5 -1\n";
  const actions = actionsAfterStep(input, 1);
  await playground.open(link(input, "&step=1&detail=action&action=2"));
  await expect(page.getByRole("slider", { name: "Timeline" })).toHaveAttribute(
    "aria-valuetext",
    new RegExp(`^Between steps 1 and 2 of \\d+ \\(insert 5\\), action 2 of ${actions.length}: `),
  );
  await expect(page.locator("#code-listing .code-line.current")).toHaveAttribute("data-line", `${actions[1].line}`);
  await page.waitForFunction(() => location.hash.endsWith("&detail=action&action=2"));
  await playground.open(link(input, "&step=1&detail=action&action=99"));
  await expect(page.getByRole("slider", { name: "Timeline" })).toHaveAttribute(
    "aria-valuetext",
    /^Step 1 of \d+: i: insert$/,
  );
});

test("predict inside a command: the scan, the walk, delete's link and the merge's take", async ({ playground }) => {
  const { page } = playground;
  await playground.open(link("i 3 1 2 -1\nd 1\ng\ns\n", "&step=1&predict=1&detail=action"));
  const question = page.locator("#question");
  const forward = page.getByRole("button", { name: "One step forward" });
  const asked = new Set();
  // Walk forward through the session, answering every question with its
  // first choice; Show me once.
  for (let n = 0; n < 200 && !(await forward.isDisabled()); n++) {
    if (await question.locator("#choices button").count()) {
      const prompt = await page.locator("#question-text").textContent();
      // Nothing around the question tells its answer: not where this
      // action leads, nor how many actions are left.
      await expect(page.locator("#narration")).not.toContainText(/follows its link|walk ends|so the scan/);
      await expect(page.getByRole("slider", { name: "Timeline" })).not.toHaveAttribute(
        "aria-valuetext",
        /action \d+ of \d+/,
      );
      asked.add(prompt.replace(/record \d+ \(at \d+\)/, "record"));
      if (asked.size === 1 && n > 0) await playground.shot("action-question");
      if (prompt.includes("Does it pass it or claim it?") && !asked.has("shown")) {
        asked.add("shown");
        await page.getByRole("button", { name: "Show me" }).click();
        await expect(page.locator("#verdict")).toHaveText(/^Shown: the scan looks at /);
      } else {
        await question.locator("#choices button").first().click();
        if (await page.locator("#check").isVisible()) await page.getByRole("button", { name: "Check" }).click();
        await expect(page.locator("#verdict")).toHaveText(/^(Right|Not quite): /);
      }
      continue;
    }
    await forward.click();
  }
  // The actions' questions take the place of the hand-out's and the
  // collection's, which they make up.
  expect([...asked].sort()).toEqual(
    [
      "shown",
      "The scan looks at record under the cursor. Does it pass it or claim it?",
      "Delete has found the record to unlink. Which link does it rewrite?",
      "Every mark is cleared; now the walk from the head marks what the list still reaches. Which record does it mark first, or is there none?",
      "The walk from the head goes on. Which record does it mark next, or does it stop?",
      "The merge compares the heads of its two runs. Which record does it take next?",
    ].sort(),
  );
  await expect(page.locator("#tally-text")).toHaveText(/^Predictions: \d+ of \d+ right, 1 shown$/);
  await playground.shot("action-predict-tally");
});
