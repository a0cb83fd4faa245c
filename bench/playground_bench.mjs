// Times the playground opened from disk, in Debian's Chromium (Playwright)
// and Firefox ESR (Puppeteer over WebDriver BiDi). The file and its first
// drawing, then, on generated sessions of 1,000, 10,000, 30,000 and 100,000
// commands (the last near the engine's limits: 14 of its 16 MiB of output):
//   - open: the file given to Open input, to the frame that shows it;
//   - step: ← on the timeline, from the key to the next frame, median and
//     worst of a run of presses back from the end;
//   - action: ← stepping by action, the same way: each press into a step
//     before has the engine replay that step's actions;
//   - Enter: a line sent (f), to the next frame;
//   - Undo: that line taken back, the shorter session run again, to the next
//     frame.
// Every time is taken inside the page (performance.now() to the frame after
// the page's own work), so that the driver's round trips do not count.
// Prints two Markdown tables, then one line per target missed.
// Usage: node bench/playground_bench.mjs PLAYGROUND.html MAKE_SESSION NODE_MODULES [RUNS] [ENGINE...]
//   ENGINE: chromium, firefox (both by default); one not installed is left out, saying so.

import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const [pagePath, makeSession, modules, runsText = "11", ...chosen] =
  process.argv.slice(2);
const runs = Number(runsText);
const engines = chosen.length > 0 ? chosen : ["chromium", "firefox"];
const url = pathToFileURL(pagePath).href;
const COMMANDS = [1000, 10000, 30000, 100000];
const STEPS_BACK = 40;
const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const worst = (values) => Math.max(...values);
const ms = (value) =>
  value >= 1000 ? `${(value / 1000).toFixed(2)} s` : `${value.toFixed(1)} ms`;
const TARGETS = {
  firstDrawing: 100,
  update1000: 16,
  stepMedian: 16,
  stepWorst: 50,
  enter: 100,
  open: 1000,
  undo: 100,
};

const require = createRequire(join(modules, "bench.cjs"));
const launchers = {
  chromium: {
    binary: "/usr/bin/chromium",
    package: "chromium",
    async launch() {
      const { chromium } = require("playwright-core");
      const browser = await chromium.launch({
        executablePath: this.binary,
        chromiumSandbox: false,
        args: [
          "--disable-gpu",
          "--disable-background-networking",
          "--disable-component-update",
          "--no-first-run",
        ],
      });
      const page = await browser.newPage({
        viewport: { width: 1280, height: 900 },
      });
      return { browser, page };
    },
  },
  firefox: {
    binary: "/usr/bin/firefox-esr",
    package: "firefox-esr",
    async launch() {
      const puppeteer = require("puppeteer-core");
      const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: this.binary,
        headless: true,
        protocol: "webDriverBiDi",
      });
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      return { browser, page };
    },
  },
};

// Put into the page once it is loaded: what the timings need.
// nextFrame() resolves with the time just after the next frame was drawn:
// a message posted from requestAnimationFrame is handled once the frame's
// style, layout and paint are done. afterUpdate(start) waits for the page to
// write its step label, then for the next frame, and gives the time from
// `start`; the label is written last by every update.
function probes() {
  const nextFrame = () =>
    new Promise((resolve) => {
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      });
    });
  const label = document.getElementById("step-label");
  const afterUpdate = () =>
    new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        observer.disconnect();
        resolve(nextFrame());
      });
      observer.observe(label, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
  window.bench = {
    nextFrame,
    // The session as a file given to Open input.
    async open(text) {
      const input = document.getElementById("open-file");
      const files = new DataTransfer();
      files.items.add(new File([text], "session.txt", { type: "text/plain" }));
      input.files = files.files;
      const updated = afterUpdate();
      const start = performance.now();
      input.dispatchEvent(new Event("change"));
      return (await updated) - start;
    },
    // Arms the timing of the next key: from the key's arrival (a listener
    // on the window, before the page's own) to the frame after the update.
    armKey() {
      this.key = new Promise((resolve) => {
        const updated = afterUpdate();
        window.addEventListener(
          "keydown",
          () => {
            const start = performance.now();
            updated.then((end) => resolve(end - start));
          },
          { capture: true, once: true },
        );
      });
    },
    async enter(line) {
      document.getElementById("line").value = line;
      const updated = afterUpdate();
      const start = performance.now();
      document.getElementById("line-form").requestSubmit();
      return (await updated) - start;
    },
    async click(id) {
      const updated = afterUpdate();
      const start = performance.now();
      document.getElementById(id).click();
      return (await updated) - start;
    },
    at: () => Number(document.getElementById("timeline").value),
    last: () => Number(document.getElementById("timeline").max),
  };
}

async function load(page, fragment = "") {
  await page.goto(`${url}${fragment}`);
  await page.waitForSelector("body[data-ready=true]");
  await page.evaluate(probes);
}

async function measure(name, page) {
  // Opening the page: its first drawing, an empty session.
  const opening = [];
  for (let i = 0; i < runs; i++) {
    await page.goto(`${url}#r${i}`);
    await page.waitForSelector("body[data-ready=true]");
    opening.push(
      await page.evaluate(
        () => performance.getEntriesByName("first-drawing")[0].startTime,
      ),
    );
    await page.goto("about:blank");
  }
  const rows = [];
  for (const commands of COMMANDS) {
    // Without its q, so that lines can be typed after it.
    const session = spawnSync(makeSession, [`${commands}`, "7"])
      .stdout.toString("latin1")
      .replace(/q\n$/, "");
    await load(page);
    const opens = [];
    for (let i = 0; i < Math.max(3, Math.ceil(runs / 3)); i++) {
      await page.evaluate(() => document.getElementById("new-session").click());
      opens.push(
        await page.evaluate((text) => window.bench.open(text), session),
      );
    }
    const steps = await page.evaluate(() => window.bench.last() + 1);
    await page.focus("#timeline");
    const back = [];
    for (let i = 0; i < STEPS_BACK; i++) {
      await page.evaluate(() => window.bench.armKey());
      await page.keyboard.press("ArrowLeft");
      back.push(await page.evaluate(() => window.bench.key));
    }
    const detail = (value) =>
      page.evaluate((chosen) => {
        const select = document.getElementById("detail");
        select.value = chosen;
        select.dispatchEvent(new Event("change"));
      }, value);
    await detail("action");
    await page.focus("#timeline");
    const actions = [];
    for (let i = 0; i < STEPS_BACK; i++) {
      await page.evaluate(() => window.bench.armKey());
      await page.keyboard.press("ArrowLeft");
      actions.push(await page.evaluate(() => window.bench.key));
    }
    await detail("read");
    const enters = [];
    const undos = [];
    for (let i = 0; i < runs; i++) {
      enters.push(await page.evaluate(() => window.bench.enter("f")));
      undos.push(await page.evaluate(() => window.bench.click("undo")));
    }
    rows.push({
      name,
      commands,
      steps,
      input: session.length,
      opens,
      back,
      actions,
      enters,
      undos,
    });
  }
  return { name, opening, rows };
}

const results = [];
const notes = [];
for (const name of engines) {
  const launcher = launchers[name];
  if (!existsSync(launcher.binary)) {
    notes.push(
      `${name} is not timed: it needs ${launcher.binary} (Debian package ${launcher.package})`,
    );
    continue;
  }
  const { browser, page } = await launcher.launch();
  try {
    results.push(await measure(name, page));
  } finally {
    await browser.close();
  }
}

const file = readFileSync(pagePath);
const missed = [];
const check = (what, value, target) => {
  if (value > target)
    missed.push(`${what}: ${ms(value)}, target ${ms(target)}`);
};
if (file.length > 175 * 1024)
  missed.push(`playground.html: ${file.length} bytes, target 175 KB`);
const firstRows = results.map(({ name, opening }) => {
  check(`${name}, first drawing`, median(opening), TARGETS.firstDrawing);
  return `| ${name} | ${ms(median(opening))} |`;
});
const rows = results.flatMap(({ rows }) =>
  rows.map(
    ({ name, commands, steps, input, opens, back, actions, enters, undos }) => {
      const where = `${name}, ${commands} commands`;
      check(`${where}, step median`, median(back), TARGETS.stepMedian);
      check(`${where}, step worst`, worst(back), TARGETS.stepWorst);
      check(`${where}, action median`, median(actions), TARGETS.stepMedian);
      // Enter runs the engine on the whole session again: its target holds
      // up to 30,000 commands.
      if (commands <= 30000)
        check(
          `${where}, Enter`,
          median(enters),
          commands <= 1000 ? TARGETS.update1000 : TARGETS.enter,
        );
      check(`${where}, open`, median(opens), TARGETS.open);
      check(`${where}, Undo`, median(undos), TARGETS.undo);
      return (
        `| ${name} | ${commands} | ${steps} | ${Math.round(input / 1024)} KiB | ${ms(median(opens))} | ` +
        `${ms(median(back))} | ${ms(worst(back))} | ${ms(median(actions))} | ${ms(worst(actions))} | ` +
        `${ms(median(enters))} | ${ms(median(undos))} |`
      );
    },
  ),
);
console.log(`| playground.html | gzipped |
|---|---|
| ${file.length} bytes | ${gzipSync(file, { level: 9 }).length} bytes |

| browser | open to first drawing, median |
|---|---|
${firstRows.join("\n")}

| browser | session, commands | steps | input | open, median | step ←, median | step ←, worst of ${STEPS_BACK} | action ←, median | action ←, worst | Enter, median | Undo, median |
|---|---|---|---|---|---|---|---|---|---|---|
${rows.join("\n")}`);
for (const note of notes) console.log(`\n${note}`);
if (missed.length > 0)
  console.log(`\n${missed.map((line) => `missed: ${line}`).join("\n")}`);
