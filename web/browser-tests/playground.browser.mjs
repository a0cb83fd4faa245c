// The playground in a real browser, opened from disk: the console pane and
// the saved output against the native program, the drawing and the table
// against the engine at every step, the timeline by keyboard, the link, and
// untrusted input kept as text with nothing leaving the page.
//
// Environment: PLAYGROUND (the page), POOLED_LIST_PROGRAM (the native
// program), POOLED_LIST_ENGINE (the .wasm), POOLED_LIST_SOURCE (the source
// tree), PLAYGROUND_RESULTS (where screenshots go), PLAYGROUND_PICTURE (when
// set, where to save the README's picture).

import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { test as base, expect } from "@playwright/test";

const env = process.env;
const pageUrl = pathToFileURL(env.PLAYGROUND).href;
const { instantiateEngine, stepAt, MM_IN_USE, NIL } = await import(
  pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/engine/engine.js")).href
);
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));

const native = (input) =>
  spawnSync(env.POOLED_LIST_PROGRAM, [], { input, maxBuffer: 64 << 20 }).stdout.toString("latin1");
const readmeExample = () => {
  const readme = readFileSync(join(env.POOLED_LIST_SOURCE, "README.md"), "utf8");
  return /<!-- example session input -->\n```\n([\s\S]*?)```/.exec(readme)[1];
};
const longSession = () => readFileSync(join(env.POOLED_LIST_SOURCE, "console/transcripts/long_session.in"), "latin1");

// A page opened from disk, ready, with every console message, page error
// and request kept; a test fails if the page wrote to the console, and no
// request may leave for anything but the file itself: a request the page's
// policy blocked never left.
const test = base.extend({
  playground: async ({ page }, use, testInfo) => {
    const messages = [];
    const requests = [];
    const blocked = new Set();
    page.on("console", (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => messages.push(`page error: ${e.message}`));
    page.on("request", (r) => requests.push(r.url()));
    page.on("requestfailed", (r) => {
      if (["csp", "net::ERR_BLOCKED_BY_CSP"].includes(r.failure()?.errorText)) blocked.add(r.url());
    });
    const playground = {
      page,
      messages,
      requests,
      async open(fragment = "") {
        await page.goto(pageUrl + fragment);
        await expect(page.locator("body")).toHaveAttribute("data-ready", "true");
      },
      async type(lines) {
        for (const line of lines) {
          await page.getByLabel("Input", { exact: true }).fill(line);
          await page.getByLabel("Input", { exact: true }).press("Enter");
        }
      },
      // The pane's text as the user sees it, leaving out the echoes (or
      // with them): the pane draws only the lines in view, so it is read
      // by scrolling it from top to bottom, half a box at a time, and
      // every line must be drawn, the same way each time it is, and the
      // rows drawn must cover the box with no gap.
      async output({ echoes = false } = {}) {
        return page.evaluate(readPane, { echoes });
      },
      // Clicks a Save button: the download's name and its text.
      async save(button, encoding = "latin1") {
        const [download] = await Promise.all([
          page.waitForEvent("download"),
          page.getByRole("button", { name: button }).click(),
        ]);
        return { name: download.suggestedFilename(), text: readFileSync(await download.path(), encoding) };
      },
      async shot(name) {
        await page.screenshot({ path: join(env.PLAYGROUND_RESULTS, "screenshots", `${name}.png`), fullPage: true });
      },
      expectQuiet: true,
    };
    await use(playground);
    if (playground.expectQuiet) expect(messages, "messages in the browser console").toEqual([]);
    const away = requests.filter(
      (url) => !url.startsWith(pageUrl.split("#")[0]) && !/^(data|blob):/.test(url) && !blocked.has(url),
    );
    expect(away, "requests that left the page").toEqual([]);
    testInfo.annotations.push({ type: "requests", description: `${requests.length}` });
  },
});

const linesOf = (input) => input.split("\n").slice(0, -1);

// Runs in the page: the console pane's whole text, read from its rows as
// it is scrolled through (see output()), and where it was scrolled to put
// back. Fails where a line is drawn two ways or never, or where the rows
// drawn leave part of the box empty.
function readPane({ echoes }) {
  const log = document.getElementById("log");
  const lines = [];
  const scrollTo = (top) => {
    log.scrollTop = top;
    log.dispatchEvent(new Event("scroll"));
  };
  const read = () => {
    const rows = [...log.querySelectorAll(".log-line")];
    for (const row of rows) {
      const n = Number(row.dataset.line);
      // An echo ends its line: left out, its line end goes with it.
      const echoed = row.lastChild?.nodeName === "KBD";
      const text = [...row.childNodes]
        .filter((node) => echoes || node.nodeName !== "KBD")
        .map((node) => node.textContent)
        .join("")
        .concat(echoed && !echoes ? "" : "\n");
      if (lines[n] !== undefined && lines[n] !== text) throw new Error(`line ${n} drawn as two texts`);
      lines[n] = text;
    }
    if (rows.length === 0) return;
    const box = log.getBoundingClientRect();
    const inner = { top: box.top + log.clientTop, bottom: box.top + log.clientTop + log.clientHeight };
    const first = rows[0].getBoundingClientRect();
    const last = rows[rows.length - 1].getBoundingClientRect();
    if (rows[0].dataset.line !== "0" && first.top > inner.top + 0.5) throw new Error("rows missing at the top");
    if (last.bottom < inner.bottom - 0.5 && log.scrollTop + log.clientHeight < log.scrollHeight - 1) {
      throw new Error("rows missing at the bottom");
    }
  };
  const start = log.scrollTop;
  const step = Math.max(1, Math.floor(log.clientHeight / 2));
  for (let top = 0; ; top += step) {
    scrollTo(top);
    read();
    if (log.scrollTop + log.clientHeight >= log.scrollHeight - 1) break;
  }
  scrollTo(start);
  for (let n = 0; n < lines.length; n++) {
    if (lines[n] === undefined) throw new Error(`line ${n} never drawn`);
  }
  // Every line but the last has its line end.
  return lines.join("").slice(0, -1);
}

// Runs in the page: the rows drawn now, as text without the echoes, where
// in it the marked step's output starts (null where it is not drawn), the
// line numbers drawn, and whether the mark is inside the box.
function paneWindow() {
  const log = document.getElementById("log");
  const rows = [...log.querySelectorAll(".log-line")];
  let text = "";
  let current = null;
  for (const row of rows) {
    for (const node of row.childNodes) {
      if (node.nodeName === "KBD") continue;
      if (current === null && node.classList?.contains("current")) current = text.length;
      text += node.textContent;
    }
    if (row.lastChild?.nodeName !== "KBD") text += "\n";
  }
  const box = log.getBoundingClientRect();
  const mark = log.querySelector(".current")?.getBoundingClientRect();
  return {
    text: text.slice(0, -1),
    current,
    lines: rows.map((row) => Number(row.dataset.line)),
    markInView: mark !== undefined && mark.top >= box.top && mark.bottom <= box.bottom,
  };
}

test("the README example, typed line by line: pane and saved output are the program's", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  const input = readmeExample();
  await playground.type(linesOf(input));
  expect(await playground.output()).toBe(native(input));
  await expect(page.locator("#log kbd")).toHaveText(linesOf(input).map((l) => `${l}\n`));
  expect((await playground.save("Save output")).text).toBe(native(input));
  await expect(page.getByLabel("Input", { exact: true })).toBeDisabled();
  await playground.shot("readme-example");
});

test("a session of 10,000 commands: the pane draws the lines in view, right at the top, a step in the middle and the end, and cuts after a step", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open();
  const input = spawnSync(env.POOLED_LIST_MAKE_SESSION, ["10000", "7"]).stdout.toString("latin1");
  await page
    .locator("#open-file")
    .setInputFiles({ name: "long.txt", mimeType: "text/plain", buffer: Buffer.from(input, "latin1") });
  const run = engine.run(input);
  const last = run.steps.count - 1;
  const output = native(input);
  const slider = page.getByRole("slider", { name: "Timeline" });
  await expect(slider).toHaveValue(`${last}`);
  expect((await playground.save("Save output")).text).toBe(output);
  const starts = (i) => (i === 0 ? 0 : run.steps.outputEnd[i - 1]);
  // The rows drawn are the output around the marked step's, byte for
  // byte, and they are a few boxes' worth, not the session.
  const check = async (i, what) => {
    const shown = await page.evaluate(paneWindow);
    expect(shown.current, what).not.toBeNull();
    // A line end that begins the step's output ends the line before.
    const from = starts(i) + /^\n*/.exec(output.slice(starts(i), starts(i) + 80))[0].length - shown.current;
    expect(shown.text, what).toBe(output.slice(from, from + shown.text.length));
    expect(shown.lines.length, what).toBeLessThan(150);
    expect(shown.markInView, what).toBe(true);
    await expect(page.locator('#log .current[aria-current="step"]'), what).toHaveCount(1);
    return shown;
  };
  await slider.focus();
  await page.keyboard.press("Home");
  expect((await check(0, "top")).lines[0]).toBe(0);
  // A pool report in the middle: twelve lines marked, all in view.
  const middle = run.steps.outputEnd.findIndex(
    (end, i) => i > last / 2 && output.slice(starts(i), end).includes("Record Memory Pool Content"),
  );
  await slider.fill(`${middle}`);
  await expect(slider).toHaveValue(`${middle}`);
  await check(middle, "middle");
  await expect(page.locator("#log .current").first()).toContainText("Here is the Record Pool");
  await page.keyboard.press("End");
  const end = await check(last, "end");
  expect(output.endsWith(end.text)).toBe(true);
  // With output cut after the middle step (predict mode), the pane ends
  // there: scrolled to its bottom, the last line is the step's.
  await page.getByLabel("Mode").selectOption("predict");
  await slider.fill(`${middle}`);
  await expect(slider).toHaveValue(`${middle}`);
  await page.evaluate(() => {
    const log = document.getElementById("log");
    log.scrollTop = log.scrollHeight;
    log.dispatchEvent(new Event("scroll"));
  });
  const cut = (await page.evaluate(paneWindow)).text;
  expect(cut.length).toBeGreaterThan(500);
  expect(output.slice(0, run.steps.outputEnd[middle]).endsWith(cut)).toBe(true);
  await page.getByLabel("Mode").selectOption("watch");
  // The whole pane, read by scrolling through it, is the program's output.
  expect(await playground.output()).toBe(output);
  // The pane scrolls by keyboard, and the timeline stays where it is.
  const log = page.getByRole("log", { name: "Program output" });
  await log.focus();
  for (const [key, away, edge] of [
    ["Home", (l) => l.scrollTop, (shown) => shown.lines[0] === 0 && output.startsWith(shown.text)],
    ["End", (l) => l.scrollHeight - l.clientHeight - l.scrollTop, (shown) => output.endsWith(shown.text)],
  ]) {
    await page.keyboard.press(key);
    await expect.poll(() => log.evaluate(away), `${key}: pixels from the edge`).toBeLessThan(1);
    await expect.poll(async () => edge(await page.evaluate(paneWindow)), key).toBe(true);
  }
  await expect(slider).toHaveValue(`${middle}`);
  // Ctrl+A in the pane and a copy give its whole text, echoes and all, not
  // the rows drawn.
  await page.keyboard.press("Control+A");
  const copied = await log.evaluate((pane) => {
    const clipboardData = new DataTransfer();
    pane.dispatchEvent(new ClipboardEvent("copy", { clipboardData, bubbles: true, cancelable: true }));
    return clipboardData.getData("text/plain");
  });
  expect(copied.length).toBeGreaterThan(output.length);
  expect(copied).toBe(await playground.output({ echoes: true }));
  // A selection from inside one row to inside another copies those lines'
  // text between its ends.
  const part = await log.evaluate((pane) => {
    const rows = [...pane.querySelectorAll(".log-line")].filter((row) => row.textContent.length > 4);
    const [from, to] = [rows[3], rows[9]];
    const range = document.createRange();
    range.setStart(from.firstChild.firstChild, 2);
    range.setEnd(to.lastChild.firstChild, 1);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    const clipboardData = new DataTransfer();
    pane.dispatchEvent(new ClipboardEvent("copy", { clipboardData, bubbles: true, cancelable: true }));
    const line = (row) => Number(row.dataset.line);
    const before = to.textContent.length - to.lastChild.textContent.length;
    return { text: clipboardData.getData("text/plain"), from: line(from), to: line(to), end: before + 1 };
  });
  const lines = copied.split("\n");
  expect(part.text).toBe(
    [lines[part.from].slice(2), ...lines.slice(part.from + 1, part.to), lines[part.to].slice(0, part.end)].join("\n"),
  );
});

test("the long session: output, and the drawing and the table at every step", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  const input = longSession();
  await playground.type(linesOf(input));
  expect(await playground.output()).toBe(native(input));

  const run = engine.run(input);
  const slider = page.getByRole("slider", { name: "Timeline" });
  let pictured = false;
  await slider.focus();
  await slider.press("Home");
  for (let i = 0; i < run.steps.count; i++) {
    if (i > 0) await slider.press("ArrowRight");
    await expect(slider).toHaveValue(`${i}`);
    const step = stepAt(run.steps, i);
    const chain = [];
    for (let a = step.head; a !== NIL; a = step.records[a / 3].next) chain.push(a);
    const shown = await page.evaluate(() => ({
      boxes: [...document.querySelectorAll("#drawing g.record")].map((g) => [
        Number(g.dataset.address),
        g.classList[1],
        g.textContent,
      ]),
      arrows: [...document.querySelectorAll("#drawing path.link.list")].map((p) => [
        Number(p.dataset.from),
        Number(p.dataset.to),
      ]),
      rows: [...document.querySelectorAll("#table-host tbody tr")].map((tr) =>
        [...tr.children].map((c) => c.textContent),
      ),
    }));
    const state = (r) => (chain.includes(r.address) ? "list" : r.mark === MM_IN_USE ? "garbage" : "free");
    const mm = (r) => (r.mark === MM_IN_USE ? "InUse" : "Free");
    expect(shown.boxes.map(([a, s]) => [a, s])).toEqual(step.records.map((r) => [r.address, state(r)]));
    for (const [n, r] of step.records.entries()) {
      expect(shown.boxes[n][2]).toContain(`key ${r.key}`);
      expect(shown.boxes[n][2]).toContain(`next ${r.next}`);
      expect(shown.boxes[n][2]).toContain(mm(r));
    }
    expect(shown.arrows).toEqual(chain.slice(0, -1).map((a, n) => [a, chain[n + 1]]));
    // What stands out, worked out here from the steps: freed by a
    // collection, kept by the one to come, or changed since the step before.
    const previous = i > 0 ? stepAt(run.steps, i - 1) : null;
    const collectingNext = i + 1 < run.steps.count && stepAt(run.steps, i + 1).kind === "collection";
    let readAt = i - 1;
    while (readAt > 0 && stepAt(run.steps, readAt).kind === "collection") readAt--;
    const badge = (r, slot) => {
      const before = readAt >= 0 ? stepAt(run.steps, readAt).records[slot] : null;
      const freed = step.kind === "collection" && before.mark === MM_IN_USE && r.mark !== MM_IN_USE;
      const was = previous?.records[slot];
      const changed = !freed && was && (was.key !== r.key || was.next !== r.next || was.mark !== r.mark);
      const kept = collectingNext && chain.includes(r.address);
      return [freed && "freed", changed && "changed", kept && "kept"].filter(Boolean).join(", ");
    };
    expect(shown.rows).toEqual(
      step.records.map((r, slot) => {
        const moved = (now, then) => (previous !== null && now !== then ? " (moved)" : "");
        const pointers = [
          step.head === r.address && `head${moved(step.head, previous?.head)}`,
          step.cursor === slot && `cursor${moved(step.cursor, previous?.cursor)}`,
        ].filter(Boolean);
        const words = { list: "on the list", garbage: "garbage", free: "free" };
        return [
          `${r.address}`,
          `${slot}`,
          `${r.key}`,
          `${r.next}`,
          mm(r),
          words[state(r)],
          pointers.join(", "),
          badge(r, slot),
        ];
      }),
    );
    for (const [n, r] of step.records.entries()) {
      if (badge(r, n)) expect(shown.boxes[n][2]).toContain(` · ${badge(r, n)}`);
    }
    await expect(page.locator("#narration")).toHaveAttribute("role", "status");
    await expect(page.locator("#narration")).not.toBeEmpty();
    expect(await page.locator("#table-host caption").textContent()).toContain(
      step.cursor >= 10 ? "past the last record" : `cursor at record ${step.cursor} (at ${step.cursor * 3})`,
    );
    // The README's picture: a collection inside an insertion, and the freed
    // record it then hands out (later ones free nothing: out of memory).
    const collected =
      i > 1 && stepAt(run.steps, i - 1).kind === "collection" && stepAt(run.steps, i - 2).kind === "integer";
    if (collected && !pictured) {
      pictured = true;
      await playground.shot("collection-inside-insertion");
      if (env.PLAYGROUND_PICTURE) {
        await page.setViewportSize({ width: 1200, height: 1150 });
        await page.screenshot({ path: env.PLAYGROUND_PICTURE });
      }
    }
  }
});

test("the timeline by keyboard", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  await playground.type(["i 5 7 -1", "p", "d 5", "g"]);
  const slider = page.getByRole("slider", { name: "Timeline" });
  const last = engine.run("i 5 7 -1\np\nd 5\ng\n").steps.count - 1;
  await expect(slider).toHaveValue(`${last}`);
  await expect(slider).toHaveAttribute("aria-valuetext", `Step ${last} of ${last}: g: force a collection`);
  await slider.focus();
  const keys = [
    ["Home", 0, "start"],
    ["ArrowRight", 1, "i: insert"],
    ["ArrowRight", 2, "insert 5"],
    ["PageDown", 4, "-1: end of insertion"],
    ["PageDown", 5, "p: print the list"],
    ["PageUp", 4, "-1: end of insertion"],
    ["ArrowLeft", 3, "insert 7"],
    ["End", last, "g: force a collection"],
  ];
  for (const [key, value, label] of keys) {
    await page.keyboard.press(key);
    await expect(slider, key).toHaveValue(`${value}`);
    await expect(slider, key).toHaveAttribute("aria-valuetext", `Step ${value} of ${last}: ${label}`);
  }
  // The marked output is that step's.
  await page.keyboard.press("Home");
  await expect(page.locator("#log .current")).toHaveText("\nYour Command [i d p f g s]? ");
  // From the drawing and the page too; never from a text field.
  await page.locator("#drawing").focus();
  await page.keyboard.press("End");
  await expect(slider).toHaveValue(`${last}`);
  await page.getByLabel("Input", { exact: true }).focus();
  await page.keyboard.press("Home");
  await expect(slider).toHaveValue(`${last}`);
  await page.getByRole("button", { name: "One step back" }).click();
  await expect(slider).toHaveValue(`${last - 1}`);
  await playground.shot("timeline");
});

test("undo, new session, and a session the engine refuses", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  await page.getByLabel("Numbers").fill("5 7");
  await page.getByRole("button", { name: "i insert" }).click();
  await page.getByRole("button", { name: "q quit" }).click();
  await expect(page.locator("#log kbd")).toHaveText(["i 5 7 -1\n", "q\n"]);
  await expect(page.getByLabel("Input", { exact: true })).toBeDisabled();
  await page.getByRole("button", { name: "Undo" }).click();
  expect(await playground.output()).toBe(native("i 5 7 -1\n"));
  const tooLong = `p ${"x".repeat(1 << 20)}`;
  await playground.type([tooLong]);
  await expect(page.getByRole("alert")).toContainText("more than 1,048,576 bytes of input");
  await expect(page.getByLabel("Input", { exact: true })).toHaveValue(tooLong);
  expect(await playground.output()).toBe(native("i 5 7 -1\n"));
  await page.getByRole("button", { name: "New session" }).click();
  expect(await playground.output()).toBe(native(""));
  // Open input and Save input: the session's text, byte for byte.
  const session = "i 1 2 -1\r\nd 2\n\tp\n";
  await page
    .locator("#open-file")
    .setInputFiles({ name: "s.txt", mimeType: "text/plain", buffer: Buffer.from(session) });
  await expect(page.locator("#log kbd")).toHaveCount(3);
  expect(await playground.output()).toBe(native(session));
  expect((await playground.save("Save input")).text).toBe(session);
});

test("Play runs the timeline, and with reduced motion nothing moves by itself", async ({ playground }) => {
  const { page } = playground;
  await playground.open(`#input=${encodeURIComponent("i 1 2 3 -1\n")}&step=0`);
  const slider = page.getByRole("slider", { name: "Timeline" });
  await page.getByLabel("Speed").selectOption("fast");
  await page.getByRole("button", { name: "Play" }).click();
  await expect(slider).toHaveValue("5");
  await expect(page.getByRole("button", { name: "Play" })).toHaveAttribute("aria-pressed", "false");
  await page.emulateMedia({ reducedMotion: "reduce" });
  await expect(page.getByRole("button", { name: "Play" })).toBeDisabled();
});

test("a link opens the same session at the same step", async ({ playground, context }) => {
  const { page } = playground;
  await playground.open();
  await playground.type(["i 5 7 -1", "d 5", "f"]);
  const slider = page.getByRole("slider", { name: "Timeline" });
  await slider.focus();
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.getByRole("button", { name: "Copy link" }).click();
  await expect(page.locator("#status")).toContainText("works only where this same file is");
  const link = await page.getByLabel("Link", { exact: true }).inputValue();
  expect(link).toBe(`${pageUrl}#input=${encodeURIComponent("i 5 7 -1\nd 5\nf\n")}&step=2`);
  const other = await context.newPage();
  await other.goto(link);
  await expect(other.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(other.getByRole("slider", { name: "Timeline" })).toHaveValue("2");
  await expect(other.locator("#log kbd")).toHaveText(["i 5 7 -1\n", "d 5\n", "f\n"]);
  // A step past the end goes to the last; a fragment that can not be read
  // opens an empty session and says why.
  const last = engine.run("p\n").steps.count - 1;
  await playground.open(`#input=p%0A&step=999`);
  await expect(slider).toHaveValue(`${last}`);
  for (const [fragment, why] of [
    ["#input=%E0%A4%A", "not properly encoded"],
    ["#step=3", "no input"],
    ["#input=%", "not properly encoded"],
    [`#input=${"p".repeat(256 * 1024)}`, "longer than 256 KiB"],
  ]) {
    await playground.open(fragment);
    await expect(page.getByRole("alert")).toContainText(why);
    expect(await playground.output()).toBe(native(""));
  }
  await playground.shot("link-error");
});

test("markup in a link is shown as text", async ({ playground }) => {
  const { page } = playground;
  const markup = '<img src=x onerror="document.title=1"><b>bold</b>';
  await playground.open(`#input=${encodeURIComponent(`${markup}\n`)}`);
  await expect(page.locator("#log kbd")).toHaveText([`${markup}\n`]);
  await expect(page.locator("img, b:not(.legend b)")).toHaveCount(0);
  const slider = page.getByRole("slider", { name: "Timeline" });
  await slider.focus();
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await expect(slider).toHaveAttribute("aria-valuetext", 'Step 1 of 3: "<img": no command');
  expect(await page.title()).toBe("pooled-list playground");
  await playground.shot("markup-as-text");
});

test("the page's policy blocks an injected request and an injected script", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  playground.expectQuiet = false;
  const outcome = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));
    let fetched = "not blocked";
    try {
      await fetch("http://127.0.0.1:9/");
    } catch {
      fetched = "blocked";
    }
    const inline = document.createElement("script");
    inline.textContent = "window.injected = true;";
    document.body.append(inline);
    const loaded = document.createElement("script");
    loaded.src = "http://127.0.0.1:9/injected.js";
    document.body.append(loaded);
    await new Promise((resolve) => setTimeout(resolve, 500));
    return { fetched, injected: window.injected === true, violations };
  });
  expect(outcome.fetched).toBe("blocked");
  expect(outcome.injected).toBe(false);
  expect(outcome.violations).toEqual(expect.arrayContaining(["connect-src", "script-src-elem"]));
  expect(playground.messages.every((m) => m.includes("Content Security Policy"))).toBe(true);
});

test("predict mode: no question skipped, nothing told before the answer, the verdict in view, a fair tally", async ({
  playground,
}) => {
  const { page } = playground;
  await page.setViewportSize({ width: 1366, height: 768 });
  await playground.open();
  await page.getByLabel("Mode").selectOption("predict");
  const question = page.locator("#question");
  const slider = page.getByRole("slider", { name: "Timeline" });
  const fill = "i 1 2 3 4 5 6 7 8 9 10 -1";
  await playground.type([fill]);
  await expect(question).toContainText("Which one?");
  await expect(slider).toHaveValue("1");
  // A line typed while the question is open joins the input; the timeline
  // stays at the question.
  await playground.type(["d 4"]);
  await expect(slider).toHaveValue("1");
  await expect(question).toContainText("Which one?");
  const input = `${fill}\nd 4\n`;
  const run = engine.run(input);
  const inside = async (locator, what) => {
    const box = await locator.boundingBox();
    expect(box, what).not.toBeNull();
    expect(box.y, what).toBeGreaterThanOrEqual(0);
    expect(box.y + box.height, what).toBeLessThanOrEqual(768);
    expect(box.x + box.width, what).toBeLessThanOrEqual(1366);
  };
  // What the page shows while a question is open: no output beyond the
  // step, and nothing that tells records on the list from garbage.
  const noSpoilers = async (at) => {
    const end = stepAt(run.steps, at).outputEnd;
    const shown = await playground.output();
    expect(native(input).startsWith(shown), `output at step ${at}`).toBe(true);
    expect(shown.length, `output at step ${at}`).toBeLessThanOrEqual(end);
    const told = await page.evaluate(() =>
      [
        document.querySelector("#drawing").textContent,
        ...[...document.querySelectorAll("#drawing g.record")].map((g) => g.getAttribute("class")),
        document.querySelector("#table-host").textContent,
      ].join(" "),
    );
    expect(told).not.toMatch(/garbage|on the list|kept|freed/);
  };
  for (let n = 0; n < 10; n++) {
    await expect(question, `hand-out ${n}`).toContainText("Which one?");
    await noSpoilers(Number(await slider.inputValue()));
    for (const [what, locator] of [
      ["question", question],
      ["head", page.locator("#drawing .head").first()],
      ["cursor", page.locator("#drawing .pointer.cursor")],
      ...[...Array(10)].map((_, r) => [`record ${r}`, page.locator(`#drawing g.record[data-address="${r * 3}"]`)]),
    ]) {
      if (n === 0) await inside(locator, what);
    }
    if (n === 0) await playground.shot("predict-question-1366");
    await page.locator(`#choices button[data-choice="${n * 3}"]`).click();
    await expect(page.locator("#verdict")).toHaveText(
      /^Right: it hands out record \d+ \(at \d+\), as you chose, because the scan from the cursor at record /,
    );
    if (n === 0) {
      await inside(page.locator("#verdict"), "verdict");
      await playground.shot("predict-verdict-1366");
    }
    await expect(page.locator("#tally-text")).toHaveText(`Predictions: ${n + 1} of ${n + 1} right, 0 shown`);
    await page.getByRole("button", { name: "One step forward" }).click();
  }
  // The end: every question settled, so → goes on to the end.
  await slider.focus();
  await page.keyboard.press("End");
  await expect(slider).toHaveValue(`${run.steps.count - 1}`);
  expect(await playground.output()).toBe(native(input));
  // A verdict shows at its own step only.
  await page.keyboard.press("Home");
  await expect(question).toBeHidden();
  await page.keyboard.press("ArrowRight");
  await expect(page.locator("#verdict")).toBeHidden();
  await page.keyboard.press("ArrowRight");
  await expect(page.locator("#verdict")).toHaveText(/^Right: /);
  await expect(page.locator("#verdict")).toHaveCount(1);

  // Undo takes back "d 4", then the last command of the fill whole; typing
  // the fill again asks nothing already settled, and the tally stays.
  await page.getByRole("button", { name: "Undo" }).click();
  await page.getByRole("button", { name: "Undo" }).click();
  expect(await playground.output()).toBe(native(""));
  await playground.type([fill]);
  await expect(slider).toHaveValue(`${engine.run(`${fill}\n`).steps.count - 1}`);
  await expect(page.locator("#tally-text")).toHaveText("Predictions: 10 of 10 right, 0 shown");

  // A collection's question: "nothing" and the records exclude each other;
  // Check with no choice asks for one; Show me reveals and is not counted.
  await playground.type(["d 5", "i 11 -1"]);
  await expect(question).toContainText("Which records will it free?");
  await page.getByRole("button", { name: "Check" }).click();
  await expect(page.locator("#verdict")).toHaveText("Choose the records it frees, or nothing, then Check.");
  const nothing = page.getByRole("button", { name: "nothing", exact: true });
  const record4 = page.getByRole("button", { name: "record 4 (at 12)", exact: true });
  await record4.click();
  await nothing.click();
  await expect(record4).toHaveAttribute("aria-pressed", "false");
  await record4.click();
  await expect(nothing).toHaveAttribute("aria-pressed", "false");
  await page.getByRole("button", { name: "Check" }).click();
  await expect(page.locator("#verdict")).toHaveText(
    /^Right: it frees .*, as you chose, because the walk from the head keeps records 9 \(at 27\)/,
  );
  await page.getByRole("button", { name: "One step forward" }).click();
  await expect(question).toContainText("Which one?");
  await page.getByRole("button", { name: "Show me" }).click();
  await expect(page.locator("#verdict")).toHaveText(/^Shown: it hands out record 4 \(at 12\)/);
  await expect(page.locator("#tally-text")).toHaveText("Predictions: 11 of 11 right, 1 shown");
  // The list of questions jumps to a question's step.
  await page.locator("#tally-text").click();
  await expect(page.locator("#tally-list li")).toHaveCount(12);
  await page.locator("#tally-list button").first().click();
  await expect(slider).toHaveValue("2");

  // A reload brings back the typed session, the step and the mode.
  await page.waitForFunction(() => location.hash.includes("predict=1") && location.hash.includes("step=2&"));
  await page.reload();
  await expect(page.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(page.getByLabel("Mode")).toHaveValue("predict");
  await expect(slider).toHaveValue("2");
  // The tally too: a question answered stays answered.
  await expect(page.locator("#tally-text")).toHaveText("Predictions: 11 of 11 right, 1 shown");
  expect((await playground.save("Save input")).text).toBe(`${fill}\nd 5\ni 11 -1\n`);
});

test("predict questions and verdicts at a laptop, a small laptop and a phone, in light and dark", async ({
  playground,
}) => {
  const { page } = playground;
  const session = `#input=${encodeURIComponent("i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\n")}&step=15&predict=1`;
  for (const [width, height] of [
    [1366, 768],
    [1024, 768],
    [390, 844],
  ]) {
    for (const scheme of ["light", "dark"]) {
      await page.setViewportSize({ width, height });
      await page.emulateMedia({ colorScheme: scheme });
      // A fresh page each time, with a tally of its own.
      await page.goto("about:blank");
      await playground.open(session);
      await expect(page.locator("#question")).toContainText("Which records will it free?");
      await page.screenshot({ path: join(env.PLAYGROUND_RESULTS, "screenshots", `question-${width}-${scheme}.png`) });
      await page.getByRole("button", { name: "record 4 (at 12)", exact: true }).click();
      await page.getByRole("button", { name: "Check" }).click();
      await expect(page.locator("#verdict")).toHaveText(/^Right: /);
      await page.screenshot({ path: join(env.PLAYGROUND_RESULTS, "screenshots", `verdict-${width}-${scheme}.png`) });
      // The next question, opened by a move, has the focus, and is in the
      // window however narrow.
      await page.getByRole("button", { name: "One step forward" }).click();
      await expect(page.locator("#question")).toContainText("Which one?");
      await expect(page.locator("#choices button").first()).toBeFocused();
      const box = await page.locator("#question").boundingBox();
      expect(box.y, `${width}`).toBeGreaterThanOrEqual(0);
      expect(box.y + box.height, `${width}`).toBeLessThanOrEqual(height);
    }
  }
});

test("the Numbers field: Enter inserts, a negative number is refused there, and ↑ brings back a line", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open();
  await expect(page.getByLabel("Input", { exact: true })).toBeFocused();
  const numbers = page.getByLabel("Numbers");
  await numbers.fill("5 -1");
  await numbers.press("Enter");
  await expect(page.locator("#numbers-message")).toHaveText('"-1" is not a whole number from 0 to 2147483647.');
  await expect(numbers).toHaveAttribute("aria-invalid", "true");
  await expect(page.locator("#log kbd")).toHaveCount(0);
  await numbers.fill("5 7");
  await numbers.press("Enter");
  await expect(page.locator("#log kbd")).toHaveText(["i 5 7 -1\n"]);
  const line = page.getByLabel("Input", { exact: true });
  await playground.type(["p"]);
  await line.press("ArrowUp");
  await expect(line).toHaveValue("p");
  await line.press("ArrowUp");
  await expect(line).toHaveValue("i 5 7 -1");
  await line.press("ArrowDown");
  await line.press("ArrowDown");
  await expect(line).toHaveValue("");
  // The last step says the program waits; after q, that the session ended.
  await expect(page.locator("#narration")).toHaveText(/The program waits for more input: a command word\.$/);
  await playground.type(["q"]);
  await expect(page.locator("#narration")).toHaveText(/Then q ends the session\.$/);
});

test("a session too long for the address bar comes back on a reload too, at its step", async ({ playground }) => {
  const { page } = playground;
  await playground.open();
  const session = "i 1 2 3 -1\np\nd 2\nf\n".repeat(800); // 16 KiB and more
  await page
    .locator("#open-file")
    .setInputFiles({ name: "long.txt", mimeType: "text/plain", buffer: Buffer.from(session) });
  const slider = page.getByRole("slider", { name: "Timeline" });
  await slider.focus();
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => history.state?.at === 1 && location.hash === "");
  await page.reload();
  await expect(page.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(slider).toHaveValue("1");
  expect((await playground.save("Save input")).text).toBe(session);
});

test("Undo brings back a session that an example or New session replaced, and Redo puts it back", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open();
  await playground.type(["i 1 2 -1", "d 1"]);
  await page.getByText("Lessons", { exact: true }).click();
  await page.getByRole("link", { name: "How the sort relinks" }).click();
  await expect(page.locator("#log kbd")).toHaveText(["i 3 1 3 2 -1\n", "p\n", "s\n", "p\n"]);
  await page.getByRole("button", { name: "Undo" }).click();
  await expect(page.locator("#log kbd")).toHaveText(["i 1 2 -1\n", "d 1\n"]);
  await page.getByRole("button", { name: "Redo" }).click();
  await expect(page.locator("#log kbd")).toHaveText(["i 3 1 3 2 -1\n", "p\n", "s\n", "p\n"]);
  await page.getByRole("button", { name: "New session" }).click();
  expect(await playground.output()).toBe(native(""));
  await page.getByRole("button", { name: "Undo" }).click();
  expect(await playground.output()).toBe(native("i 3 1 3 2 -1\np\ns\np\n"));
  // A link's step out of range is clamped, not a reason to drop its session.
  await playground.open(`#input=p%0A&step=-5`);
  await expect(page.getByRole("slider", { name: "Timeline" })).toHaveValue("0");
  expect(await playground.output()).toBe(native("p\n"));
});

test("the tour's lessons open as links, and embed mode shows only the drawing, the timeline and the narration", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open();
  await page.getByText("Lessons", { exact: true }).click();
  const examples = page.locator("#examples a");
  await expect(examples).toHaveCount(7);
  await page.getByRole("link", { name: "How the sort relinks" }).click();
  await expect(page).toHaveURL(/#lesson=%7B/);
  await expect(page.locator("#log kbd")).toHaveText(["i 3 1 3 2 -1\n", "p\n", "s\n", "p\n"]);
  expect(await playground.output()).toBe(native("i 3 1 3 2 -1\np\ns\np\n"));
  await expect(page.locator("#stop-label")).toHaveText(/^Stop 1 of \d+$/);

  await playground.open(`#input=${encodeURIComponent("i 1 2 -1\nd 1\ng\n")}&step=3&embed=1`);
  for (const hidden of ["#log", "#line", "#table-host", "header", "#mode", "#save-picture"]) {
    await expect(page.locator(hidden)).toBeHidden();
  }
  for (const shown of ["#drawing svg", "#timeline", "#narration"]) await expect(page.locator(shown)).toBeVisible();
  await expect(page.locator("#narration")).toHaveText(/^Inserted 2: /);
  await playground.shot("embed");
});

test("Save picture gives a standalone SVG with its colours and fonts inside", async ({ playground }) => {
  const { page } = playground;
  await page.emulateMedia({ colorScheme: "dark" });
  await playground.open(`#input=${encodeURIComponent("i 1 2 -1\nd 1\n")}`);
  const { name, text: svg } = await playground.save("Save picture", "utf8");
  expect(name).toBe("pooled-list-step-6.svg");
  expect(svg).toMatch(/^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg [^>]*xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  expect(svg).not.toContain("var(--");
  expect(svg).toContain("font-family");
  expect(svg).toContain("#14161c");
  // Shown on its own, it looks as on the page.
  const viewer = await page.context().newPage();
  await viewer.setContent(svg.replace(/^<\?xml[^>]*>\n/, ""));
  await expect(viewer.locator("svg title")).toContainText("Garbage: record 0 (at 0).");
  await viewer.screenshot({ path: join(env.PLAYGROUND_RESULTS, "screenshots", "saved-picture.png") });
});

test("an accessibility audit finds nothing, in light and in dark, and a phone and 200% zoom lose nothing", async ({
  playground,
}) => {
  const { page } = playground;
  const axe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  // At step 1, the next step hands out a record: predict mode asks.
  const session = `#input=${encodeURIComponent("i 1 2 3 -1\nd 2\nf\n")}&step=1`;
  for (const scheme of ["light", "dark"]) {
    await page.emulateMedia({ colorScheme: scheme });
    await playground.open(session);
    await page.getByLabel("Mode").selectOption("predict");
    await page.getByRole("button", { name: "One step forward" }).click();
    await expect(page.locator("#question")).toBeVisible();
    // The menus open over the page, Help over the drawing's controls.
    await page.getByText("Lessons", { exact: true }).click();
    await page.getByText("Help", { exact: true }).click();
    await page.evaluate(axe);
    const violations = await page.evaluate(async () => {
      const results = await window.axe.run(document, { resultTypes: ["violations"] });
      return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    });
    expect(violations, scheme).toEqual([]);
    await playground.shot(`audit-${scheme}`);
    // Escape closes the menu that has the focus, a click outside the other.
    await page.keyboard.press("Escape");
    await expect(page.locator("details.help")).not.toHaveAttribute("open");
    await page.locator("#narration").click();
    await expect(page.locator("details.examples")).not.toHaveAttribute("open");
  }
  // A phone, 360 pixels wide, and a window of 1280 at 200%: the panes
  // stack, nothing spills over, and the session can still be typed.
  for (const [name, width] of [
    ["phone-360", 360],
    ["zoom-200", 640],
  ]) {
    await page.setViewportSize({ width, height: 740 });
    await page.emulateMedia({ colorScheme: "light" });
    await playground.open(session);
    const spill = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    expect(spill, name).toBeLessThanOrEqual(0);
    const [consoleBox, poolBox] = [
      await page.locator(".console-pane").boundingBox(),
      await page.locator(".pool-pane").boundingBox(),
    ];
    expect(poolBox.y, name).toBeGreaterThan(consoleBox.y + consoleBox.height - 1);
    await playground.shot(name);
  }
  await page.emulateMedia({ colorScheme: "dark" });
  await playground.shot("dark-phone-360");
});
