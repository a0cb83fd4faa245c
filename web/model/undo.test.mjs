// Undo takes back one command at a time, with its numbers; a session that
// replaced another is taken back whole; Redo puts back what Undo took; and
// a run cut before a command is the run of the shorter session.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine } from "../engine/engine.js";
import { cutInput, emptyHistory, lastCommand, redo, replace, undo } from "./undo.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const bytesOf = (text) => new TextEncoder().encode(text);
const sessionOf = (input, at = 0) => ({ input, at, log: new Map(), run: engine.run(input) });
const undoOf = (history, session) => undo(history, session, bytesOf(session.input));

test("Undo takes back the last command, with its numbers, and the cut run is the shorter session's", () => {
  const cases = [
    // input, what Undo leaves
    ["i 1 2 3 -1\n", ""],
    ["i 1 2 -1\np\n", "i 1 2 -1\n"],
    ["i 1 2 -1 p f\n", "i 1 2 -1 p\n"],
    ["i 1 2 -1 p   \n  \n", "i 1 2 -1\n"],
    ["i 1 -1\r\nd 1\r\n", "i 1 -1\r\n"],
    ["i 1 2", ""], // waiting for an integer
    ["p\nq\np\nf\n", "p\n"], // after q, nothing was read
    ["Xyz\n", ""],
    ["i 5 x -1 p\n", "i 5 x -1\n"], // -1 after x is read as the next command word
    ["d 5 ключ\n", "d 5\n"],
  ];
  for (const [input, left] of cases) {
    const session = sessionOf(input);
    const done = undoOf(emptyHistory(), session);
    assert.equal(done.session.input, left, JSON.stringify(input));
    const shorter = engine.run(left);
    const cut = done.session.run;
    assert.equal(cut.ended, shorter.ended, input);
    assert.deepEqual(Buffer.from(cut.output), Buffer.from(shorter.output), input);
    for (const column of Object.keys(shorter.steps)) {
      assert.deepEqual(cut.steps[column], shorter.steps[column], `${input}: ${column}`);
    }
  }
  assert.equal(undoOf(emptyHistory(), sessionOf("  \n\n")), null);
  assert.equal(lastCommand(bytesOf(""), engine.run("")), null);
  assert.equal(cutInput(bytesOf("i 1 -1 p"), 7), "i 1 -1\n");
});

test("Undo brings back a session that another replaced; Redo puts each step back", () => {
  const typed = sessionOf("i 1 2 -1\nd 1\n", 4);
  const example = sessionOf("i 3 1 3 2 -1\np\n");
  let history = replace(emptyHistory(), typed, example);
  // Right after the replacement, Undo brings the typed session back whole.
  let done = undoOf(history, example);
  assert.equal(done.session, typed);
  assert.equal(done.cut, null);
  // Redo gives the example again, and Undo takes it back again.
  const redone = redo(done.history);
  assert.equal(redone.session, example);
  assert.equal(undoOf(redone.history, example).session, typed);
  // Once the new session has more typed, Undo takes that back first.
  const more = sessionOf("i 3 1 3 2 -1\np\nf\n");
  done = undoOf(history, more);
  assert.equal(done.session.input, example.input);
  done = undoOf(done.history, { ...example, run: done.session.run });
  assert.equal(done.session, typed);
  // An empty session replaced leaves nothing to bring back.
  history = replace(emptyHistory(), sessionOf(""), example);
  assert.deepEqual(history, emptyHistory());
  // Redo puts back the commands Undo took, in order, and a change clears it.
  let session = sessionOf("p\nf\ng\n");
  history = emptyHistory();
  for (const left of ["p\nf\n", "p\n"]) {
    ({ history, session } = undoOf(history, session));
    assert.equal(session.input, left);
  }
  for (const back of ["p\nf\n", "p\nf\ng\n"]) {
    ({ history, session } = redo(history));
    assert.equal(session.input, back);
  }
  assert.equal(redo(history), null);
});
