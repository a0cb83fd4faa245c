// Lessons: any lesson survives its file and its link field; a lesson from
// anyone is read without throwing, keeping what it can and saying what it
// dropped or cut; captions stay plain text; the edits are pure.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  CAPTION_LIMIT,
  INPUT_LIMIT,
  LESSON_TEXT_LIMIT,
  STOP_LIMIT,
  TITLE_LIMIT,
  addStop,
  compactLesson,
  editStop,
  emptyLesson,
  formatLesson,
  moveStop,
  parseLesson,
  readLesson,
  removeStop,
  setTitle,
  fitStops,
  stopAt,
  stopLabel,
  stopShown,
} from "./lesson.js";

const HOSTILE_CAPTION = `<img src=x onerror="alert(1)"> & </script><!-- "quoted" \\ 'single' ключ 🙂\nsecond line`;
const LESSON = {
  title: "Garbage <b>and</b> “quotes” 🙂",
  input: 'i 1 2 -1\nd 1\n# not a command: "&<>\\\n',
  stops: [
    { step: 0, action: null, caption: "Plain.", ask: null },
    { step: 4, action: 2, caption: HOSTILE_CAPTION, ask: "predict" },
    { step: 4, action: 3, caption: "", ask: "do" },
  ],
};
const file = (fields) => JSON.stringify({ format: "pooled-list-lesson", version: 1, input: "p\n", ...fields });
const stopsOf = (stops) => parseLesson(file({ stops }));

test("a lesson survives its file and its link field, captions as they were written", () => {
  for (const text of [formatLesson(LESSON), compactLesson(LESSON)]) {
    assert.deepEqual(parseLesson(text), { lesson: LESSON, notes: [] });
  }
  // The file's keys come in one order, whatever order the lesson's have.
  const shuffled = { stops: [{ ask: null, caption: "c", action: null, step: 1 }], input: "p\n", title: "T" };
  assert.equal(
    formatLesson(shuffled),
    `{
  "format": "pooled-list-lesson",
  "version": 1,
  "title": "T",
  "input": "p\\n",
  "stops": [
    {
      "step": 1,
      "action": null,
      "caption": "c",
      "ask": null
    }
  ]
}
`,
  );
  assert.equal(
    compactLesson(shuffled),
    '{"format":"pooled-list-lesson","version":1,"title":"T","input":"p\\n","stops":[{"step":1,"caption":"c"}]}',
  );
});

test("what is not a lesson says why, and nothing throws", () => {
  const cases = [
    [42, /not text/],
    ["", /not JSON/],
    ["{", /not JSON/],
    ["[".repeat(100000) + "]".repeat(100000), /does not say it is one/],
    ["null", /does not say it is one/],
    ['["pooled-list-lesson"]', /does not say it is one/],
    [JSON.stringify({ format: "pooled-list-results", version: 1, input: "" }), /does not say it is one/],
    [file({ version: 2 }), /of version 2, which this page does not read/],
    [file({ version: "1" }), /of an unknown version/],
    [file({ version: -1 }), /of an unknown version/],
    [file({ input: undefined }), /input is not text/],
    [file({ input: ["p"] }), /input is not text/],
    [file({ input: "é".repeat(INPUT_LIMIT / 2 + 1) }), /longer than 64 KiB/],
    [" ".repeat(LESSON_TEXT_LIMIT + 1), /longer than 1024 KiB/],
    // A key named __proto__ is a key like any other: no input through it.
    ['{"format":"pooled-list-lesson","version":1,"__proto__":{"input":"p"}}', /input is not text/],
  ];
  for (const [text, why] of cases) {
    const read = parseLesson(text);
    assert.deepEqual(Object.keys(read), ["error"], String(text).slice(0, 40));
    assert.match(read.error, why, String(text).slice(0, 40));
  }
  assert.equal({}.input, undefined);
  // A value already parsed, as another file holds it, may hold what JSON
  // can not.
  const inherited = Object.create({ format: "pooled-list-lesson", version: 1, input: "p\n" });
  for (const value of [undefined, NaN, () => 1, new Map(), inherited]) assert.ok(readLesson(value).error);
});

test("a stop that can not be read is dropped and a field that can not is left out, each with a note", () => {
  const long = "x".repeat(CAPTION_LIMIT - 1) + "🙂🙂";
  const cases = [
    [
      [{ step: -1 }, { step: 1.5 }, { step: "3" }, { step: null }, "stop", [4], null, { caption: "no step" }],
      [],
      ["Stops 1, 2, 3, 4, 5, 6, 7 and 8 were dropped: not a stop at a step."],
    ],
    [
      [
        { step: 2, action: 0 },
        { step: 3, action: "1" },
        { step: 4, action: 2.5 },
        { step: 5, action: null },
      ],
      [2, 3, 4, 5].map((step) => ({ step, action: null, caption: "", ask: null })),
      ["The action of stops 1, 2 and 3 is not a whole number from 1, so they show their step."],
    ],
    [
      [
        { step: 1, caption: 7 },
        { step: 1, caption: { text: "x" } },
      ],
      [1, 1].map((step) => ({ step, action: null, caption: "", ask: null })),
      ["The caption of stops 1 and 2 is not text, so it was left empty."],
    ],
    [
      [{ step: 1, caption: "a\u0000b\tc\u001bd\u007fe\u0085f\r\ng\rh" }],
      [{ step: 1, action: null, caption: "abcdef\ng\nh", ask: null }],
      ["Control characters were dropped from the caption of stop 1."],
    ],
    [
      // Cut by characters: the emoji at the limit is kept whole.
      [{ step: 1, caption: long }],
      [{ step: 1, action: null, caption: "x".repeat(CAPTION_LIMIT - 1) + "🙂", ask: null }],
      [`The caption of stop 1 was cut to ${CAPTION_LIMIT} characters.`],
    ],
    [
      [
        { step: 1, ask: "quiz" },
        { step: 2, ask: ["predict"] },
        { step: 3, ask: "do" },
      ],
      [
        { step: 1, action: null, caption: "", ask: null },
        { step: 2, action: null, caption: "", ask: null },
        { step: 3, action: null, caption: "", ask: "do" },
      ],
      ["The question of stops 1 and 2 is neither predict nor do, so it asks nothing."],
    ],
    // Stops keep their order, even out of the timeline's, and one place twice.
    [
      [{ step: 9 }, { step: 2 }, { step: 9 }],
      [9, 2, 9].map((step) => ({ step, action: null, caption: "", ask: null })),
      [],
    ],
  ];
  for (const [stops, kept, notes] of cases) {
    assert.deepEqual(
      stopsOf(stops),
      { lesson: { title: "", input: "p\n", stops: kept }, notes },
      JSON.stringify(stops),
    );
  }
  // Only a stop's own fields count: none through a prototype, whether JSON
  // made a field named __proto__ or a value came with one.
  const parsed = parseLesson(
    file({ stops: [] }).replace('"stops":[]', '"stops":[{"step":1,"__proto__":{"action":2}}]'),
  );
  const given = Object.assign(Object.create({ action: 2, caption: "inherited" }), { step: 1 });
  const read = readLesson({ format: "pooled-list-lesson", version: 1, input: "p\n", stops: [given] });
  for (const { lesson } of [parsed, read]) {
    assert.deepEqual(lesson.stops, [{ step: 1, action: null, caption: "", ask: null }]);
  }
  assert.equal({}.action, undefined);
});

test("the lesson's limits: its stops, its title and its list", () => {
  const many = Array.from({ length: STOP_LIMIT + 5 }, (_, step) => ({ step }));
  const read = stopsOf(many);
  assert.deepEqual(
    read.lesson.stops.map((s) => s.step),
    many.slice(0, STOP_LIMIT).map((s) => s.step),
  );
  assert.deepEqual(read.notes, [`The lesson has ${STOP_LIMIT + 5} stops; only the first ${STOP_LIMIT} were kept.`]);
  const titles = [
    ["One\ntwo\r\nthree", "One two three", []],
    ["a\u0007b", "ab", ["Control characters were dropped from the title."]],
    ["t".repeat(TITLE_LIMIT + 1), "t".repeat(TITLE_LIMIT), [`The title was cut to ${TITLE_LIMIT} characters.`]],
    [{ text: "t" }, "", ["The title is not text, so the lesson has none."]],
    [undefined, "", []],
  ];
  for (const [title, kept, notes] of titles) {
    assert.deepEqual(parseLesson(file({ title })), { lesson: { title: kept, input: "p\n", stops: [] }, notes });
  }
  assert.deepEqual(parseLesson(file({ stops: { 0: { step: 1 } } })).notes, [
    "The lesson's stops are not a list, so it has none.",
  ]);
  // A lone surrogate can not be written to a file: it becomes U+FFFD.
  assert.equal(parseLesson(file({ input: "a\ud800b" })).lesson.input, "a\ufffdb");
});

// A lesson frozen all through, so that an edit that changed it would throw.
const frozen = (lesson) =>
  Object.freeze({ ...lesson, stops: Object.freeze(lesson.stops.map((s) => Object.freeze(s))) });

test("a stop is added in the timeline's order, once for each place", () => {
  const at = (step, action = null) => ({ step, action, caption: "", ask: null });
  const lesson = frozen({ title: "", input: "p\n", stops: [at(1), at(1, 3), at(5)] });
  const places = (l) => l.stops.map((s) => (s.action === null ? `${s.step}` : `${s.step}.${s.action}`));
  const cases = [
    [{ at: 0, act: null }, "0 1 1.3 5"],
    [{ at: 1, act: 2 }, "1 1.2 1.3 5"],
    [{ at: 1, act: 4 }, "1 1.3 1.4 5"],
    [{ at: 3, act: null }, "1 1.3 3 5"],
    [{ at: 5, act: 1 }, "1 1.3 5 5.1"],
    [{ at: 9, act: null }, "1 1.3 5 9"],
  ];
  for (const [place, expected] of cases) assert.equal(places(addStop(lesson, place, "c")).join(" "), expected);
  // Where a stop already is, or a place that is none, the lesson comes back
  // as it was.
  for (const place of [
    { at: 5, act: null },
    { at: 5 },
    { at: 1, act: 3 },
    { at: -1, act: null },
    { at: 2, act: 0 },
    { at: 1.5, act: null },
  ]) {
    assert.equal(addStop(lesson, place), lesson, JSON.stringify(place));
  }
  let full = emptyLesson("p\n");
  for (let i = 0; i < STOP_LIMIT + 1; i++) full = addStop(full, { at: i, act: null });
  assert.equal(full.stops.length, STOP_LIMIT);
  assert.equal(addStop(lesson, { at: 2, act: null }, "a\u0000b<i>").stops[2].caption, "ab<i>");
  assert.equal(stopAt(lesson, { at: 5, act: null }), 2);
  assert.equal(stopAt(lesson, { at: 1, act: 3 }), 1);
  assert.equal(stopAt(lesson, { at: 5, act: 1 }), -1);
});

test("stops are edited, moved and removed, and the title set, without touching the lesson before", () => {
  const lesson = frozen({
    title: "T",
    input: "p\n",
    stops: [1, 2, 3].map((step) => ({ step, action: null, caption: `c${step}`, ask: null })),
  });
  const summary = (l) =>
    `${l.title}|${l.stops.map((s) => `${s.step}.${s.action ?? ""}:${s.caption}:${s.ask ?? ""}`).join(" ")}`;
  const cases = [
    [editStop(lesson, 1, { caption: "new\u0007 <b>" }), "T|1.:c1: 2.:new <b>: 3.:c3:"],
    [editStop(lesson, 1, { ask: "do" }), "T|1.:c1: 2.:c2:do 3.:c3:"],
    [editStop(lesson, 0, { step: 7, action: 2 }), "T|7.2:c1: 2.:c2: 3.:c3:"],
    [
      editStop(lesson, 0, { caption: "x".repeat(CAPTION_LIMIT + 1) }),
      `T|1.:${"x".repeat(CAPTION_LIMIT)}: 2.:c2: 3.:c3:`,
    ],
    [moveStop(lesson, 0, +1), "T|2.:c2: 1.:c1: 3.:c3:"],
    [moveStop(lesson, 2, -1), "T|1.:c1: 3.:c3: 2.:c2:"],
    [removeStop(lesson, 1), "T|1.:c1: 3.:c3:"],
    [setTitle(lesson, "A\nB "), "A B |1.:c1: 2.:c2: 3.:c3:"],
  ];
  for (const [edited, expected] of cases) assert.equal(summary(edited), expected);
  // An edit that changes nothing gives the same lesson back, so that Undo
  // keeps no step for it.
  const nothing = [
    editStop(lesson, 3, { caption: "x" }),
    editStop(lesson, 0, { caption: "c1" }),
    editStop(lesson, 0, { ask: "quiz", step: -1, action: 0, caption: 5 }),
    moveStop(lesson, 0, -1),
    moveStop(lesson, 2, +1),
    moveStop(lesson, 9, -1),
    removeStop(lesson, 3),
    setTitle(lesson, "T"),
  ];
  for (const same of nothing) assert.equal(same, lesson);
});

test("a stop's label counts from 1", () => {
  assert.equal(stopLabel(2, 9), "Stop 3 of 9");
  assert.equal(stopLabel(0, 1), "Stop 1 of 1");
});

test("a session keeps only the stops it has: none past its end, none twice at one place", () => {
  const stop = (step, action = null, ask = null) => ({ step, action, caption: "", ask });
  const lesson = { title: "", input: "", stops: [stop(0), stop(9), stop(3), stop(3), stop(3, 1), stop(12)] };
  const { lesson: fitted, notes } = fitStops(lesson, 9);
  assert.deepEqual(fitted.stops, [stop(0), stop(9), stop(3), stop(3, 1)]);
  assert.deepEqual(notes, [
    "Stop 6 was dropped: past the session's last step, 9.",
    "Stop 4 was dropped: at the place of a stop before.",
  ]);
  assert.equal(fitStops(fitted, 9).lesson, fitted, "nothing to drop: the same lesson");
});

test("the stop shown: the one the learner came from while its question's verdict or its steps stand", () => {
  const stop = (step, action, ask) => ({ step, action, caption: "", ask });
  const lesson = { stops: [stop(2, null, "predict"), stop(3, null, null), stop(5, 1, "do"), stop(5, 1, null)] };
  const place = (at, act = null) => ({ at, act });
  for (const [where, current, shown] of [
    [place(2), null, 0],
    [place(3), 0, 0], // the verdict of stop 1's question stands where stop 2 is
    [place(3), 1, 1],
    [place(3), null, 1],
    [place(4), 0, -1],
    [place(5, 3), 2, 2], // stop 3's steps
    [place(5, 1), 3, 3], // two stops at one place: the one come to
    [place(6), 2, -1],
  ])
    assert.equal(stopShown(lesson, where, current), shown, `${JSON.stringify(where)} from ${current}`);
});
