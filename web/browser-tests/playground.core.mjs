// The playground's core in Firefox or WebKit, opened from disk: a session
// from a link, saved byte for byte as the native program prints it; the
// timeline by keyboard; a typed line; a predict question; answers that can
// be read in their buttons; command buttons that follow what the program
// waits for; a Do it exercise; a lesson taken; a quiet console; a
// screenshot. The whole suite runs in Chromium (playground.browser.mjs);
// these bodies are written once against the small interface of
// browsers.mjs and run in whichever engine PLAYGROUND_BROWSER names.
//
// Environment: PLAYGROUND_BROWSER (firefox or webkit), FIREFOX (its
// program), WEBKIT_DRIVER and WEBKIT_BROWSER (WebKitWebDriver and its
// MiniBrowser), PLAYGROUND (the page), PLAYGROUND_RESULTS (where
// screenshots go), POOLED_LIST_PROGRAM (the native program),
// POOLED_LIST_ENGINE (the .wasm), POOLED_LIST_SOURCE (the source tree).

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { isDeepStrictEqual } from "node:util";

import { launchFirefox, launchWebKit } from "./browsers.mjs";

const env = process.env;
const pageUrl = pathToFileURL(env.PLAYGROUND).href;
const { instantiateEngine, actionAt } = await import(
  pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/engine/engine.js")).href
);
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const lastStep = (input) => engine.run(input).steps.count - 1;
const native = (input) => spawnSync(env.POOLED_LIST_PROGRAM, [], { input }).stdout.toString("latin1");
const readmeExample = () => {
  const readme = readFileSync(join(env.POOLED_LIST_SOURCE, "README.md"), "utf8");
  return /<!-- example session input -->\n```\n([\s\S]*?)```/.exec(readme)[1];
};
const link = (input, more = "") => `${pageUrl}#input=${encodeURIComponent(input)}${more}`;

let browser;
before(async () => {
  browser =
    env.PLAYGROUND_BROWSER === "webkit"
      ? await launchWebKit({ driverPath: env.WEBKIT_DRIVER, browserPath: env.WEBKIT_BROWSER })
      : await launchFirefox({ executablePath: env.FIREFOX });
  console.log(`in ${browser.version}`);
});
after(() => browser?.close());

const shotPath = (name) => join(env.PLAYGROUND_RESULTS, "screenshots", `${browser.name}-${name}.png`);

// A test of the core: at its end nothing reached the browser console, and
// the window is kept as a screenshot.
function core(name, shot, body) {
  test(name, { timeout: 120000 }, async () => {
    let passed = false;
    try {
      await body();
      passed = true;
    } finally {
      // Kept when the test fails too, without hiding why it failed.
      const taking = browser.screenshot(shotPath(shot));
      await (passed ? taking : taking.catch(() => {}));
    }
    assert.deepEqual(await browser.messages(), [], "messages in the browser console");
  });
}

// Reads from the page until it gives `expected`, as a web-first assertion
// does; fails with the last reading.
async function eventually(what, read, expected, timeout = 10000) {
  const until = Date.now() + timeout;
  let value;
  for (;;) {
    value = await read();
    if (isDeepStrictEqual(value, expected)) return;
    if (Date.now() > until) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.deepEqual(value, expected, what);
}

const slider = () =>
  browser.evaluate(() => {
    const s = document.getElementById("timeline");
    return [s.value, s.getAttribute("aria-valuetext")];
  });
const paneText = () => browser.evaluate(() => document.getElementById("log").innerText.replace(/\u00a0/g, " "));
const visible = (selector) =>
  browser.evaluate((s) => {
    const e = document.querySelector(s);
    return e !== null && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
  }, selector);

// Clicks a Save button and returns the file it hands over, as bytes in a
// latin1 string: the page makes it a blob and clicks a download link,
// which is kept from downloading, so that no engine shows a dialog.
async function save(button) {
  await browser.evaluate(() => {
    if (window.__savedByTests) return;
    const saved = (window.__savedByTests = []);
    const blobs = new Map();
    const createObjectURL = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = createObjectURL.call(URL, blob);
      blobs.set(url, blob);
      return url;
    };
    document.addEventListener(
      "click",
      (e) => {
        const a = e.target.closest?.("a[download]");
        if (!a) return;
        e.preventDefault();
        saved.push({ name: a.download, blob: blobs.get(a.href) });
      },
      true,
    );
  });
  await browser.click(button);
  return browser.evaluate(async () => {
    const { name, blob } = window.__savedByTests.shift() ?? {};
    if (!blob) return null;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = "";
    for (const b of bytes) text += String.fromCharCode(b);
    return { name, text };
  });
}

core("a link opens the session at its step, and Save output gives the program's bytes", "link", async () => {
  const input = readmeExample();
  await browser.open(link(input, "&step=3"));
  const last = lastStep(input);
  assert.deepEqual(await slider(), ["3", `Step 3 of ${last}: insert 7`]);
  assert.deepEqual(await save("#save-output"), { name: "pooled-list-output.txt", text: native(input) });
  assert.deepEqual(await save("#save-input"), { name: "pooled-list-input.txt", text: input });
});

core("the timeline by keyboard", "timeline", async () => {
  const input = "i 5 7 -1\np\nd 5\ng\n";
  await browser.open(link(input));
  const last = lastStep(input);
  assert.deepEqual(await slider(), [`${last}`, `Step ${last} of ${last}: g: force a collection`]);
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
    await browser.press("#timeline", key);
    await eventually(key, slider, [`${value}`, `Step ${value} of ${last}: ${label}`]);
  }
});

core("a line typed into Input is echoed and run", "typed", async () => {
  await browser.open(pageUrl);
  await browser.type("#line", "i 5 7 -1");
  await browser.press("#line", "Enter");
  await browser.type("#line", "p");
  await browser.press("#line", "Enter");
  const input = "i 5 7 -1\np\n";
  const printed = native(input);
  // What p printed, line by line, as the pane shows it, with the echo of
  // the first line; the pane may render only the lines in view, and these
  // are.
  const wanted = ["i 5 7 -1", ...printed.split("\n").filter((l) => l.trim() && !l.includes("Your Command"))];
  assert.ok(printed.includes("content of myList"), printed);
  const shown = async () => {
    const text = await paneText();
    return wanted.filter((line) => !text.includes(line.trim()));
  };
  await eventually("lines missing from the pane", shown, []);
  assert.equal(await browser.evaluate(() => document.getElementById("line").value), "");
  assert.deepEqual(await save("#save-output"), { name: "pooled-list-output.txt", text: printed });
});

core("predict mode asks which record the insertion gets, and a right answer is right", "predict", async () => {
  await browser.open(pageUrl);
  // The Mode menu, set as choosing from it sets it: the two drivers share no
  // one way to choose from a menu.
  await browser.evaluate(() => {
    const mode = document.getElementById("mode");
    mode.value = "predict";
    mode.dispatchEvent(new Event("change"));
  });
  assert.equal(await browser.evaluate(() => document.getElementById("mode").value), "predict");
  await browser.type("#line", "i 1 2 -1");
  await browser.press("#line", "Enter");
  await eventually("the question shown", () => visible("#question"), true);
  await browser.click('#choices button[data-choice="0"]');
  // Only its first word: the sentence after it is the narration's.
  const verdict = async () => {
    const text = await browser.evaluate(() => document.getElementById("verdict").textContent);
    return text.startsWith("Right") ? "Right" : text;
  };
  await eventually("the verdict", verdict, "Right");
});

core("every answer to delete's question can be read whole in its button", "answers", async () => {
  // The link of d 5 in a full pool: eleven answers, the longest a learner
  // meets, asked before the action that rewrites it.
  const input = "i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\n";
  const result = engine.run(input);
  const at = result.steps.count - 2;
  const part = engine.actions(result, at);
  let act = 0;
  while (actionAt(part, act).kind !== "deleteRelinks") act++;
  await browser.open(link(input, `&step=${at}&detail=action&action=${act}&predict=1`));
  await eventually(
    "the question",
    () => browser.evaluate(() => document.getElementById("choices").childElementCount),
    11,
  );
  const cut = () =>
    browser.evaluate(() =>
      [...document.querySelectorAll("#choices button")]
        .filter((b) => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight)
        .map((b) => b.textContent),
    );
  assert.deepEqual(await cut(), []);
});

core("the command buttons send command words only where the program waits for one", "commands", async () => {
  await browser.open(pageUrl);
  await browser.click('[data-send="d"]');
  const message = () => browser.evaluate(() => document.getElementById("numbers-message").textContent);
  await eventually("d without a number", message, "Type the key to delete in Numbers, then d delete.");
  await browser.type("#line", "i 1 2");
  await browser.press("#line", "Enter");
  const off = () =>
    browser.evaluate(() => [...document.querySelectorAll("[data-send]")].map((b) => b.disabled).every(Boolean));
  await eventually("every command button off", off, true);
  assert.match(
    await browser.evaluate(() => document.getElementById("commands-note").textContent),
    /^The program waits for an integer, the next key to insert/,
  );
  await browser.type("#line", "-1");
  await browser.press("#line", "Enter");
  await eventually("on again", off, false);
});

core("a Do it exercise, done pick by pick, each pick right", "exercise", async () => {
  const { doSteps } = await import(pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/model/do_steps.js")).href);
  const { exerciseStart, makeExercise } = await import(
    pathToFileURL(join(env.POOLED_LIST_SOURCE, "web/model/exercise.js")).href
  );
  // The picks the engine's actions make, in order.
  const result = engine.run(makeExercise("delete", 7).input);
  const picks = [];
  const start = exerciseStart({
    count: result.steps.count,
    step: (i) => ({ actions: result.steps.actions[i], kind: "" }),
  });
  for (let at = start; at < result.steps.count - 1; at++) {
    const part = engine.actions(result, at);
    const actions = [...Array(part.count).keys()].map((k) => actionAt(part, k)).filter((a) => a.step === at);
    for (const { kind, expect } of doSteps(actions)) {
      if (kind === "auto") continue;
      const { on, address, name } = expect;
      picks.push(on === "control" ? `control:${name}` : address === undefined ? on : `${on}:${address}`);
    }
  }
  await browser.open(`${pageUrl}#exercise=delete-7`);
  const said = () => browser.evaluate(() => document.getElementById("do-said").textContent.split(":")[0]);
  for (const pick of picks) {
    await browser.press(`#drawing [data-pick="${pick}"], #do-controls [data-pick="${pick}"]`, "Enter");
    await eventually(`the pick ${pick}`, said, "Right");
  }
  const score = () => browser.evaluate(() => document.getElementById("score-text").textContent);
  await eventually(
    "the score",
    score,
    `This exercise: ${picks.length} of ${picks.length} steps right, 0 fixed, 0 shown.`,
  );
});

core(
  "a lesson from its link, taken stop by stop: its caption as text, its question, Next and Back",
  "lesson",
  async () => {
    const lesson = {
      title: "A <b>short</b> lesson",
      input: "i 1 2 -1\np\n",
      stops: [
        { step: 0, action: null, caption: "Ten <i>free</i> records & no list.", ask: null },
        { step: 1, action: null, caption: "Where does 1 go?", ask: "predict" },
        { step: lastStep("i 1 2 -1\np\n"), action: null, caption: "The list report.", ask: null },
      ],
    };
    const compact = JSON.stringify({ format: "pooled-list-lesson", version: 1, ...lesson });
    await browser.open(`${pageUrl}#lesson=${encodeURIComponent(compact)}`);
    const pane = () =>
      browser.evaluate(() =>
        ["lesson-title", "stop-label", "stop-caption"].map((id) => document.getElementById(id).textContent),
      );
    await eventually("the first stop", pane, [
      "A <b>short</b> lesson",
      "Stop 1 of 3",
      "Ten <i>free</i> records & no list.",
    ]);
    assert.equal(await browser.evaluate(() => document.querySelectorAll("#lesson-pane b, #lesson-pane i").length), 0);
    await browser.click("#stop-next");
    await eventually("the question", () => visible("#question"), true);
    assert.equal(await browser.evaluate(() => document.getElementById("stop-label").textContent), "Stop 2 of 3");
    await browser.click('#choices button[data-choice="0"]');
    const verdict = () => browser.evaluate(() => document.getElementById("verdict").textContent.split(":")[0]);
    await eventually("the verdict", verdict, "Right");
    await browser.click("#stop-next");
    await eventually("the last stop", pane, ["A <b>short</b> lesson", "Stop 3 of 3", "The list report."]);
    assert.equal(await browser.evaluate(() => document.getElementById("stop-next").disabled), true);
    await browser.click("#stop-back");
    await eventually("back at the question's stop", verdict, "Right");
  },
);

core("the console stays quiet, and what would break that is heard", "quiet", async () => {
  await browser.open(link("i 1 2 3 -1\nd 2\ng\ns\nf\n"));
  assert.deepEqual(await browser.messages(), []);
  // The watch itself: an error nobody catches, a console error, and a
  // request the page's policy blocks are all heard, in this engine too.
  await browser.evaluate(() => {
    setTimeout(() => {
      throw new Error("thrown on purpose");
    });
    console.error("written on purpose");
    fetch("http://127.0.0.1:9/").catch(() => {});
  });
  // WebKit tells of an error thrown by the driver's script only as "Script
  // error.", as it does for a script from another origin.
  const expected = [
    /^page error: .*(thrown on purpose|Script error)/,
    /^error: written on purpose$/,
    /^policy: connect-src/,
  ];
  const unheard = async () => {
    const heard = await browser.messages();
    const missing = expected.filter((m) => !heard.some((text) => m.test(text))).map(String);
    return missing.length === 0 ? null : { missing, heard };
  };
  await eventually("what was not heard, beside what was", unheard, null);
  await browser.open(pageUrl);
});

test("a screenshot of the window is kept, and it is not blank", async () => {
  await browser.open(link(readmeExample(), "&step=8"));
  const path = shotPath("screenshot");
  await browser.screenshot(path);
  const png = readFileSync(path);
  assert.equal(png.subarray(0, 8).toString("latin1"), "\x89PNG\r\n\x1a\n");
  const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
  assert.ok(width >= 1000 && width <= 1280 && height >= 600, `${width}×${height}`);
  // A window of one colour packs into a few kilobytes; the page's text and
  // drawing take many more.
  assert.ok(png.length > 40000, `${png.length} bytes`);
});
