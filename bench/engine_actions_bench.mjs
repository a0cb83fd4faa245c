// Times moving to an action in the WebAssembly engine: for every command of
// a session, the replay of that command's steps (engine.actions) and the
// decoding of its last action (actionAt), as the page does on moving to any
// action of it. The target is one frame, 16 ms. Prints the session's steps and actions, the median, the 99th
// percentile and the slowest of those moves in microseconds, the command
// that was slowest, and the module's memory in MiB; then the same for a
// read deep inside one insertion of 200,000 keys, which a replay enters at
// that read.
// Usage: node bench/engine_actions_bench.mjs ENGINE.wasm SESSION

import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";

import { actionAt, instantiateEngine, STEP_KINDS } from "../web/engine/engine.js";

const [enginePath, sessionPath] = process.argv.slice(2);
if (!enginePath || !sessionPath) {
  console.error("usage: node bench/engine_actions_bench.mjs ENGINE.wasm SESSION");
  process.exit(2);
}
const bytes = readFileSync(enginePath);
const engine = await instantiateEngine(bytes);

function check(result) {
  if (result.refused) {
    console.error(`the engine refused the session: ${result.refused} limit ${result.limit}`);
    process.exit(1);
  }
  return result;
}

// Microseconds to move to the last action of steps from to to - 1: the
// fastest of three tries, so that a pause of the garbage collector, which
// the move does not cause, is not counted as its time.
function move(result, from, to) {
  let best = { time: Infinity };
  for (let n = 0; n < 3; n++) {
    const start = performance.now();
    const part = engine.actions(result, from, to);
    if (part.count > 0) actionAt(part, part.count - 1);
    const time = (performance.now() - start) * 1000;
    if (time < best.time) best = { time, part };
  }
  return best;
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

const result = check(engine.run(readFileSync(sessionPath)));
const { steps } = result;
const total = steps.actions.reduce((sum, n) => sum + n, 0);
// Commands begin at each read of a word.
const starts = [];
for (let i = 0; i < steps.count; i++) if (STEP_KINDS[steps.kind[i]] === "word") starts.push(i);
starts.push(steps.count);
const times = [];
let slowest = { time: 0 };
for (let c = 0; c + 1 < starts.length; c++) {
  const { time, part } = move(result, starts[c], starts[c + 1]);
  times.push(time);
  if (time > slowest.time) slowest = { time, from: starts[c], to: starts[c + 1], actions: part.count };
}
times.sort((a, b) => a - b);
const mib = (await WebAssembly.instantiate(bytes, {})).instance.exports.memory.buffer.byteLength / 1024 / 1024;
console.log(
  `session: ${steps.count} steps, ${total} actions, ${starts.length - 1} commands; module memory ${mib.toFixed(1)} MiB`,
);
console.log(
  `moving to an action of a command: median ${times[times.length >> 1].toFixed(0)} µs, ` +
    `99th percentile ${percentile(times, 0.99).toFixed(0)} µs, slowest ${slowest.time.toFixed(0)} µs ` +
    `(steps ${slowest.from} to ${slowest.to - 1}, ${slowest.actions} actions)`,
);

// One insertion of 200,000 keys: a read deep inside it, and its last.
const keys = Array.from({ length: 200000 }, (_, i) => i % 1000).join(" ");
const long = check(engine.run(`i ${keys} -1 q`));
const deep = [];
for (const at of [100000, 150000, long.steps.count - 3]) deep.push(move(long, at, at + 1).time);
console.log(`a read deep inside an insertion of 200,000 keys: slowest ${Math.max(...deep).toFixed(0)} µs`);
