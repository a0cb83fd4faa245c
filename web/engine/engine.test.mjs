// The engine against the native program: the same output byte for byte,
// steps that agree with the reports the program printed, and sessions beyond
// the limits refused cleanly.
//
// Environment: POOLED_LIST_ENGINE (the .wasm), POOLED_LIST_PROGRAM (the
// native program), POOLED_LIST_MAKE_SESSION (the session generator) and
// POOLED_LIST_SOURCE (the source tree).

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { instantiateEngine, stepAt, MM_FREE, MM_IN_USE, NIL, RECORDS } from "./engine.js";

const env = process.env;
const engineBytes = readFileSync(env.POOLED_LIST_ENGINE);
const engine = await instantiateEngine(engineBytes);
const source = env.POOLED_LIST_SOURCE;

function native(input) {
  const run = spawnSync(env.POOLED_LIST_PROGRAM, [], { input, maxBuffer: 1 << 30 });
  assert.equal(run.status, 0);
  return run.stdout;
}

function filesIn(folder, filter = () => true) {
  const dir = join(source, folder);
  return readdirSync(dir)
    .filter(filter)
    .sort()
    .map((name) => ({ name: `${folder}/${name}`, input: readFileSync(join(dir, name)) }));
}

const transcripts = filesIn("console/transcripts", (name) => name.endsWith(".in"));
const findings = filesIn("console/fuzz_regressions");

// Sessions of the benchmark's generator, short and of every kind of command.
const generated = Array.from({ length: 300 }, (_, i) => {
  const seed = i + 1;
  const commands = 1 + ((seed * 7) % 80);
  const made = spawnSync(env.POOLED_LIST_MAKE_SESSION, [`${commands}`, `${seed}`]);
  assert.equal(made.status, 0);
  // Every third one loses its end, so the run also ends inside a command.
  const input = seed % 3 === 0 ? made.stdout.subarray(0, (seed * 13) % made.stdout.length) : made.stdout;
  return { name: `make_session ${commands} ${seed}`, input };
});

// Bad input the generator never makes.
const hostile = [
  { name: "a word of 300,000 letters", input: Buffer.from(`p${"x".repeat(300000)} i 1 -1 p q`) },
  { name: "a number of 100,000 digits", input: Buffer.from(`i ${"9".repeat(100000)} 4 -1 p q`) },
  { name: "NUL bytes and CR LF", input: Buffer.from("i\0 1\r\n2\r\n-1\r\n\0p\r\nf\r\n") },
  { name: "signs alone and out of range", input: Buffer.from("i + - 2147483648 -2147483649 1 -1 d - f") },
];

const sessions = [...transcripts, ...findings, ...generated, ...hostile];
const runs = sessions.map((session) => ({ ...session, result: engine.run(session.input) }));

// The chain from the head of a step: [address, key, next] for each record.
function chain(step) {
  const out = [];
  for (let a = step.head; a !== NIL && out.length <= RECORDS; a = step.records[a / 3].next) {
    const r = step.records[a / 3];
    out.push([a, r.key, r.next]);
  }
  return out;
}

// The program's output between step i-1 and step i, and what it printed
// there: a pool report as [key, next, mark] per record, a list report as its
// count, head and lines.
const POOL_LINE = /^Memory: \[ *(\d+)\]: Record\( *\d+\): Key= *(-?\d+) {2}Next= *(-?\d+) {2}MM=(InUse|Free)$/;
const LIST_HEAD = /^After: (\d+) Operations: content of myList-List: Head\((-?\d+)\)$/;
const LIST_LINE = /^\tRecordAdddress\( *(\d+)\) {2}Key=\( *(-?\d+)\) NextRecordAddress= *(-?\d+)$/;

function reportsIn(text) {
  const lines = text.split("\n");
  const reports = [];
  lines.forEach((line, at) => {
    if (line === "Here is the Record Pool:") {
      const records = lines.slice(at + 2, at + 2 + RECORDS).map((l) => {
        const m = POOL_LINE.exec(l);
        assert.ok(m, `a pool report line: ${JSON.stringify(l)}`);
        return [Number(m[2]), Number(m[3]), m[4] === "InUse" ? MM_IN_USE : MM_FREE];
      });
      reports.push({ pool: records });
    }
    const heading = LIST_HEAD.exec(line);
    if (heading) {
      const entries = [];
      for (let n = at + 1; LIST_LINE.test(lines[n] ?? ""); n++) {
        entries.push(LIST_LINE.exec(lines[n]).slice(1, 4).map(Number));
      }
      reports.push({ list: { count: Number(heading[1]), head: Number(heading[2]), entries } });
    }
  });
  return reports;
}

function readSteps(result) {
  const all = Array.from({ length: result.steps.count }, (_, i) => stepAt(result.steps, i));
  return all;
}

test("the output is the native program's, byte for byte", () => {
  assert.ok(runs.length > 300);
  for (const { name, input, result } of runs) {
    assert.ok(result.output, `${name}: not refused`);
    assert.ok(Buffer.from(result.output).equals(native(input)), `${name}: output differs`);
  }
});

test("how a run ends", () => {
  const cases = [
    ["p\nq\n", { ended: "quit" }],
    ["p quit and more", { ended: "quit" }],
    ["", { ended: "end of input", waitingFor: "word" }],
    ["p", { ended: "end of input", waitingFor: "word" }],
    ["i 1 2", { ended: "end of input", waitingFor: "integer" }],
    ["d ", { ended: "end of input", waitingFor: "integer" }],
  ];
  for (const [input, expected] of cases) {
    const { ended, waitingFor } = engine.run(input);
    assert.deepEqual({ ended, ...(waitingFor && { waitingFor }) }, expected, JSON.stringify(input));
  }
});

test("steps: where each stands in the input and the output", () => {
  for (const { name, input, result } of runs) {
    const steps = readSteps(result);
    const output = Buffer.from(result.output);
    assert.equal(steps[0].kind, "word", name);
    assert.equal(steps[0].inputEnd, 0, name);
    assert.equal(output.subarray(0, steps[0].outputEnd).toString(), "\nYour Command [i d p f g s]? ");
    steps.forEach((step, i) => {
      const before = steps[i - 1] ?? step;
      assert.ok(step.inputEnd >= before.inputEnd && step.inputEnd <= input.length, `${name} ${i}`);
      assert.ok(step.outputEnd >= before.outputEnd && step.outputEnd <= output.length, `${name} ${i}`);
      assert.ok(step.operationCount >= before.operationCount, `${name} ${i}`);
      // A read waits on a prompt; a word at the command prompt.
      if (step.kind === "word") {
        assert.ok(output.subarray(0, step.outputEnd).toString("latin1").endsWith("]? "), `${name} ${i}`);
      }
      // Right after a collection, in use is exactly the chain from the head,
      // and the cursor is back at the start.
      if (step.kind === "collection") {
        const kept = new Set(chain(step).map(([a]) => a));
        for (const r of step.records) assert.equal(r.mark === MM_IN_USE, kept.has(r.address), `${name} ${i}`);
        assert.equal(step.cursor, 0, `${name} ${i}`);
      }
    });
  }
});

test("steps agree with every report the program printed", () => {
  let pools = 0;
  let lists = 0;
  for (const { name, result } of runs) {
    const steps = readSteps(result);
    const output = Buffer.from(result.output).toString("latin1");
    for (let i = 1; i < steps.length; i++) {
      for (const report of reportsIn(output.slice(steps[i - 1].outputEnd, steps[i].outputEnd))) {
        const step = steps[i];
        if (report.pool) {
          pools++;
          assert.deepEqual(
            step.records.map((r) => [r.key, r.next, r.mark]),
            report.pool,
            `${name}: pool at step ${i}`,
          );
        } else {
          lists++;
          assert.deepEqual(
            { count: step.operationCount, head: step.head, entries: chain(step) },
            report.list,
            `${name}: list at step ${i}`,
          );
        }
      }
    }
  }
  // The sessions print plenty of both.
  assert.ok(pools > 100 && lists > 100, `${pools} pool reports, ${lists} list reports`);
});

test("long session: an insertion hands out the record just before the cursor", () => {
  const { input, result } = runs.find((r) => r.name === "console/transcripts/long_session.in");
  const steps = readSteps(result);
  const reads = steps.filter((s) => s.kind !== "collection");
  let command = "";
  let insertions = 0;
  for (let i = 1; i < reads.length; i++) {
    const token = input
      .subarray(reads[i - 1].inputEnd, reads[i].inputEnd)
      .toString()
      .trim();
    if (reads[i - 1].kind === "word") {
      command = token[0];
      continue;
    }
    const printed = Buffer.from(result.output)
      .subarray(reads[i - 1].outputEnd, reads[i].outputEnd)
      .toString();
    if (command === "i" && Number(token) >= 0 && !printed.includes("WARNING")) {
      insertions++;
      assert.equal(reads[i].records[reads[i].head / 3].key, Number(token), `step of ${token}`);
      assert.equal(reads[i].cursor, reads[i].head / 3 + 1, `cursor after ${token}`);
    }
  }
  // 5 and 7, 11 to 18, and 19 into the record a collection freed.
  assert.equal(insertions, 11);
});

test("long session: every read waits where the native program's write ended", (t) => {
  if (spawnSync("strace", ["-V"]).error) {
    t.skip("needs strace (Debian package strace)");
    return;
  }
  const { name, input, result } = runs.find((r) => r.name === "console/transcripts/long_session.in");
  const work = mkdtempSync(join(tmpdir(), "engine-test-"));
  try {
    const log = join(work, "strace");
    const run = spawnSync("strace", ["-e", "trace=write", "-s", "0", "-o", log, env.POOLED_LIST_PROGRAM], {
      input,
    });
    assert.equal(run.status, 0);
    const ends = new Set([0]);
    let total = 0;
    for (const line of readFileSync(log, "utf8").split("\n")) {
      const m = /^write\(1, .*\)\s+= (\d+)$/.exec(line);
      if (m) ends.add((total += Number(m[1])));
    }
    assert.equal(total, result.output.length);
    for (const [i, step] of readSteps(result).entries()) {
      if (step.kind !== "collection") assert.ok(ends.has(step.outputEnd), `${name}: step ${i} at ${step.outputEnd}`);
    }
  } finally {
    rmSync(work, { recursive: true });
  }
});

test("the limits are those doc/engine.md states", () => {
  const readme = readFileSync(join(source, "doc/engine.md"), "utf8").replace(/\s+/g, " ");
  const stated =
    /up to (\d+) MiB of input, (\d+) MiB of output and ([\d,]+) steps, and one replay up to ([\d,]+) actions/.exec(
      readme,
    );
  assert.ok(stated, "doc/engine.md states the engine's limits");
  const mib = 1024 * 1024;
  assert.deepEqual(engine.limits, {
    input: Number(stated[1]) * mib,
    output: Number(stated[2]) * mib,
    steps: Number(stated[3].replaceAll(",", "")),
    actions: Number(stated[4].replaceAll(",", "")),
  });
});

test("the module imports nothing", () => {
  assert.deepEqual(WebAssembly.Module.imports(new WebAssembly.Module(engineBytes)), []);
});

test("a session beyond a limit is refused, and the engine goes on", async () => {
  const fresh = await instantiateEngine(engineBytes);
  const { limits } = fresh;
  // Each case: the limit, a session just beyond it, and one within it.
  const cases = [
    ["input", "p" + " ".repeat(limits.input), "p" + " ".repeat(limits.input - 1)],
    ["output", "f\n".repeat(Math.ceil(limits.output / 600)), "f\n".repeat(Math.floor(limits.output / 700))],
    // Every word is a step, and so is the read that finds the end.
    ["steps", "x\n".repeat(limits.steps), "x\n".repeat(limits.steps - 1)],
  ];
  // The generator's benchmark session fits.
  const bench = spawnSync(env.POOLED_LIST_MAKE_SESSION, ["100000", "2026"], { maxBuffer: 1 << 30 }).stdout;
  const taken = fresh.run(bench);
  assert.equal(taken.ended, "quit");
  assert.ok(Buffer.from(taken.output).equals(native(bench)));
  for (const [limit, beyond, within] of cases) {
    assert.deepEqual(fresh.run(beyond), { refused: limit, limit: limits[limit] }, limit);
    assert.equal(fresh.run(within).ended, "end of input", `${limit}: within`);
  }
  assert.deepEqual(Buffer.from(fresh.run("p q").output), native("p q"));
  const instance = await WebAssembly.instantiate(engineBytes, {});
  assert.ok(instance.instance.exports.memory.buffer.byteLength < 64 * 1024 * 1024);
});
