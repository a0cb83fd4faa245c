// The Numbers field and the lines the command buttons send.

import assert from "node:assert/strict";
import { test } from "node:test";

import { commandLine, readNumbers } from "./input.js";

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
});

test("i sends its numbers and -1, d its first number, any other command itself", () => {
  const cases = [
    ["i", ["5", "7"], "i 5 7 -1"],
    ["i", [], "i -1"],
    ["d", ["5", "7"], "d 5"],
    ["d", [], "d"],
    ["p", ["5"], "p"],
  ];
  for (const [command, words, line] of cases) assert.equal(commandLine(command, words), line);
});
