// What a student's and a teacher's trial found, each mended, in Chromium:
// answers that can be read in their buttons; no answer one step early;
// command buttons that follow what the program waits for; stepping by
// command that tells the command; verdicts that name the choice and never
// go stale; a tally that counts each question once and asks before it
// forgets; labels and garbage inside a command; a line typed while a
// question is open; the line under Input; the Code pane; a course page's
// frame; a phone; the first visit; and the teacher's link, printout and
// pictures. Screenshots go to trial-*.png.
//
// Environment: as playground.browser.mjs.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { expect } from "@playwright/test";

import { pageTest } from "./page_fixture.mjs";

const env = process.env;
const { instantiateEngine, actionAt, actionsAfter, stepAt } = await import(
  pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/engine/engine.js")).href
);
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const link = (input, rest = "") => `#input=${encodeURIComponent(input)}${rest}`;

// The trial's session, and where its steps are, found in the engine's run.
const TRIAL = "i 1 2 3 4 5 6 7 8 9 10 -1\nd 4\nd 7\ni 11 12 -1\ns\np\nf\n";
const run = engine.run(TRIAL);
const kinds = [...Array(run.steps.count).keys()].map((i) => stepAt(run.steps, i).kind);
const COLLECTION = kinds.indexOf("collection");
const LAST = run.steps.count - 1;
const afterLines = (n) => engine.run(`${TRIAL.split("\n").slice(0, n).join("\n")}\n`).steps.count - 1;
// The actions after step `at`, and the step after which an action of
// `kind` comes, with its number there.
const actionsOf = (at) => {
  const part = engine.actions(run, at);
  const { first, end } = actionsAfter(part, at);
  return [...Array(end - first).keys()].map((k) => actionAt(part, first + k));
};
const whereAction = (kind) => {
  for (let at = 0; at < LAST; at++) {
    const k = actionsOf(at).findIndex((a) => a.kind === kind);
    if (k >= 0) return { at, act: k };
  }
  throw new Error(`no ${kind}`);
};

const test = pageTest("trial-");

// Runs in the page: the choices whose text does not fit inside them.
function choicesCut() {
  return [...document.querySelectorAll("#choices button")]
    .filter((b) => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight)
    .map((b) => `${b.textContent}: ${b.scrollWidth}×${b.scrollHeight} in ${b.clientWidth}×${b.clientHeight}`);
}

const WINDOWS = [
  ["1366", { width: 1366, height: 768 }, ""],
  ["1024", { width: 1024, height: 768 }, ""],
  ["390", { width: 390, height: 844 }, ""],
  ["embed", { width: 640, height: 480 }, "&embed=1"],
];

test("1: every answer can be read whole in its button, at 1366, 1024 and 390 px and in a 640×480 frame", async ({
  playground,
}) => {
  const { page } = playground;
  const relink = whereAction("deleteRelinks");
  const walk = whereAction("collectionMarks");
  const QUESTIONS = [
    ["hand-out", "&step=1", /Which one\?/],
    ["delete's link", `&step=${relink.at}&detail=action&action=${relink.act}`, /Which link does it rewrite\?/],
    ["the walk", `&step=${walk.at}&detail=action&action=${walk.act}`, /Which record does it mark first/],
  ];
  for (const [name, size, embed] of WINDOWS) {
    for (const [what, place, prompt] of QUESTIONS) {
      await playground.open(link(TRIAL, `${place}&predict=1${embed}`), size);
      await expect(page.locator("#question-text")).toHaveText(prompt);
      expect(await page.evaluate(choicesCut), `${name}, ${what}`).toEqual([]);
      if (what === "delete's link") await playground.shot(`1-buttons-${name}`);
    }
  }
});

test("2: with predict on, nothing before a collection's question names the records it frees", async ({
  playground,
}) => {
  const { page } = playground;
  const told = () => {
    const text = (id) => document.getElementById(id).textContent;
    return {
      words: ["narration", "step-label", "table-host", "drawing", "chain", "question"].map(text).join(" | "),
      garbage: document.querySelectorAll("#drawing g.garbage, #table-host tr.garbage").length,
    };
  };
  for (let step = 0; step < COLLECTION; step++) {
    await playground.open(link(TRIAL, `&step=${step}&predict=1`));
    const { words, garbage } = await page.evaluate(told);
    expect(garbage, `step ${step}: records drawn as garbage`).toBe(0);
    expect(words, `step ${step}`).not.toMatch(/garbage|not reached|freed|frees|will free|kept/i);
    if (step === COLLECTION - 2) await playground.shot("2-no-answer-early");
  }
  // Stepping by action, the answer to delete's question says nothing of
  // garbage either, and the walk's does not tell where the walk goes next.
  const relink = whereAction("deleteRelinks");
  await playground.open(link(TRIAL, `&step=${relink.at}&detail=action&action=${relink.act}&predict=1`));
  await page.getByRole("button", { name: "Show me" }).click();
  await expect(page.locator("#verdict")).toHaveText(/^Shown: /);
  await expect(page.locator("#verdict")).not.toContainText("garbage");
  const walk = whereAction("collectionMarks");
  await playground.open(link(TRIAL, `&step=${walk.at}&detail=action&action=${walk.act}&predict=1`));
  await page.getByRole("button", { name: "Show me" }).click();
  await expect(page.locator("#verdict")).not.toContainText("next the walk follows");
  await expect(page.locator("#narration")).not.toContainText("next the walk follows");
  // Once the collection's question is settled, the list and its garbage
  // show again.
  await playground.open(link(TRIAL, `&step=${COLLECTION - 1}&predict=1`));
  await page.getByRole("button", { name: "Show me" }).click();
  await page.getByRole("button", { name: "One step back" }).click();
  await expect(page.locator("#drawing g.garbage")).toHaveCount(2);
});

test("3: the command buttons send what the program waits for, or are off and say why", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  const input = () => page.evaluate(() => decodeURIComponent(/input=([^&]*)/.exec(location.hash)?.[1] ?? ""));
  await page.getByRole("button", { name: "d delete" }).click();
  await expect(page.locator("#numbers-message")).toHaveText("Type the key to delete in Numbers, then d delete.");
  await expect(page.getByLabel("Numbers")).toBeFocused();
  await page.getByLabel("Numbers").fill("5 7");
  await page.getByRole("button", { name: "i insert" }).click();
  await expect.poll(input).toBe("i 5 7 -1\n");
  // In the middle of an insertion the program waits for an integer.
  await page.getByLabel("Input").fill("i 1 2");
  await page.getByLabel("Input").press("Enter");
  for (const name of ["i insert", "d delete", "p print", "f pool", "g collect", "s sort", "q quit"]) {
    await expect(page.getByRole("button", { name })).toBeDisabled();
  }
  await expect(page.locator("#commands-note")).toHaveText(
    "The program waits for an integer, the next key to insert, or a negative number to end the insertion: type it in Input, or in Numbers and press Enter. The buttons send command words.",
  );
  await playground.shot("3-buttons-waiting");
  // Enter in Numbers sends the numbers as they are: integers, as awaited.
  await page.getByLabel("Numbers").fill("13 -1");
  await page.getByLabel("Numbers").press("Enter");
  await expect.poll(input).toBe("i 5 7 -1\ni 1 2\n13 -1\n");
  await expect(page.getByRole("button", { name: "p print" })).toBeEnabled();
  await expect(page.locator("#commands-note")).toBeHidden();
});

test("4: stepping by command tells what the whole command did, and marks all it changed", async ({ playground }) => {
  const { page } = playground;
  const afterD7 = afterLines(3);
  await playground.open(link(TRIAL, `&step=${afterD7}&detail=command`));
  await page.getByRole("button", { name: "One step forward" }).click();
  await expect(page.locator("#step-label")).toHaveText(`Step ${afterLines(4)} of ${LAST}: -1: end of insertion`);
  await expect(page.locator("#narration")).toHaveText(
    "Command i 11 12 -1: the cursor had run off the end, so a collection freed records 3 (at 9) and 6 (at 18); 11 went into record 3 (at 9); 12 went into record 6 (at 18); -1 ended the insertion.",
  );
  await expect(page.locator("#drawing g.record.changed")).toHaveCount(2);
});

test("5 and 6: a verdict names what was chosen, and no verdict of another step stays on the page", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open(link(TRIAL, "&step=1&predict=1"));
  await page.getByRole("button", { name: "record 5 (at 15)", exact: true }).click();
  await expect(page.locator("#verdict")).toHaveText(
    /^Not quite: you chose record 5 \(at 15\), but it hands out record 0 \(at 0\), because /,
  );
  await page.getByRole("button", { name: "Next →" }).click();
  await page.getByRole("button", { name: "record 1 (at 3)", exact: true }).click();
  await expect(page.locator("#verdict")).toHaveText(/^Right: it hands out record 1 \(at 3\), as you chose/);
  await page.getByRole("button", { name: "One step back" }).click();
  await expect(page.locator("#verdict")).toHaveText(/^Not quite: you chose record 5/);
  await expect(page.locator("#status")).toHaveText("");
  // A collection's verdict says which records were missed.
  await playground.open(link(TRIAL, `&step=${COLLECTION - 1}&predict=1`));
  await page.getByRole("button", { name: "record 3 (at 9)", exact: true }).click();
  await page.getByRole("button", { name: "Check" }).click();
  await expect(page.locator("#verdict")).toHaveText(
    /^Not quite: you chose record 3 \(at 9\), but it frees records 3 \(at 9\) and 6 \(at 18\) \(record 6 \(at 18\) is missing\), because /,
  );
});

test("7: the tally counts a question once however it is retyped, and asks before it forgets", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open("#input=&step=0&predict=1");
  const type = async (line) => {
    await page.getByLabel("Input").fill(line);
    await page.getByLabel("Input").press("Enter");
  };
  const tally = page.locator("#tally-text");
  await type("i 5 -1");
  await page.getByRole("button", { name: "record 0 (at 0)", exact: true }).click();
  await expect(tally).toHaveText("Predictions: 1 of 1 right, 0 shown");
  for (const line of ["i  5 -1", "i 6 -1"]) {
    await page.getByRole("button", { name: "Undo" }).click();
    await type(line);
    await expect(page.locator("#question")).toBeHidden();
    await expect(tally).toHaveText("Predictions: 1 of 1 right, 0 shown");
  }
  await page.locator("#tally summary").click();
  await page.getByRole("button", { name: "Reset the tally" }).click();
  await expect(page.locator("#reset-question")).toHaveText("Forget the 1 answer? Undo can not bring it back.");
  await expect(page.getByRole("button", { name: "Keep them" })).toBeFocused();
  await page.getByRole("button", { name: "Keep them" }).click();
  await expect(tally).toHaveText("Predictions: 1 of 1 right, 0 shown");
  await page.getByRole("button", { name: "Reset the tally" }).click();
  await page.getByRole("button", { name: "Yes, forget them" }).click();
  await expect(tally).toHaveText("Predictions: 0 of 0 right, 0 shown");
});

test("8 and 9: between two steps the label names both, is never cut, and garbage is drawn inside a command", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open(link(TRIAL, `&step=${COLLECTION}&detail=action`));
  await page.getByRole("button", { name: "One step forward" }).click();
  await expect(page.locator("#step-label")).toHaveText(
    new RegExp(`^Between steps ${COLLECTION} and ${COLLECTION + 1} of ${LAST} \\(insert 11\\), action 1 of \\d+: `),
  );
  for (const [, size] of WINDOWS.slice(0, 3)) {
    for (const predict of ["", "&predict=1"]) {
      await playground.open(link(TRIAL, `&step=${COLLECTION}&detail=action&action=1${predict}`), size);
      const cut = await page.locator("#step-label").evaluate((e) => e.scrollWidth > e.clientWidth);
      expect(cut, `${size.width}${predict}: the label is cut`).toBe(false);
    }
  }
  await playground.shot("8-label-390");
  // Inside d 7, once record 6 (at 18) is unlinked, it is garbage: said,
  // drawn and in the table alike.
  const after7 = afterLines(3) - 1;
  const k = actionsOf(after7).findIndex((a) => a.kind === "deleteRelinks");
  expect(k, "d 7 relinks").toBeGreaterThanOrEqual(0);
  await playground.open(link(TRIAL, `&step=${after7}&detail=action&action=${k + 1}`));
  await expect(page.locator("#narration")).toContainText(
    "record 6 (at 18) stays in use, garbage until the next collection",
  );
  await expect(page.locator('#drawing g.garbage[data-address="18"]')).toHaveCount(1);
  await expect(page.locator('#table-host tr[data-address="18"]')).toContainText("garbage");
  // Inside the sort, the list's records are held by its runs: none is
  // garbage, whatever the head reaches meanwhile.
  const sortAt = afterLines(5) - 1;
  await playground.open(link(TRIAL, `&step=${sortAt}&detail=action&action=20`));
  await expect(page.locator("#drawing g.garbage")).toHaveCount(0);
  await expect(page.locator("#drawing g.sort")).toHaveCount(10);
  await expect(page.locator('#table-host tr[data-address="0"]')).toContainText("in the sort");
});

test("10 and 11: a line typed while a question is open says where it went; the line under Input tells the step shown", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open(link("i 1 2 3 -1\n", "&step=1&predict=1"));
  await expect(page.locator("#waiting")).toHaveText(
    "At step 1: waiting for an integer. Lines you send go after step 5.",
  );
  await page.getByLabel("Input").fill("d 4");
  await page.getByLabel("Input").press("Enter");
  await expect(page.locator("#status")).toHaveText(
    "Sent “d 4”: the program reads it after step 5, once the questions before it are settled.",
  );
  await expect(page.locator("#question")).toBeVisible();
});

test("12: opened at an action, the sentence says its line at once, and long lines of source wrap", async ({
  playground,
}) => {
  const { page } = playground;
  const take = whereAction("mergeTakesFirst");
  await playground.open(link(TRIAL, `&step=${take.at}&detail=action&action=${take.act + 1}`));
  await expect(page.locator("#narration")).toContainText(
    / In merge, line \d+: const RecordAddress result = takeSmaller\(\);$/,
  );
  await expect(page.locator("#code-listing .current code")).toHaveText("  const RecordAddress result = takeSmaller();");
  for (const width of [1366, 1024]) {
    await page.setViewportSize({ width, height: 768 });
    const spill = await page.locator("#code-listing").evaluate((e) => e.scrollWidth - e.clientWidth);
    expect(spill, `${width}: the source fits its pane`).toBeLessThanOrEqual(0);
  }
});

test("13: in a 640×480 frame, texts of 12 px and more, the step's label, and a question that keeps ← and → in view", async ({
  playground,
}) => {
  const { page } = playground;
  const sizes = () =>
    [...document.querySelectorAll("#drawing text")]
      .map(
        (t) =>
          parseFloat(getComputedStyle(t).fontSize) *
          (t.closest("svg").getBoundingClientRect().width / t.closest("svg").viewBox.baseVal.width),
      )
      .filter((size) => size < 11.99);
  for (const step of [COLLECTION - 1, LAST]) {
    await playground.open(link(TRIAL, `&step=${step}&embed=1`), { width: 640, height: 480 });
    expect(await page.evaluate(sizes), `step ${step}: texts under 12 px`).toEqual([]);
    await expect(page.locator("#step-label")).toBeVisible();
  }
  await playground.shot("13-embed");
  await playground.open(link(TRIAL, `&step=${COLLECTION - 2}&embed=1&predict=1`), { width: 640, height: 480 });
  await page.getByRole("button", { name: "One step forward" }).click();
  await expect(page.locator("#question-text")).toContainText("Which records will it free?");
  for (const name of ["One step back", "One step forward"]) {
    const box = await page.getByRole("button", { name }).boundingBox();
    expect(box.y >= 0 && box.y + box.height <= 480, `${name} in view`).toBe(true);
  }
  expect(await page.evaluate(() => [scrollX, scrollY])).toEqual([0, 0]);
  await playground.shot("13-embed-question");
});

test("14: on a phone, Next beside the verdict, and a shadow where the console and the table go on sideways", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open(link(TRIAL, "&step=1&predict=1"), { width: 390, height: 844 });
  await page.getByRole("button", { name: "record 0 (at 0)", exact: true }).click();
  const next = page.getByRole("button", { name: "Next →" });
  await expect(next).toBeInViewport();
  await next.click();
  await expect(page.locator("#question-text")).toHaveText("The pool hands out a record next. Which one?");
  await expect(page.locator("#question")).toBeInViewport();
  await playground.shot("14-phone-next");
  for (const id of ["log", "table-host"]) {
    const ground = await page.locator(`#${id}`).evaluate((e) => getComputedStyle(e).backgroundImage);
    expect(ground, `${id}: a shadow at the edge`).toContain("radial-gradient");
  }
});

test("15: a first visit at 1366×768 shows what to do, and every command button whole", async ({ playground }) => {
  const { page } = playground;
  await playground.open("", { width: 1366, height: 768 });
  await expect(page.locator("#first-steps")).toBeVisible();
  for (const button of await page.locator(".console-pane button:visible").all()) {
    await expect(button).toBeInViewport({ ratio: 1 });
  }
  await playground.shot("15-first-visit");
  await page.getByLabel("Input").fill("p");
  await page.getByLabel("Input").press("Enter");
  await expect(page.locator("#first-steps")).toBeHidden();
});

test("16: the teacher's link starts before the first question, a printout keeps an open question, pictures are named by place", async ({
  playground,
}) => {
  const { page } = playground;
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await playground.open(link(TRIAL, `&step=${LAST}&predict=1`));
  await page.getByRole("button", { name: "Copy link" }).click();
  await expect(page.locator("#link-text")).toHaveValue(/&step=1&predict=1$/);
  await expect(page.locator("#link-note")).toHaveText(
    "This link starts at step 1, before the first question, so that students predict every step.",
  );
  await page.getByRole("button", { name: `Copy the link at step ${LAST} instead` }).click();
  await expect(page.locator("#link-text")).toHaveValue(new RegExp(`&step=${LAST}&predict=1$`));
  // On paper, an open question prints with its choices.
  await playground.open(link(TRIAL, "&step=1&predict=1"));
  await page.emulateMedia({ media: "print" });
  await expect(page.locator("#question-text")).toBeVisible();
  await expect(page.locator("#choices")).toBeVisible();
  await expect(page.getByRole("button", { name: "Show me" })).toBeHidden();
  await page.emulateMedia({ media: "screen" });
  // Each action of a step has a picture of its own name.
  await playground.open(link(TRIAL, "&step=1&detail=action&action=2"));
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", { name: "Save picture" }).click(),
  ]);
  expect(download.suggestedFilename()).toBe("pooled-list-step-1-action-2.svg");
});
