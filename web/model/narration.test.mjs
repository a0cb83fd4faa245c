// The sentence of every kind of step, on short sessions run by the engine.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { instantiateEngine, stepAt } from "../engine/engine.js";
import { narrate } from "./narration.js";
import { describeSteps } from "./timeline.js";

const engine = await instantiateEngine(readFileSync(process.env.POOLED_LIST_ENGINE));
const runOf = (text) => {
  const input = new TextEncoder().encode(text);
  const result = engine.run(input);
  const entries = describeSteps(input, result);
  return {
    count: result.steps.count,
    ended: result.ended,
    waitingFor: result.waitingFor,
    entries,
    step: (i) => stepAt(result.steps, i),
  };
};
// The sentence at the step whose label is `label` (the first such step).
const sentenceAt = (run, label) => {
  const i = run.entries.findIndex((e) => e.label === label);
  assert.ok(i >= 0, `a step labelled ${label}`);
  return narrate(run, i);
};

const FILL = "i 1 2 3 4 5 6 7 8 9 10 -1\n";

test("every kind of step has its sentence", () => {
  const cases = [
    [
      "",
      "start",
      "The program has started: all ten records are free, the list is empty and the cursor is at record 0 (at 0). The program waits for more input: a command word.",
    ],
    [
      "i 5 -1",
      "insert 5",
      "Inserted 5: the scan from the cursor at record 0 (at 0) handed out record 0 (at 0); it now holds 5 as the list's only record, and the cursor moved to record 1 (at 3).",
    ],
    // Record 0 freed by g: the scan from record 3 passes 3 to 12, in use.
    [
      "i 1 2 3 4 5 -1 d 1 g i 6 -1 i 7 -1",
      "insert 7",
      "Inserted 7: the scan from the cursor at record 1 (at 3) passed records 1 (at 3), 2 (at 6), 3 (at 9) and 4 (at 12), in use, and handed out record 5 (at 15); it now holds 7 in front of record 0 (at 0), and the cursor moved to record 6 (at 18).",
    ],
    [
      `${FILL}d 5 i 11 -1`,
      "collection",
      "The cursor had run off the end of the pool, so this allocation ran a collection first: the walk from the head kept records 9 (at 27), 8 (at 24), 7 (at 21), 6 (at 18), 5 (at 15), 3 (at 9), 2 (at 6), 1 (at 3) and 0 (at 0), it freed record 4 (at 12), and the cursor is back at record 0 (at 0).",
    ],
    [
      `${FILL}d 5 i 11 -1`,
      "insert 11",
      "Inserted 11: after the collection, the scan from record 0 (at 0) passed records 0 (at 0), 1 (at 3), 2 (at 6) and 3 (at 9), in use, and handed out record 4 (at 12), which the collection had freed; it now holds 11 in front of record 9 (at 27), and the cursor moved to record 5 (at 15).",
    ],
    [
      `${FILL}i 11 -1`,
      "insert 11: out of memory",
      "Out of memory: all ten records are on the list, so even the collection freed nothing and 11 was not inserted; the request still counts as an operation.",
    ],
    [
      "i 4 -7 q",
      "-7: end of insertion",
      "-7 is negative, so the insertion ends; it is not inserted. Then q ends the session.",
    ],
    [
      "i 1 2 -1 d 2",
      "delete 2",
      "Deleted 2: record 1 (at 3) is unlinked, as the head now points to record 0 (at 0); it stays in use, garbage until the next collection. The program waits for more input: a command word.",
    ],
    [
      "i 1 2 3 -1 d 2 p",
      "delete 2",
      "Deleted 2: record 1 (at 3) is unlinked, as record 2 (at 6) now links past it; it stays in use, garbage until the next collection.",
    ],
    ["d 9 p", "delete 9", "9 is not on the list: nothing changes, though the request counts as an operation."],
    [
      "i 1 2 -1 d 2 g p",
      "collection",
      "Command g forced a collection: the walk from the head kept record 0 (at 0), it freed record 1 (at 3), and the cursor is back at record 0 (at 0).",
    ],
    [
      "g p",
      "collection",
      "Command g forced a collection: the list is empty, so the walk from the head kept nothing, there was nothing to free, and the cursor is back at record 0 (at 0).",
    ],
    ["g p", "g: force a collection", "The forced collection is done; the program waits for the next command."],
    [
      "i 1 3 2 -1 s p",
      "s: sort",
      "Command s sorted the list by key: the next links of records 0 (at 0) and 1 (at 3) changed, the head moved from record 2 (at 6) to record 0 (at 0); every key stays in its record, only links move.",
    ],
    ["i 3 2 1 -1 s p", "s: sort", "Command s sorted the list: it was in order already, so no link changed."],
    [
      "p f q",
      "p: print the list",
      "Command p printed the list report: the operation count, the head and one line per record on the list.",
    ],
    [
      "p f q",
      "f: show the pool",
      "Command f printed the pool report: all ten records in address order, with key, next link and mark. Then q ends the session.",
    ],
    [
      "Xyz p",
      '"Xyz": no command',
      '"Xyz" is no command: only a word beginning with i, d, p, f, g, s or q is one, so the program prompts again.',
    ],
    ["i 5 x p", '"x": not an integer', '"x" is not an integer: the program says so, skips it and ends the command.'],
    ["d", "d: delete", "Command d: the program reads the key to delete. The program waits for more input: an integer."],
  ];
  for (const [session, label, sentence] of cases) assert.equal(sentenceAt(runOf(session), label), sentence, session);
});
