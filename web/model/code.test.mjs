// Where an action stands in the program's source: every place an action of
// real sessions names is a line of the embedded source, inside the function
// it names, that does what the action says, and the calls that led there are
// the source's own.
//
// Environment: as engine/engine.test.mjs, and POOLED_LIST_WATCHED_SOURCES,
// the files the page embeds, separated by spaces.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { actionAt, instantiateEngine } from "../engine/engine.js";
import { engineSource } from "../tools/engine_source.mjs";
import { callLine, codeOf, functionAt, functionNamed } from "./code.js";

const env = process.env;
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const root = env.POOLED_LIST_SOURCE;
const watchedFiles = env.POOLED_LIST_WATCHED_SOURCES.split(" ");
const source = engineSource(root, watchedFiles);

// The transcripts, and the benchmark's generator on sessions of every
// command: between them, every kind of action.
const transcripts = readdirSync(join(root, "console/transcripts"))
  .filter((name) => name.endsWith(".in"))
  .map((name) => ({ name, input: readFileSync(join(root, "console/transcripts", name)) }));
const generated = Array.from({ length: 40 }, (_, i) => {
  const made = spawnSync(env.POOLED_LIST_MAKE_SESSION, [`${20 + i * 7}`, `${i + 1}`]);
  assert.equal(made.status, 0);
  return { name: `make_session ${20 + i * 7} ${i + 1}`, input: made.stdout };
});

// Every action of a run, asked for from the engine in as few parts as its
// limit allows.
function* actionsOf(result) {
  for (let from = 0; from < result.steps.count;) {
    const part = engine.actions(result, from, result.steps.count);
    for (let k = 0; k < part.count; k++) yield actionAt(part, k);
    from = part.to;
  }
}

const runs = [...transcripts, ...generated].map((s) => ({ ...s, actions: [...actionsOf(engine.run(s.input))] }));

// What the line of each kind of action must do.
const LINE = {
  scanPasses: /\bcandidate\.mm == MM_FREE\b/,
  scanClaims: /\bcandidate\.mm = MM_IN_USE;/,
  scanRunsOff: /^\s*return NIL;/,
  collectionClears: /^\s*for \(Record& r : records_\)/,
  collectionMarks: /\br\.mm = MM_IN_USE;/,
  collectionRewinds: /^\s*cursor_ = 0;/,
  insertWritesKey: /\bsetKey\(a, key\)/,
  insertWritesNext: /\bsetNext\(a, head_\)/,
  insertMovesHead: /^\s*head_ = a;/,
  insertFails: /Out of memory/,
  deleteCompares: /\bkeyOf\(current\) == key\b/,
  deleteMovesHead: /^\s*head_ = pool_\.nextOf\(current\);/,
  deleteRelinks: /\bsetNext\(previous, pool_\.nextOf\(current\)\)/,
  deleteMisses: /^\s*return false;/,
  sortSplits: /\bsetNext\(last, NIL\)/,
  mergeTakesFirst: /\bresult = takeSmaller\(\);/,
  mergeTakes: /\bsetNext\(tail, taken\)/,
  mergeAppendsRest: /\bsetNext\(tail, a != NIL \? a : b\)/,
  sortMovesHead: /^\s*head_ = sorted;/,
};

test("every place an action names is a line of the embedded source, in its function, doing what the action says", () => {
  const files = new Set();
  for (const { name, actions } of runs) {
    for (const action of actions) {
      const where = `${name}: ${action.kind} at ${action.file}:${action.line}`;
      assert.ok(action.file in source, `${where}: a file the page embeds`);
      files.add(action.file);
      assert.equal(functionAt(source, action.file, action.line)?.name, action.function, where);
      assert.match(source[action.file].lines[action.line - 1], LINE[action.kind], where);
      // The calls end in the action's function; each begins where the
      // source's function does, and its caller's line calls it.
      assert.equal(action.calls.at(-1).function, action.function, where);
      action.calls.forEach((call, i) => {
        const f = functionNamed(source, call.file, call.function);
        assert.ok(f?.watched, `${where}: ${call.function} is a watched function`);
        assert.equal(call.line, f.first + 1, `${where}: ${call.function} tells its calls from its first line`);
        if (i > 0) {
          const caller = action.calls[i - 1];
          const line = callLine(source, caller.file, functionNamed(source, caller.file, caller.function), call.ordinal);
          assert.match(source[caller.file].lines[line - 1], new RegExp(`\\b${call.function}\\(`), where);
        }
      });
      assert.deepEqual(
        codeOf(source, action).map((f) => f.name),
        action.calls.map((c) => c.function),
        where,
      );
    }
  }
  assert.deepEqual([...files].sort(), [...watchedFiles].sort(), "the page embeds exactly the files actions point into");
});

test("the functions found in the embedded source are those of the files", () => {
  for (const [file, { lines, functions }] of Object.entries(source)) {
    assert.ok(functions.length > 0, file);
    functions.forEach((f, i) => {
      assert.match(lines[f.first - 1], new RegExp(`::${f.name}\\(`), `${file}: ${f.name} begins with its name`);
      assert.equal(lines[f.last - 1], "}", `${file}: ${f.name} ends with its brace`);
      if (i > 0) assert.ok(functions[i - 1].last < f.first, `${file}: ${f.name} after the one before`);
    });
    // Nothing between functions but blank lines, comments and includes.
    const inside = new Set(
      functions.flatMap((f) => Array.from({ length: f.last - f.first + 1 }, (_, j) => f.first + j)),
    );
    lines.forEach((text, i) => {
      if (!inside.has(i + 1)) assert.match(text, /^(\s*|\/\/.*|#include .*)$/, `${file}:${i + 1}`);
    });
  }
});
