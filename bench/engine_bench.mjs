// Times the WebAssembly engine on a session: the median of RUNS whole runs,
// output and steps copied out as the page gets them. Prints the median in
// microseconds, the steps, and the module's size raw and gzipped.
// Usage: node bench/engine_bench.mjs ENGINE.wasm SESSION [RUNS]

import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import { gzipSync } from "node:zlib";

import { instantiateEngine } from "../web/engine/engine.js";

const [enginePath, sessionPath, runs = "11"] = process.argv.slice(2);
const bytes = readFileSync(enginePath);
const engine = await instantiateEngine(bytes);
const session = readFileSync(sessionPath);

const times = [];
let steps = 0;
for (let i = 0; i < Number(runs); i++) {
  const start = performance.now();
  const result = engine.run(session);
  times.push((performance.now() - start) * 1000);
  if (result.refused) {
    console.error(`the engine refused the session: ${result.refused} limit ${result.limit}`);
    process.exit(1);
  }
  steps = result.steps.count;
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(Math.round(median), steps, bytes.length, gzipSync(bytes, { level: 9 }).length);
