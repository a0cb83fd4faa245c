// The results file: what a learner answered survives the file; a file from
// anyone is read without throwing, keeping only answers of the shape the
// page writes, and its score is counted from them, not believed.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  ANSWER_LIMIT,
  LABEL_LIMIT,
  PROMPT_LIMIT,
  formatResults,
  parseResults,
  resultsScore,
  scoreText,
} from "./results.js";

const predict = {
  kind: "predict",
  step: 9,
  act: null,
  label: "insert 4",
  prompt: "The pool hands out a record next. Which one?",
  guess: "record 0 (at 0)",
  answer: "record 3 (at 9)",
  verdict: "wrong",
  time: "2025-03-04T10:11:12.345Z",
};
const doStep = {
  kind: "do",
  step: 15,
  act: 3,
  label: "the walk marks record 9 (at 27)",
  done: '<b>record 9</b> & "more"',
  answer: "record 9 (at 27)",
  verdict: "fixed",
  time: "2025-03-04T10:12:00.000Z",
};
const shown = { ...predict, step: 12, prompt: undefined, guess: null, verdict: "shown", time: null };
delete shown.prompt;
const RESULTS = {
  saved: "2025-03-04T10:15:00.000Z",
  title: "How the collection marks and frees",
  input: "i 1 2 -1\nd 1\n",
  answers: [predict, doStep, shown, { ...predict, step: 2, act: 1, verdict: "right" }],
};
const file = (fields) =>
  JSON.stringify({
    format: "pooled-list-results",
    version: 1,
    saved: RESULTS.saved,
    title: "",
    input: "p\n",
    ...fields,
  });

test("results survive their file, score and all", () => {
  const read = parseResults(formatResults({ ...RESULTS, saved: new Date(RESULTS.saved) }));
  const score = { right: 1, wrong: 1, fixed: 1, shown: 1 };
  assert.deepEqual(read, { results: { ...RESULTS, score }, notes: [] });
  assert.equal(scoreText(score), "1 of 3 right, 1 fixed, 1 shown");
  assert.equal(scoreText({ right: 7, wrong: 2, fixed: 0, shown: 2 }), "7 of 9 right, 2 shown");
  // The file writes its keys in one order: what it holds can be read by eye.
  const text = formatResults({ ...RESULTS, answers: [doStep] });
  assert.deepEqual(Object.keys(JSON.parse(text)), ["format", "version", "saved", "title", "input", "answers", "score"]);
  assert.deepEqual(Object.keys(JSON.parse(text).answers[0]), [
    "kind",
    "step",
    "act",
    "label",
    "done",
    "answer",
    "verdict",
    "time",
  ]);
});

test("what is not a results file says why, and nothing throws", () => {
  const cases = [
    [null, /not text/],
    ["", /not JSON/],
    ["{".repeat(200000), /not JSON/],
    ["[]", /does not say it is one/],
    [JSON.stringify({ format: "pooled-list-lesson", version: 1, input: "" }), /does not say it is one/],
    [file({ version: 3 }), /of version 3/],
    [file({ version: 1.5 }), /of an unknown version/],
    [file({ input: 5 }), /input is not text/],
    [file({ input: "x".repeat(1024 * 1024 + 1) }), /longer than 1024 KiB/],
    ['{"format":"pooled-list-results","version":1,"__proto__":{"input":"p"}}', /input is not text/],
  ];
  for (const [text, why] of cases) {
    const read = parseResults(text);
    assert.deepEqual(Object.keys(read), ["error"], String(text).slice(0, 40));
    assert.match(read.error, why);
  }
  assert.equal({}.input, undefined);
});

test("an answer not of the page's shape is dropped, one too long is cut, and the score is counted again", () => {
  const answers = [
    predict,
    { ...predict, kind: "quiz" },
    { ...predict, verdict: "fixed" }, // a prediction is never fixed
    { ...doStep, verdict: "maybe" },
    { ...predict, step: -1 },
    { ...predict, step: 2.5 },
    { ...predict, act: 0 },
    { ...predict, time: "yesterday" },
    { ...predict, time: "2025-02-30T00:00:00Z" },
    { ...predict, label: 7 },
    { ...predict, answer: undefined },
    { ...predict, guess: ["record 0 (at 0)"] },
    { ...predict, prompt: { text: "?" } },
    "answer",
    null,
    [predict],
    JSON.parse('{"__proto__":{"kind":"predict"}}'),
  ];
  const read = parseResults(file({ answers, score: { right: 99, wrong: 0, fixed: 0, shown: 0 } }));
  assert.deepEqual(read.results.answers, [predict]);
  assert.deepEqual(read.results.score, { right: 0, wrong: 1, fixed: 0, shown: 0 });
  assert.deepEqual(read.notes, [
    "Answers 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 and 17 were dropped: not of the shape this page writes.",
    "The file's score does not match its answers; the score shown is counted from them.",
  ]);

  const long = {
    ...doStep,
    label: `a\u0000b${"l".repeat(LABEL_LIMIT)}`,
    prompt: `line one\nline two${"p".repeat(PROMPT_LIMIT)}`,
    done: "<script>alert(1)</script>",
  };
  const cut = parseResults(file({ answers: [long], score: resultsScore([long]) }));
  assert.deepEqual(cut.results.answers, [
    {
      ...long,
      label: `ab${"l".repeat(LABEL_LIMIT - 2)}`,
      prompt: `line one\nline two${"p".repeat(PROMPT_LIMIT - 17)}`,
    },
  ]);
  assert.deepEqual(cut.notes, ["Text of answer 1 was cut or had control characters dropped."]);
});

test("the file's limits: its answers, its time, its list", () => {
  const many = Array.from({ length: ANSWER_LIMIT + 1 }, (_, step) => ({ ...shown, step }));
  const read = parseResults(file({ answers: many, score: resultsScore(many.slice(0, ANSWER_LIMIT)) }));
  assert.equal(read.results.answers.length, ANSWER_LIMIT);
  assert.deepEqual(read.notes, [`The file has ${ANSWER_LIMIT + 1} answers; only the first ${ANSWER_LIMIT} were kept.`]);
  const cases = [
    [{ saved: "not a time" }, null, ["The time the results were saved is not one, so it was left out."]],
    [{ saved: undefined }, null, []],
    [{ answers: "all right" }, RESULTS.saved, ["The answers are not a list, so there are none."]],
  ];
  for (const [fields, saved, notes] of cases) {
    const { results, notes: got } = parseResults(file({ score: resultsScore([]), ...fields }));
    assert.equal(results.saved, saved);
    assert.deepEqual(got, notes);
  }
});
