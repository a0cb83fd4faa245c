// The playground's layout in Chromium, at the windows students have: what
// one laptop window holds without scrolling, with and without a question
// open; program lines that never wrap; a table that fits its column; a
// phone's drawing laid out for its width with no text under 12 px; a
// course page's frame; the printed page; the colour schemes; and an
// accessibility audit at every kind of step, width and scheme. Each test
// saves screenshots of what it checked.
//
// Environment: as playground.browser.mjs (PLAYGROUND, POOLED_LIST_ENGINE,
// POOLED_LIST_SOURCE, PLAYGROUND_RESULTS).

import { spawnSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { expect } from "@playwright/test";

import { pageTest, screenshots } from "./page_fixture.mjs";

const env = process.env;
const { instantiateEngine, stepAt } = await import(
  pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/engine/engine.js")).href
);
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const longSession = readFileSync(join(env.POOLED_LIST_SOURCE, "console/transcripts/long_session.in"), "latin1");
const link = (input, rest = "") => `#input=${encodeURIComponent(input)}${rest}`;

// A fill of the pool, a deletion, an insertion that collects first, a sort:
// every kind of step. STEPS names one of each, found in the engine's run.
const KINDS = "i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\ns\np\n";
const STEPS = (() => {
  const { steps } = engine.run(KINDS);
  const kinds = [...Array(steps.count).keys()].map((i) => stepAt(steps, i).kind);
  const collection = kinds.indexOf("collection");
  const lines = KINDS.split("\n");
  const after = (line) => engine.run(`${lines.slice(0, line).join("\n")}\n`).steps.count - 1;
  return {
    "hand-out": 2,
    delete: after(2),
    "before a collection": collection - 1,
    collection,
    sort: after(4),
  };
})();

const test = pageTest("layout-");

// Runs in the page: the boxes of what one window must hold, as
// { name: { top, bottom, left, right } }, and how far the page is scrolled.
function windowContents() {
  const box = (element) => {
    if (element === null) return null;
    const r = element.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
  };
  const boxes = {
    log: box(document.getElementById("log")),
    input: box(document.getElementById("line")),
    timeline: box(document.getElementById("timeline")),
    narration: box(document.getElementById("narration")),
    head: box(document.querySelector("#drawing .pointer.head, #drawing .pointer-label.head")),
    cursor: box(document.querySelector("#drawing .pointer.cursor")),
  };
  for (const g of document.querySelectorAll("#drawing g.record")) boxes[`record at ${g.dataset.address}`] = box(g);
  const question = document.getElementById("question");
  if (!question.hidden) boxes.question = box(question);
  const verdict = document.getElementById("verdict");
  if (verdict.textContent !== "") boxes.verdict = box(verdict);
  return {
    boxes,
    scrolled: [window.scrollX, window.scrollY],
    records: document.querySelectorAll("#drawing g.record").length,
  };
}

async function expectInWindow(page, what) {
  const { width, height } = page.viewportSize();
  const { boxes, scrolled, records } = await page.evaluate(windowContents);
  expect(records, what).toBe(10);
  expect(scrolled, `${what}: the page scrolled by itself`).toEqual([0, 0]);
  for (const [name, b] of Object.entries(boxes)) {
    expect(b, `${what}: ${name}`).not.toBeNull();
    const inside = b.top >= 0 && b.left >= 0 && b.bottom <= height && b.right <= width;
    expect(inside, `${what}: ${name} at ${JSON.stringify(b)} inside ${width}×${height}`).toBe(true);
  }
  return boxes;
}

const LAPTOPS = [
  [1366, 768],
  [1280, 800],
];

test("a laptop window holds the console's end and the input, the timeline, the narration and the whole drawing at every step", async ({
  playground,
}) => {
  const { page } = playground;
  const count = engine.run(longSession).steps.count;
  for (const [width, height] of LAPTOPS) {
    for (const scheme of ["light", "dark"]) {
      await playground.open(link(longSession), { width, height, scheme });
      // Ten lines of the console at the least, and the drawing at its size.
      const { lines, scale } = await page.evaluate(() => {
        const log = document.getElementById("log");
        const svg = document.querySelector("#drawing svg");
        return {
          lines: log.clientHeight / parseFloat(getComputedStyle(log).lineHeight),
          scale: svg.getBoundingClientRect().width / svg.viewBox.baseVal.width,
        };
      });
      expect(lines, `${width}: console lines in view`).toBeGreaterThan(20);
      expect(scale, `${width}: the drawing at its own size`).toBeCloseTo(1, 2);
      await playground.shot(`${width}x${height}-${scheme}`);
      const slider = page.getByRole("slider", { name: "Timeline" });
      await slider.focus({ preventScroll: true });
      await page.keyboard.press("Home");
      for (let i = 0; i < count; i++) {
        if (i > 0) await page.keyboard.press("ArrowRight");
        await expect(slider).toHaveValue(`${i}`);
        await expectInWindow(page, `${width}×${height} ${scheme}, step ${i}`);
      }
    }
  }
});

test("a laptop window holds the question beside the drawing, and then the verdict, with nothing scrolled", async ({
  playground,
}) => {
  const { page } = playground;
  // A collection's question, the longest narration before it, and then
  // the question of the hand-out that follows.
  for (const [width, height] of [...LAPTOPS, [1024, 768]]) {
    for (const scheme of ["light", "dark"]) {
      await playground.open(link(KINDS, `&step=${STEPS.collection - 1}&predict=1`), { width, height, scheme });
      await expect(page.locator("#question")).toContainText("Which records will it free?");
      const boxes = await (width === 1024
        ? page.evaluate(windowContents).then((c) => c.boxes)
        : expectInWindow(page, `${width} question`));
      // Right next to the drawing, at its side.
      const drawing = await page.locator("#drawing svg").boundingBox();
      expect(boxes.question.left - (drawing.x + drawing.width), `${width}: beside the drawing`).toBeLessThan(40);
      expect(boxes.question.left, `${width}: right of the drawing`).toBeGreaterThan(drawing.x + drawing.width - 1);
      expect(boxes.question.top, `${width}: level with the drawing`).toBeLessThan(drawing.y + drawing.height);
      await playground.shot(`question-${width}x${height}-${scheme}`);
      await page.getByRole("button", { name: "record 4 (at 12)", exact: true }).click();
      await page.getByRole("button", { name: "Check" }).click();
      await expect(page.locator("#verdict")).toHaveText(/^Right: /);
      if (width !== 1024) await expectInWindow(page, `${width} the collection's verdict`);
      // Then the hand-out right after the collection: the record it freed.
      await page.getByRole("button", { name: "One step forward" }).click();
      await expect(page.locator("#question")).toContainText("Which one?");
      if (width !== 1024) await expectInWindow(page, `${width} the next question`);
      await page.getByRole("button", { name: "record 4 (at 12)", exact: true }).click();
      await expect(page.locator("#verdict")).toHaveText(/^Right: /);
      if (width !== 1024) await expectInWindow(page, `${width} verdict`);
      await playground.shot(`verdict-${width}x${height}-${scheme}`);
    }
  }
});

// Runs in the page: each row of the console pane that holds text, with the
// number of lines it was laid out on (1, or 2 for more): a row the pane
// wraps has a piece that starts a whole line lower.
function consoleLineTops() {
  const log = document.getElementById("log");
  const height = parseFloat(getComputedStyle(log).lineHeight);
  const lines = [];
  for (const row of log.querySelectorAll(".log-line")) {
    if (row.textContent.trim() === "") continue;
    const range = document.createRange();
    range.selectNodeContents(row);
    const tops = [...range.getClientRects()].filter((r) => r.width > 0).map((r) => r.top);
    // Text of two fonts on one line may start a pixel apart; a wrapped
    // line starts a whole line lower.
    lines.push({
      text: row.textContent.replace(/\n$/, ""),
      tops: Math.max(...tops) - Math.min(...tops) < height / 2 ? 1 : 2,
    });
  }
  return { lines, white: getComputedStyle(log).whiteSpace, scroll: [log.scrollWidth, log.clientWidth] };
}

test("the console never wraps the program's lines: it scrolls sideways, by keyboard too", async ({ playground }) => {
  const { page } = playground;
  // Commands on one line run the program's lines to 80 columns and more.
  const input = "i 1 2 3 -1 p f\nd 2 p f g f\ni 123456789 987654321 -1 p\n";
  for (const [width, height] of [
    [1024, 768],
    [1280, 800],
    [390, 844],
  ]) {
    await playground.open(link(input), { width, height });
    const { lines, white, scroll } = await page.evaluate(consoleLineTops);
    expect(white).toBe("pre");
    expect(lines.length, `${width}: lines read`).toBeGreaterThan(20);
    const wrapped = lines.filter((l) => l.tops > 1).map((l) => l.text);
    expect(wrapped, `${width}: lines laid out on more than one line`).toEqual([]);
    expect(
      lines.some((l) => l.text.length >= 80),
      "a line of 80 columns",
    ).toBe(true);
    if (width < 1280) expect(scroll[0], `${width}: wider than the pane`).toBeGreaterThan(scroll[1]);
    await playground.shot(`console-${width}x${height}`);
  }
  // A named region the keyboard reaches and scrolls, sideways as well.
  const log = page.getByRole("log", { name: "Program output" });
  await expect(log).toHaveAttribute("tabindex", "0");
  await log.focus();
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await expect.poll(() => log.evaluate((e) => e.scrollLeft)).toBeGreaterThan(0);
  await page.keyboard.press("PageUp");
  await expect
    .poll(() => log.evaluate((e) => e.scrollTop))
    .toBeLessThan(await log.evaluate((e) => e.scrollHeight - e.clientHeight));
});

test("the table fits its column at laptop widths at every step; on a phone it is a region the keyboard scrolls", async ({
  playground,
}) => {
  const { page } = playground;
  const sessions = [longSession, KINDS];
  for (const [width, height] of [...LAPTOPS, [1024, 768]]) {
    for (const input of sessions) {
      const count = engine.run(input).steps.count;
      await playground.open(link(input, "&step=0"), { width, height });
      const slider = page.getByRole("slider", { name: "Timeline" });
      await slider.focus({ preventScroll: true });
      for (let i = 0; i < count; i++) {
        if (i > 0) await page.keyboard.press("ArrowRight");
        await expect(slider).toHaveValue(`${i}`);
        const [needs, has] = await page.locator("#table-host").evaluate((e) => [e.scrollWidth, e.clientWidth]);
        expect(needs, `${width}, step ${i}: the table's width in its column of ${has}`).toBeLessThanOrEqual(has);
      }
    }
  }
  await page.locator("#table-host").scrollIntoViewIfNeeded();
  await playground.shot("table-1024x768");
  await playground.open(link(KINDS, `&step=${STEPS["before a collection"]}`), { width: 360, height: 740 });
  const region = page.getByRole("region", { name: "The pool as a table" });
  await expect(region).toHaveAttribute("tabindex", "0");
  const [needs, has] = await region.evaluate((e) => [e.scrollWidth, e.clientWidth]);
  if (needs > has) {
    await region.focus();
    await page.keyboard.press("ArrowRight");
    await expect.poll(() => region.evaluate((e) => e.scrollLeft)).toBeGreaterThan(0);
  }
});

// Runs in the page: every text on it that is drawn, with its size on the
// screen in CSS pixels; an SVG's text scaled as its drawing is.
function textSizes() {
  const sizes = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const element = node.parentElement;
    if (node.data.trim() === "" || element.closest("script, style, title")) continue;
    const rects = [...element.getClientRects()];
    if (rects.every((r) => r.width === 0 || r.height === 0)) continue;
    let size = parseFloat(getComputedStyle(element).fontSize);
    const svg = element.closest("svg");
    if (svg) size *= svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    sizes.push({ text: node.data.trim().slice(0, 40), size: Math.round(size * 100) / 100 });
  }
  return sizes;
}

test("a phone: the drawing laid out for its width with no text under 12 px, the input and the timeline before it, the question right by it", async ({
  playground,
}) => {
  const { page } = playground;
  for (const [width, height] of [
    [390, 844],
    [360, 740],
  ]) {
    for (const scheme of ["light", "dark"]) {
      for (const step of Object.values(STEPS)) {
        await playground.open(link(KINDS, `&step=${step}`), { width, height, scheme });
        await page.locator("details.legend").evaluate((d) => (d.open = true));
        const sizes = await page.evaluate(textSizes);
        expect(sizes.length).toBeGreaterThan(100);
        expect(
          sizes.filter((s) => s.size < 12),
          `${width} ${scheme}, step ${step}: texts under 12 px`,
        ).toEqual([]);
        const spill = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        expect(spill, `${width}: nothing spills sideways`).toBeLessThanOrEqual(0);
      }
      // The narrow layout, not the wide one scaled down.
      const viewBox = await page.locator("#drawing svg").getAttribute("viewBox");
      expect(Number(viewBox.split(" ")[2])).toBeLessThanOrEqual(width - 16);
      const [line, timeline, drawing] = await Promise.all(
        ["#line", "#timeline", "#drawing svg"].map((s) => page.locator(s).boundingBox()),
      );
      expect(line.y + line.height, `${width}: the input is on the first screen`).toBeLessThan(height);
      expect(timeline.y + timeline.height, `${width}: the timeline is on the first screen`).toBeLessThan(height);
      expect(timeline.y, "the timeline comes before the drawing").toBeLessThan(drawing.y);
      await playground.shot(`phone-${width}x${height}-${scheme}`, { fullPage: true });
    }
  }
  // With a question open it sits right above the drawing, and the two fit
  // in one screen.
  await playground.open(link(KINDS, `&step=${STEPS.collection - 1}&predict=1`), { width: 390, height: 844 });
  await expect(page.locator("#question")).toBeVisible();
  const [question, drawing] = await Promise.all(
    ["#question", "#drawing svg"].map((s) => page.locator(s).boundingBox()),
  );
  const gap = drawing.y - (question.y + question.height);
  expect(gap, "the question right above the drawing").toBeGreaterThanOrEqual(0);
  expect(gap).toBeLessThan(24);
  expect(drawing.y + drawing.height - question.y, "question and drawing in one screen").toBeLessThanOrEqual(844);
  await page.locator("#question").evaluate((q) => q.scrollIntoView({ block: "start" }));
  await playground.shot("phone-question-390x844");
});

test("200% zoom: the bar stays one line, far from half the window", async ({ playground }) => {
  const { page } = playground;
  // 1280×800 at 200% is a window of 640×400 CSS pixels.
  await playground.open(link(KINDS), { width: 640, height: 400 });
  const bar = await page.locator("header").boundingBox();
  expect(bar.height).toBeLessThan(400 / 6);
  await playground.shot("zoom-200");
});

test("embed mode fits a 640×480 frame: the ten records, the timeline and the narration", async ({ playground }) => {
  const { page } = playground;
  for (const scheme of ["light", "dark"]) {
    for (const step of [STEPS.collection, STEPS.sort]) {
      await playground.open(link(KINDS, `&step=${step}&embed=1`), { width: 640, height: 480, scheme });
      const { boxes } = await page.evaluate(windowContents);
      for (const name of ["log", "input"]) expect(boxes[name].bottom - boxes[name].top, name).toBe(0);
      await expectInWindow(page, `embed ${scheme}, step ${step}`);
      const tall = await page.evaluate(() => document.documentElement.scrollHeight);
      expect(tall, "nothing to scroll").toBeLessThanOrEqual(480);
    }
    await playground.shot(`embed-640x480-${scheme}`);
  }
});

test("the printed page: the step's drawing, its narration and the console up to it, on one A4 page, with no controls", async ({
  playground,
}) => {
  const { page } = playground;
  const input = "i 1 2 -1\np\nd 1\np\n";
  const firstReport = engine.run("i 1 2 -1\np\n").steps.count - 1;
  for (const [session, step, scheme] of [
    [input, firstReport, "dark"],
    [longSession, 20, "light"],
    [longSession, engine.run(longSession).steps.count - 1, "light"],
  ]) {
    await playground.open(link(session, `&step=${step}&scheme=${scheme}`), { width: 1280, height: 800 });
    await page.emulateMedia({ media: "print" });
    const pdf = await page.pdf({ format: "A4" });
    const pages = pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;
    expect(pages, `step ${step}: pages`).toBe(1);
    const shown = await page.evaluate(() => {
      const visible = (e) => e !== null && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
      return {
        controls: [...document.querySelectorAll("button, input, select, summary")].filter(visible).length,
        drawing: visible(document.querySelector("#drawing svg")),
        narration: visible(document.getElementById("narration")),
        console: document.getElementById("print-console").textContent,
        ground: getComputedStyle(document.body).backgroundColor,
        text: getComputedStyle(document.body).color,
      };
    });
    expect(shown.controls, "controls on paper").toBe(0);
    expect(shown.drawing && shown.narration).toBe(true);
    // Paper is light, whatever the screen's scheme.
    expect([shown.ground, shown.text]).toEqual(["rgb(255, 255, 255)", "rgb(27, 27, 31)"]);
    if (session === input) {
      expect(shown.console).toContain("After: 2 Operations: content of myList-List: Head(3)");
      expect(shown.console).toContain("i 1 2 -1\n");
      expect(shown.console).not.toContain("Deleted");
    } else {
      expect(shown.console.split("\n").length).toBeLessThanOrEqual(30);
      const { steps, output } = engine.run(longSession);
      const printed = new TextDecoder().decode(output.subarray(0, stepAt(steps, step).outputEnd));
      // It ends where the output up to the step ends, with what was typed
      // there.
      const last = printed.split("\n").at(-1);
      expect(shown.console.split("\n").at(-2).startsWith(last) || shown.console.endsWith(last)).toBe(true);
      if (printed.split("\n").length > 30) expect(shown.console).toMatch(/^… \d+ earlier lines not printed\n/);
    }
    writeFileSync(join(screenshots, `layout-print-step-${step}.pdf`), pdf);
  }
});

test("the printed page as a picture", async ({ playground }) => {
  const pdftoppm = spawnSync("pdftoppm", ["-v"]).error === undefined;
  test.skip(!pdftoppm, "the picture of the printed page needs pdftoppm (Debian package poppler-utils)");
  const { page } = playground;
  const step = engine.run(longSession).steps.count - 1;
  await playground.open(link(longSession, `&step=${step}`), { width: 1280, height: 800, scheme: "dark" });
  await page.emulateMedia({ media: "print" });
  const pdf = join(screenshots, "layout-print.pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4" }));
  const made = spawnSync("pdftoppm", ["-png", "-r", "96", "-singlefile", pdf, join(screenshots, "layout-print")]);
  expect(made.status, made.stderr.toString()).toBe(0);
});

test("the colour scheme: system, light or dark, chosen on the page and kept in the link", async ({ playground }) => {
  const { page } = playground;
  const ground = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const [LIGHT, DARK] = ["rgb(255, 255, 255)", "rgb(20, 22, 28)"];
  await playground.open(link(KINDS), { scheme: "dark" });
  const scheme = page.getByLabel("Colours");
  await expect(scheme).toHaveValue("system");
  expect(await ground()).toBe(DARK);
  await scheme.selectOption("light");
  expect(await ground()).toBe(LIGHT);
  await expect(page).toHaveURL(/&scheme=light/);
  await playground.shot("scheme-light-under-dark");
  await page.emulateMedia({ colorScheme: "light" });
  await scheme.selectOption("dark");
  expect(await ground()).toBe(DARK);
  await expect(page).toHaveURL(/&scheme=dark/);
  // The drawing follows: a record on the list in the dark palette.
  const fill = await page
    .locator("#drawing g.record.list rect")
    .first()
    .evaluate((r) => getComputedStyle(r).fill);
  expect(fill).toBe("rgb(28, 50, 102)");
  await playground.shot("scheme-dark-under-light");
  await scheme.selectOption("system");
  expect(await ground()).toBe(LIGHT);
  await expect(page).not.toHaveURL(/scheme=/);
  // A link's scheme wins over the system's.
  await playground.open(link(KINDS, "&step=3&scheme=light"), { scheme: "dark" });
  expect(await ground()).toBe(LIGHT);
  await expect(scheme).toHaveValue("light");
});

test("an accessibility audit finds nothing at every kind of step, at 1280, 1024 and 360 px, in light and dark", async ({
  playground,
}) => {
  test.setTimeout(600000);
  const { page } = playground;
  const axe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  const audit = async (what) => {
    await page.evaluate(axe);
    const violations = await page.evaluate(async () => {
      const results = await window.axe.run(document, { resultTypes: ["violations"] });
      return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    });
    expect(violations, what).toEqual([]);
  };
  for (const width of [1280, 1024, 360]) {
    for (const scheme of ["light", "dark"]) {
      for (const [kind, step] of Object.entries(STEPS)) {
        await playground.open(link(KINDS, `&step=${step}`), { width, height: 800, scheme });
        await audit(`${kind} at ${width} px, ${scheme}`);
      }
      // A question open, and the menus.
      await playground.open(link(KINDS, `&step=${STEPS["before a collection"]}&predict=1`), {
        width,
        height: 800,
        scheme,
      });
      await expect(page.locator("#question")).toBeVisible();
      await page.getByText("Lessons", { exact: true }).click();
      await page.getByText("Help", { exact: true }).click();
      await audit(`a question and the menus at ${width} px, ${scheme}`);
      await playground.shot(`audit-${width}-${scheme}`);
    }
  }
});
