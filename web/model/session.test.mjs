// What the page works out from a session: the same whether worked out anew
// or from a run that shares its first steps, as Enter and Undo do; and a
// session beyond the engine's limits refused with the sentence that says
// which.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { refusal, runSession } from "./session.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

// What a session shows, with the run's step accessor put to use.
const shown = (session) => ({
  input: session.input,
  entries: session.view.entries,
  echoes: session.echoes,
  used: [...session.used],
  steps: Array.from({ length: session.view.count }, (_, i) => session.view.step(i)),
  ended: session.view.ended,
  waitingFor: session.view.waitingFor,
});

test("a session grown or cut from another shows what it shows worked out anew", () => {
  const lines = ["i 1 2 3 -1", "d 2", "i 4", "5 -1", "g", "s", "p"];
  let before = null;
  for (let n = 0; n <= lines.length; n++) {
    const text = lines.slice(0, n).join("\n") + (n > 0 ? "\n" : "");
    const grown = runSession(engine, text, before);
    assert.deepEqual(shown(grown), shown(runSession(engine, text)), `after ${n} lines`);
    assert.equal(grown.basis, before?.result ?? null);
    before = grown;
  }
  // Back from the whole session to its first line, as Undo goes.
  const cut = runSession(engine, "i 1 2 3 -1\n", before);
  assert.deepEqual(shown(cut), shown(runSession(engine, "i 1 2 3 -1\n")));
  assert.ok(cut.same > 0 && cut.same < before.view.count, `${cut.same} steps shared`);
});

test("a session beyond the engine's limits is refused, saying which", () => {
  const long = runSession(engine, "p ".repeat(engine.limits.input));
  assert.deepEqual(long, {
    refused: `This session is longer than the engine takes: it has more than ${engine.limits.input.toLocaleString("en")} bytes of input.`,
  });
  assert.equal(
    refusal({ refused: "steps", limit: 400000 }),
    "This session is longer than the engine takes: it has more than 400,000 steps.",
  );
});
