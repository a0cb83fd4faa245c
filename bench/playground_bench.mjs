// Times the playground in Debian's Chromium, opened from disk: from opening
// the file to its first drawing, and from Enter to the updated drawing in
// sessions of 100, 1,000 and 10,000 commands. Prints one Markdown table.
// Usage: node bench/playground_bench.mjs PLAYGROUND.html MAKE_SESSION PLAYWRIGHT_CORE_DIR [RUNS]

import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const [pagePath, makeSession, playwrightDir, runs = "11"] = process.argv.slice(2);
const { chromium } = await import(pathToFileURL(join(playwrightDir, "index.mjs")).href);
const url = pathToFileURL(pagePath).href;
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  chromiumSandbox: false,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
});
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });

// Opening: the page marks its first drawing.
const opening = [];
for (let i = 0; i < Number(runs); i++) {
  await page.goto(`${url}#r${i}`);
  await page.waitForSelector("body[data-ready=true]");
  opening.push(await page.evaluate(() => performance.getEntriesByName("first-drawing")[0].startTime));
  await page.goto("about:blank");
}

// Enter: the line sent, the engine run on the whole session, the pane, the
// drawing and the table updated, and the layout done.
const rows = [];
for (const commands of [100, 1000, 10000]) {
  const session = spawnSync(makeSession, [`${commands}`, "7"]).stdout.toString().replace(/q\n$/, "");
  await page.goto(`${url}#input=${encodeURIComponent(session)}`);
  await page.waitForSelector("body[data-ready=true]");
  const times = [];
  for (let i = 0; i < Number(runs); i++) {
    times.push(
      await page.evaluate(() => {
        const line = document.getElementById("line");
        line.value = "f";
        const start = performance.now();
        document.getElementById("line-form").requestSubmit();
        void document.body.offsetHeight;
        return performance.now() - start;
      }),
    );
    await page.getByRole("button", { name: "Undo" }).click();
  }
  rows.push(`| ${commands} | ${session.length} bytes | ${ms(median(times))} |`);
}
await browser.close();

const file = readFileSync(pagePath);
console.log(`| playground.html | gzipped | open to first drawing, median |
|---|---|---|
| ${file.length} bytes | ${gzipSync(file, { level: 9 }).length} bytes | ${ms(median(opening))} |

| session, commands | input | Enter to updated drawing, median |
|---|---|---|
${rows.join("\n")}`);
