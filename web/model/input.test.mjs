// The Numbers field, the lines the command buttons send and when they may,
// and the line under the Input field.

import assert from "node:assert/strict";
import { test } from "node:test";

import { readFileSync } from "node:fs";

import { instantiateEngine } from "../engine/engine.js";
import { commandLine, commandsAt, numbersLine, readNumbers, waitingText } from "./input.js";
import { runSession } from "./session.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));

test("the Numbers field takes whole numbers from 0 to the largest key, and names the first word that is not one", () => {
  const cases = [
    ["", { words: [] }],
    [" 5  7\t+8 ", { words: ["5", "7", "+8"] }],
    ["0 2147483647", { words: ["0", "2147483647"] }],
    // A negative number would end the insertion that the button ends itself.
    ["5 -1 7", { message: '"-1" is not a whole number from 0 to 2147483647.' }],
    ["2147483648", { message: '"2147483648" is not a whole number from 0 to 2147483647.' }],
    ["5 x", { message: '"x" is not a whole number from 0 to 2147483647.' }],
    ["1.5", { message: '"1.5" is not a whole number from 0 to 2147483647.' }],
    ["<b>aaaaaaaaaaaaaaaa</b>", { message: '"<b>aaaaaaaaa" is not a whole number from 0 to 2147483647.' }],
  ];
  for (const [text, read] of cases) assert.deepEqual(readNumbers(text), read, JSON.stringify(text));
  // Where the program waits for an integer, a negative one is one too.
  assert.deepEqual(readNumbers("13 -1 -2147483648", { negative: true }), { words: ["13", "-1", "-2147483648"] });
  assert.deepEqual(readNumbers("-2147483649", { negative: true }), {
    message: '"-2147483649" is not a whole number from -2147483648 to 2147483647.',
  });
});

test("i sends its numbers and -1, d its first number, any other command itself; i and d need a number", () => {
  const cases = [
    ["i", ["5", "7"], { line: "i 5 7 -1" }],
    ["i", [], { message: "Type the keys to insert in Numbers, then i insert." }],
    ["d", ["5", "7"], { line: "d 5" }],
    ["d", [], { message: "Type the key to delete in Numbers, then d delete." }],
    ["p", ["5"], { line: "p" }],
  ];
  for (const [command, words, made] of cases) assert.deepEqual(commandLine(command, words), made);
  // Where the program waits for an integer, the numbers go as they are.
  assert.deepEqual(numbersLine(["13", "14"]), { line: "13 14" });
  assert.deepEqual(numbersLine([]), { message: "Type the numbers to send in Numbers first." });
});

test("the buttons send command words only where the program waits for one; the line under Input tells the step shown", () => {
  const cases = [
    ["", 0, true, "The program waits for a command word."],
    ["i 5 7", 3, false, "The program waits for an integer."],
    ["d", 1, false, "The program waits for an integer."],
    ["i 5 -1\np\nq\n", 4, false, "The session is over (q). Choose New session to start again, or Undo."],
    ["i 5 -1\np\n", 1, true, "At step 1: waiting for an integer. Lines you send go after step 4."],
  ];
  for (const [input, at, on, waiting] of cases) {
    const session = runSession(engine, input);
    const commands = commandsAt(session);
    assert.equal(commands.on, on, input);
    assert.equal(commands.reason === "", on, input);
    assert.equal(waitingText(session, at), waiting, input);
  }
  assert.match(commandsAt(runSession(engine, "i 5")).reason, /the next key to insert, or a negative number/);
  assert.match(commandsAt(runSession(engine, "d")).reason, /the key to delete/);
});
