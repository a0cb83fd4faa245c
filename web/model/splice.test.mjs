// SPLICE: the page sends its score and its state and nothing else, and of
// what any page posts to it takes only the requests and responses it knows,
// and a state only in the shape it writes.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  readSpliceMessage,
  readSpliceState,
  spliceGetState,
  spliceReport,
  spliceState,
  spliceStateResponse,
} from "./splice.js";

const STATE = {
  key: "1a2b3c4d",
  stop: 1,
  at: 7,
  act: null,
  answers: [{ kind: "predict", step: 3, act: null, guess: "record 0 (at 0)", verdict: "right", time: null }],
  score: { right: 1, wrong: 0, fixed: 0, shown: 0 },
};

test("the page sends its score as a fraction and its state, and nothing else", () => {
  const report = spliceReport({ right: 3, wrong: 1, fixed: 0, shown: 0, total: 8 }, STATE);
  assert.deepEqual(Object.keys(report), ["subject", "score", "state"]);
  assert.equal(report.subject, "SPLICE.reportScoreAndState");
  assert.equal(report.score, 3 / 8);
  assert.deepEqual(readSpliceState(report.state), { state: STATE, notes: [] });
  // What postMessage does to it, a structured clone, changes nothing.
  assert.deepEqual(readSpliceState(structuredClone(report.state)), { state: STATE, notes: [] });
  const cases = [
    [{ right: 0, total: 0 }, 0],
    [{ right: 2, total: 2 }, 1],
    [{ right: 1, fixed: 1, total: 4 }, 0.375],
    [{ right: NaN, wrong: -3, total: "9" }, 0],
  ];
  for (const [tally, score] of cases) assert.equal(spliceReport(tally, STATE).score, score, JSON.stringify(tally));
  assert.deepEqual(spliceGetState("m1"), { subject: "SPLICE.getState", message_id: "m1" });
  assert.deepEqual(spliceGetState(), { subject: "SPLICE.getState" });
  assert.deepEqual(spliceStateResponse(7, STATE), {
    subject: "SPLICE.getState.response",
    message_id: 7,
    state: spliceState(STATE),
  });
});

test("of the messages posted to the page, only those it knows, in their shape, are read", () => {
  const state = spliceState(STATE);
  const cases = [
    [{ subject: "SPLICE.getState" }, { subject: "SPLICE.getState" }],
    [
      { subject: "SPLICE.getState", message_id: "abc", extra: { a: 1 } },
      { subject: "SPLICE.getState", messageId: "abc" },
    ],
    [{ subject: "SPLICE.getState", message_id: { toString: () => "x" } }, { subject: "SPLICE.getState" }],
    [{ subject: "SPLICE.getState", message_id: "x".repeat(129) }, { subject: "SPLICE.getState" }],
    [
      { subject: "SPLICE.getState.response", message_id: 3, state },
      { subject: "SPLICE.getState.response", messageId: 3, state: STATE, notes: [] },
    ],
    // A course page that keeps no state yet answers with none.
    [{ subject: "SPLICE.getState.response" }, { subject: "SPLICE.getState.response", state: null, notes: [] }],
    [
      { subject: "SPLICE.getState.response", state: null, error: { code: "timeout" } },
      { subject: "SPLICE.getState.response", state: null, notes: [] },
    ],
    // A state not of the page's shape restores nothing, and says so.
    ...[JSON.stringify(state), { ...state, pl: 2 }, { location1: state }, [state], 42].map((bad) => [
      { subject: "SPLICE.getState.response", state: bad },
      {
        subject: "SPLICE.getState.response",
        state: null,
        notes: ["The saved state is not one this page writes, so the course starts afresh."],
      },
    ]),
    [{ subject: "SPLICE.reportScoreAndState", score: 1, state }, null],
    [{ subject: "SPLICE.sendEvent", name: "x" }, null],
    [{ subject: "splice.getstate" }, null],
    [{ subject: ["SPLICE.getState"] }, null],
    [JSON.parse('{"__proto__":{"subject":"SPLICE.getState"}}'), null],
    [Object.create({ subject: "SPLICE.getState" }), null],
    ['{"subject":"SPLICE.getState"}', null],
    [[{ subject: "SPLICE.getState" }], null],
    [null, null],
    [undefined, null],
  ];
  for (const [data, read] of cases) assert.deepEqual(readSpliceMessage(data), read, JSON.stringify(data));
});
