// The console's lines against a model that builds the whole text: the
// output with each echo put in at its step, split at line ends. Sessions run
// by the engine, short ones with blank lines, CR LF and a quit, and one of
// the benchmark's generated sessions.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { ConsoleText, upperBound } from "./console.js";
import { instantiateEngine } from "../engine/engine.js";
import { echoPlaces, sameSteps } from "./timeline.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const decoder = new TextDecoder();

const generated = spawnSync(process.env.POOLED_LIST_MAKE_SESSION, ["300", "5"]).stdout.toString("latin1");
const SESSIONS = [
  "",
  "p\n",
  "i 5\n7 -1\n\np\nq\nafter q\n",
  "i 1 2 -1\r\nd 2\n\tp\n",
  "i 1 2 3 4 5 6 7 8 9 10 11 -1\nf\nd 3\ng\nzz\ni 4 x\n",
  "p", // no line end after the last line
  generated.replace(/q\n$/, ""),
];

const session = (text) => {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  return { input, result, echoes: echoPlaces(input, result) };
};

// The text shown after step `cut` (null: all), put together.
function model({ result, echoes }, cut = null) {
  const { output, steps } = result;
  const last = cut ?? steps.count;
  const end = cut === null ? output.length : steps.outputEnd[cut];
  let text = "";
  let at = 0;
  for (const echo of echoes) {
    if (echo.step > last) break;
    const place = steps.outputEnd[echo.step];
    text += decoder.decode(output.subarray(at, place)) + `${echo.text}\n`;
    at = place;
  }
  return text + decoder.decode(output.subarray(at, end));
}

test("upperBound finds the first value above x", () => {
  const values = Uint32Array.from([0, 2, 2, 5]);
  for (const [x, want] of [
    [-1, 0],
    [0, 1],
    [1, 1],
    [2, 3],
    [4, 3],
    [5, 4],
    [9, 4],
  ]) {
    assert.equal(upperBound(values, x), want, `${x}`);
  }
  assert.equal(upperBound(values, 9, 2), 2);
});

test("the lines are the whole text's, with or without a cut after any step", () => {
  for (const text of SESSIONS) {
    const s = session(text);
    const lines = new ConsoleText(s.result, s.echoes);
    const cuts = [null, ...Array.from({ length: s.result.steps.count }, (_, i) => i)];
    for (const cut of text === SESSIONS.at(-1) ? cuts.filter((c) => c === null || c % 97 === 0) : cuts) {
      const want = model(s, cut);
      const where = `${JSON.stringify(text.slice(0, 30))} cut ${cut}`;
      assert.equal(lines.text(cut), want, where);
      const count = lines.linesAfter(cut);
      assert.equal(count, want.split("\n").length, where);
      assert.equal(lines.lines(0, count - 1, cut), want, where);
    }
    // Widths are those of the lines, in bytes.
    const all = model(s).split("\n");
    assert.equal(lines.widest, Math.max(...all.map((l) => new TextEncoder().encode(l).length)));
  }
});

test("each step's output is in the lines stepLines gives, as pieces of that step", () => {
  for (const text of SESSIONS.slice(0, -1)) {
    const s = session(text);
    const lines = new ConsoleText(s.result, s.echoes);
    const { output, steps } = s.result;
    for (let i = 0; i < steps.count; i++) {
      const where = `${JSON.stringify(text)} step ${i}`;
      const [first, last] = lines.stepLines(i);
      const printed = decoder.decode(output.subarray(i === 0 ? 0 : steps.outputEnd[i - 1], steps.outputEnd[i]));
      const mine = (n) => lines.pieces(n, null, i).filter((p) => !p.echo && p.step === i);
      for (let n = 0; n < lines.count; n++) {
        if (n < first || n > last) assert.deepEqual(mine(n), [], `${where} line ${n}`);
      }
      const shown = [];
      for (let n = first; n <= last; n++)
        shown.push(
          mine(n)
            .map((p) => p.text)
            .join(""),
        );
      // The line end that ends the output ends the last line.
      assert.equal(shown.join("\n"), printed.replace(/\n$/, ""), where);
      // A step that printed nothing is marked where it would have printed.
      if (printed === "") assert.deepEqual(mine(first), [{ text: "", step: i, echo: false }], where);
    }
  }
});

test("a longer or shorter run of the same session keeps the lines before the change, as a new index has them", () => {
  const text = SESSIONS.at(-1);
  const ends = [...text.matchAll(/\n/g)].map((m) => m.index + 1);
  // Lines typed one by one, then taken back one by one, and a session
  // that differs from the second line on.
  const prefixes = [...ends.slice(0, 40), ...ends.slice(20, 39).reverse()].map((end) => text.slice(0, end));
  prefixes.push(`${text.slice(0, ends[0])}zz\n${text.slice(ends[1], ends[30])}`);
  // A line typed after a last line with no line end joins it: the echo of
  // a step both runs share changes.
  prefixes.push("i 1 2", "i 1 2x\n", "i 1 2x\nf\n");
  let before = session(prefixes[0]);
  let lines = new ConsoleText(before.result, before.echoes);
  for (const prefix of prefixes.slice(1)) {
    const now = session(prefix);
    const same = sameSteps(before.input, before.result, now.input, now.result);
    const earlier = echoPlaces(before.input, before.result);
    const echoes = echoPlaces(now.input, now.result, earlier, same);
    assert.deepEqual(echoes, now.echoes, JSON.stringify(prefix.slice(-20)));
    lines = new ConsoleText(now.result, echoes, lines, same);
    const fresh = new ConsoleText(now.result, now.echoes);
    const where = `${prefix.length} bytes, ${same} steps alike`;
    assert.equal(lines.count, fresh.count, where);
    for (const array of ["start", "echoesBefore", "width"]) {
      assert.deepEqual(lines[array].subarray(0, lines.count), fresh[array].subarray(0, fresh.count), where);
    }
    assert.equal(lines.widest, fresh.widest, where);
    assert.equal(lines.text(), model(now), where);
    before = now;
  }
});
