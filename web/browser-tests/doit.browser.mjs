// Do it, in Chromium: the learner does an insertion that collects, a delete
// and a sort by picks on the drawing, each pick doing the engine's next
// action; wrong picks taken back or fixed, with their sentence, the score,
// and the pool as it was; an exercise done entirely by keyboard; and an
// accessibility audit with an exercise open. Screenshots go to do-*.png.
//
// Environment: as playground.browser.mjs.

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { expect } from "@playwright/test";

import { pageTest } from "./page_fixture.mjs";

const env = process.env;
const source = (path) => import(pathToFileURL(join(env.POOLED_LIST_SOURCE, "web", path)).href);
const { instantiateEngine, actionAt, actionsAfter, stepAt } = await source("engine/engine.js");
const { doSteps } = await source("model/do_steps.js");
const { exerciseStart, makeExercise } = await source("model/exercise.js");
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));

// The learner's steps of an exercise, in the order the page asks them, as
// the engine's actions make them: [{ at, kind, pick, after, count }],
// `pick` as the page's buttons name it, `after` the number of actions done
// once it is, of `count` after step `at`.
function stepsOf(kind, seed) {
  const result = engine.run(makeExercise(kind, seed).input);
  const view = { count: result.steps.count, step: (i) => stepAt(result.steps, i) };
  const found = [];
  for (let at = exerciseStart(view); at < result.steps.count - 1; at++) {
    const part = engine.actions(result, at);
    const { first, end } = actionsAfter(part, at);
    const actions = [...Array(end - first).keys()].map((k) => actionAt(part, first + k));
    const steps = doSteps(actions);
    for (const [n, step] of steps.entries()) {
      if (step.kind === "auto") continue;
      const { on, address, name } = step.expect;
      const pick = on === "control" ? `control:${name}` : address === undefined ? on : `${on}:${address}`;
      // The page does its own steps right after: the place is past them.
      let after = step.last + 1;
      for (let m = n + 1; steps[m]?.kind === "auto" && steps[m].first === after; m++) after = steps[m].last + 1;
      found.push({ at, kind: step.kind, pick, after, count: actions.length });
    }
  }
  return found;
}

const test = pageTest("do-");

const pickOn = (page, pick) => page.locator(`#drawing [data-pick="${pick}"], #do-controls [data-pick="${pick}"]`);

test("an insertion that collects, a delete and a sort, done by picks, each doing the engine's next action", async ({
  playground,
}) => {
  const { page } = playground;
  for (const kind of ["collect", "delete", "sort"]) {
    const steps = stepsOf(kind, 7);
    await playground.open(`#exercise=${kind}-7`);
    await expect(page.getByLabel("Mode")).toHaveValue("do");
    for (const [n, step] of steps.entries()) {
      await expect(page.locator("#do-prompt")).toHaveText(/^Pick /);
      await pickOn(page, step.pick).click();
      await expect(page.locator("#do-said"), `${kind}, step ${n}: ${step.kind}`).toHaveText(/^Right: /);
      // The place is past the action the pick did: its own, or the next
      // step's where it was the last of its step.
      const label = page.locator("#step-label");
      if (step.kind === "unlink") continue;
      if (step.after < step.count) await expect(label).toContainText(`, action ${step.after} of ${step.count}: `);
      else await expect(label).toHaveText(new RegExp(`^Step ${step.at + 1} of `));
      if (kind === "collect" && step.kind === "scan" && n === 0) await playground.shot("scan-pick-1366");
      if (kind === "sort" && step.kind === "take" && n === 3) await playground.shot("merge-pick-1366");
    }
    await expect(page.locator("#score-text")).toHaveText(
      new RegExp(`^This exercise: ${steps.length} of ${steps.length} steps right, 0 fixed, 0 shown\\.$`),
    );
    await expect(page.locator("#do-done")).toBeVisible();
  }
});

test("a wrong pick is told why, counted, drawn and taken back, or fixed; Show me does the step", async ({
  playground,
}) => {
  const { page } = playground;
  const [first, second] = stepsOf("collect", 3);
  await playground.open("#exercise=collect-3");
  const table = () => page.locator("#table-host").innerText();
  const label = () => page.locator("#step-label").innerText();
  // The collection's walk, marking a record the head does not reach.
  await pickOn(page, first.pick).click();
  await pickOn(page, second.pick).click();
  const walk = stepsOf("collect", 3).find((s) => s.kind === "mark");
  const before = [await table(), await label()];
  const stray = await page.evaluate(
    (right) =>
      [...document.querySelectorAll('#drawing [data-pick^="record:"]')]
        .map((e) => e.dataset.pick)
        .find((p) => p !== right),
    walk.pick,
  );
  await pickOn(page, stray).click();
  await expect(page.locator("#do-said")).toHaveText(/^Not quite: .* It is taken back: try again\.$/);
  await playground.shot("wrong-mark-1366");
  await expect(page.locator("#score-text")).toHaveText(/^This exercise: 2 of 3 steps right, 0 fixed, 0 shown\.$/);
  // The wrong step drawn a moment, then the pool as it was before it.
  await expect.poll(async () => [await table(), await label()], { timeout: 5000 }).toEqual(before);
  await pickOn(page, walk.pick).click();
  await expect(page.locator("#do-said")).toHaveText(/^Right: /);
  await expect(page.locator("#score-text")).toHaveText(/^This exercise: 2 of 3 steps right/);
  // Fixed for you: the right step is done, counted as fixed.
  await page.locator("#score summary").click();
  await page.getByLabel("A wrong step is").selectOption("fix");
  const next = await page.evaluate(() => document.getElementById("step-label").textContent);
  await pickOn(page, "control:rewind").click();
  await expect(page.locator("#do-said")).toHaveText(/^Not quite: .* Fixed: /);
  await expect(page.locator("#step-label")).not.toHaveText(next);
  await expect(page.locator("#score-text")).toHaveText(/1 fixed, 0 shown\.$/);
  await page.getByRole("button", { name: "Show me" }).click();
  await expect(page.locator("#do-said")).toHaveText(/^Shown: /);
  await expect(page.locator("#score-text")).toHaveText(/1 fixed, 1 shown\.$/);
  // Each step done is in the list, a way back to it.
  await expect(page.locator("#score-list button")).toHaveCount(5);
  await expect(page).toHaveURL(/#exercise=collect-3&step=\d+&mode=do&detail=action.*&feedback=fix/);
});

test("an exercise done entirely by keyboard", async ({ playground }) => {
  const { page } = playground;
  const steps = stepsOf("delete", 5);
  await playground.open("#exercise=delete-5");
  // Tab (or Shift+Tab) to the pick, then Enter.
  const reach = async (pick) => {
    for (const key of ["Tab", "Shift+Tab"]) {
      for (let n = 0; n < 80; n++) {
        if (await page.evaluate((p) => document.activeElement?.dataset?.pick === p, pick)) return;
        await page.keyboard.press(key);
      }
    }
    throw new Error(`${pick} not reached by keyboard`);
  };
  for (const step of steps) {
    await reach(step.pick);
    await page.keyboard.press("Enter");
    await expect(page.locator("#do-said")).toHaveText(/^Right: /);
  }
  await expect(page.locator("#score-text")).toHaveText(
    new RegExp(`^This exercise: ${steps.length} of ${steps.length} steps right`),
  );
});

test("the pane keeps the kind chosen and forgets the exercise before; a control passes the focus on; a link gives the exercise from its start", async ({
  playground,
}) => {
  const { page } = playground;
  const steps = stepsOf("collect", 3);
  await playground.open("#exercise=collect-3");
  // The scan runs off the end: its button goes, and the focus to the drawing.
  expect(steps[0].pick, "collect-3 begins by running off the end").toBe("control:runOff");
  await pickOn(page, steps[0].pick).focus();
  await page.keyboard.press("Enter");
  await expect(page.locator("#do-said")).toHaveText(/^Right: /);
  await expect(pickOn(page, steps[0].pick)).toBeHidden();
  await expect(page.locator("#drawing")).toBeFocused();
  // A change of feedback keeps the kind chosen for the next exercise.
  await page.locator("#score summary").click();
  await page.getByLabel("Exercise", { exact: true }).selectOption("sort");
  await page.getByLabel("A wrong step is").selectOption("fix");
  await expect(page.getByLabel("Exercise", { exact: true })).toHaveValue("sort");
  // Copy link gives students the exercise from its start.
  await page.getByRole("button", { name: "Copy link" }).click();
  await expect(page.locator("#link-text")).toHaveValue(/#exercise=collect-3&mode=do&detail=action&feedback=fix$/);
  await page.getByRole("button", { name: "New exercise" }).click();
  await expect(page).toHaveURL(/#exercise=sort-\d+&/);
  await expect(page.locator("#score")).not.toHaveAttribute("open", "");
  await expect(page.locator("#do-said")).toHaveText("");
  await expect(page.locator("#do-prompt")).toHaveText(
    "Pick the record the merge takes first: it begins the merged run.",
  );
  // The merge's runs are drawn: which head it takes is the learner's.
  await expect(page.locator("#chain .chain-hidden")).toHaveCount(0);
  // A step of the list gone back to: → from the drawing goes on to the
  // next step to do, past those done.
  const deletes = stepsOf("delete", 5);
  await playground.open("#exercise=delete-5");
  await expect(page.locator("#drawing")).toBeFocused();
  for (const step of deletes.slice(0, 2)) await pickOn(page, step.pick).click();
  const open = await page.locator("#step-label").textContent();
  await page.locator("#score summary").click();
  await page.locator("#score-list button").first().click();
  await expect(page.locator("#do-prompt")).toHaveText("Nothing to do here: → goes on to the next step to do.");
  await expect(page.locator("#drawing")).toBeFocused();
  await page.keyboard.press("ArrowRight");
  await expect(page.locator("#step-label")).toHaveText(open);
  // Done by Show me, New exercise stands in view, and the focus is on the drawing.
  for (const step of deletes.slice(2, -1)) await pickOn(page, step.pick).click();
  await page.getByRole("button", { name: "Show me" }).click();
  await expect(page.locator("#do-prompt")).toHaveText(/^Nothing is left to do: choose New exercise below/);
  await expect(page.getByRole("button", { name: "New exercise" })).toBeVisible();
  await expect(page.locator("#drawing")).toBeFocused();
});

test("on a phone: every pick a finger's size, and the prompt, the drawing and the verdict on one screen", async ({
  playground,
}) => {
  const { page } = playground;
  const [first] = stepsOf("sort", 4);
  await playground.open("#exercise=sort-4", { width: 390, height: 844 });
  // Opened on a phone, the exercise is in view, its prompt at the top.
  const top = await page.locator("#do-pane").evaluate((e) => e.getBoundingClientRect().top);
  expect(Math.abs(top), "the Do it pane at the top of the screen").toBeLessThan(2);
  await pickOn(page, first.pick).click();
  await expect(page.locator("#do-said")).toHaveText(/^Right: /);
  const small = await page.evaluate(() =>
    [...document.querySelectorAll("#drawing [data-pick], #do-controls button:not([hidden]), #do-show")]
      .map((e) => [e.dataset.pick ?? e.id, e.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([name, r]) => `${name}: ${Math.round(r.width)}×${Math.round(r.height)}`),
  );
  expect(small).toEqual([]);
  const [pane, drawing] = await Promise.all(["#do-pane", "#drawing svg"].map((s) => page.locator(s).boundingBox()));
  expect(drawing.y + drawing.height - pane.y, "the pane and the drawing in one screen").toBeLessThanOrEqual(844);
  await page.locator("#do-pane").evaluate((e) => scrollTo(0, e.getBoundingClientRect().top + scrollY));
  await playground.shot("merge-pick-390");
  await playground.open("#exercise=collect-3", { width: 390, height: 844 });
  await page.locator("#do-pane").evaluate((e) => scrollTo(0, e.getBoundingClientRect().top + scrollY));
  await playground.shot("scan-pick-390");
});

test("an accessibility audit finds nothing with an exercise open, at 1280, 1024 and 360 px, in light and dark", async ({
  playground,
}) => {
  const { page } = playground;
  const axe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  for (const width of [1280, 1024, 360]) {
    for (const scheme of ["light", "dark"]) {
      await playground.open("#exercise=delete-7", { width, height: 800, scheme });
      await pickOn(page, "record:0").click();
      await page.evaluate(axe);
      const violations = await page.evaluate(async () => {
        const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
        return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
      });
      expect(violations, `${width} ${scheme}`).toEqual([]);
    }
  }
});
