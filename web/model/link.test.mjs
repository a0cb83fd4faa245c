// Links: a session, a step and the page's settings round-trip through a
// fragment, and a fragment that can not be read says why instead of
// throwing.

import assert from "node:assert/strict";
import { test } from "node:test";

import { formatFragment, parseFragment, parseKept, FRAGMENT_LIMIT } from "./link.js";

const plain = {
  exercise: null,
  lesson: null,
  stop: null,
  action: null,
  embed: false,
  mode: "watch",
  scheme: "system",
  detail: "read",
  feedback: "undo",
  notes: [],
};

test("any input, step and settings survive a round trip", () => {
  const inputs = ["", "i 5 7 -1\np\n", "a&b=c#d%e+f g\r\n\t\0", "ключ 🙂\n", "<script>x</script>"];
  for (const input of inputs) {
    for (const step of [0, 7]) {
      assert.deepEqual(parseFragment(formatFragment(input, step)), { ...plain, input, step }, input);
    }
  }
  const settings = { mode: "predict", scheme: "dark", embed: true, detail: "action", action: 4 };
  assert.deepEqual(parseFragment(formatFragment("p\n", 3, settings)), { ...plain, ...settings, input: "p\n", step: 3 });
  // Do it steps by action, whatever the link says; an exercise stands for
  // its session.
  const exercise = { kind: "sort", seed: 12 };
  const doing = { mode: "do", detail: "read", feedback: "fix", exercise };
  assert.deepEqual(parseFragment(formatFragment("ignored", 0, doing)), {
    ...plain,
    ...doing,
    detail: "action",
    input: null,
    step: 0,
  });
  assert.match(formatFragment("p", 0, { mode: "predict" }), /&predict=1$/);
  // A lesson holds its session, and names its stop.
  const lesson = {
    title: "<b>Garbage</b> & co",
    input: "i 1 2 -1\nd 1\n",
    stops: [
      { step: 4, action: null, caption: "A record </script> left\nbehind.", ask: null },
      { step: 5, action: 2, caption: "Which link?", ask: "predict" },
    ],
  };
  assert.deepEqual(parseFragment(formatFragment("ignored", 5, { lesson, stop: 1, action: 2 })), {
    ...plain,
    lesson,
    stop: 1,
    input: lesson.input,
    step: 5,
    action: 2,
  });
  // A link counts stops from 1, as the page names them.
  assert.match(formatFragment("ignored", null, { lesson, stop: 1 }), /&stop=2$/);
  const hand = `#lesson=${encodeURIComponent(JSON.stringify({ format: "pooled-list-lesson", version: 1, ...lesson }))}`;
  assert.equal(parseFragment(`${hand}&stop=2`).stop, 1);
  assert.equal(parseFragment(`${hand}&stop=0`).stop, 0);
  // A lone surrogate can not be encoded: it becomes U+FFFD.
  assert.equal(parseFragment(formatFragment("a\ud800b", 0)).input, "a\ufffdb");
});

test("what a fragment can hold besides", () => {
  assert.equal(parseFragment(""), null);
  assert.equal(parseFragment("#"), null);
  assert.deepEqual(parseFragment("#input=p%0A"), { ...plain, input: "p\n", step: null });
  assert.deepEqual(parseFragment("#input=p&step=2&embed=1&other"), { ...plain, input: "p", step: 2, embed: true });
  assert.deepEqual(parseFragment("#input=p&mode=predict"), { ...plain, input: "p", step: null, mode: "predict" });
  assert.deepEqual(parseFragment("#exercise=collect"), {
    ...plain,
    input: null,
    step: null,
    exercise: { kind: "collect", seed: null },
  });
});

test("a step out of range is clamped, and a field that can not be read is left out with a note", () => {
  const cases = [
    ["#input=p&step=-5", { step: 0 }],
    ["#input=p&step=+3", { step: 3 }],
    ["#input=p&step=1e3", { step: null, notes: ["The link's step is not a whole number, so it was left out."] }],
    ["#input=p&step=", { step: null, notes: ["The link's step is not a whole number, so it was left out."] }],
    [
      "#input=p&step=2&scheme=%3Cb%3E",
      { step: 2, notes: ['The link\'s scheme "<b>" is not one of system, light, dark, so it was left out.'] },
    ],
    [
      "#input=p&detail=all&action=x",
      {
        step: null,
        notes: [
          "The link's action is not a whole number, so it was left out.",
          'The link\'s detail "all" is not one of command, read, action, so it was left out.',
        ],
      },
    ],
  ];
  for (const [fragment, expected] of cases) {
    assert.deepEqual(parseFragment(fragment), { ...plain, input: "p", ...expected }, fragment);
  }
});

test("a fragment whose session can not be read says why", () => {
  const cases = [
    ["#input=%E0%A4%A", /not properly encoded/],
    ["#input=%", /not properly encoded/],
    ["#step=1", /no input/],
    ["#exercise=knit-5", /exercise "knit-5" is not one of collect, delete, sort/],
    ["#lesson=%7B%22format%22%3A1%7D", /not a lesson of the playground/],
    ["#lesson=%E0%A4", /lesson is not properly encoded/],
    ["#exercise=sort-007&input=p", /exercise "sort-007"/],
    [`#input=${"p".repeat(FRAGMENT_LIMIT)}`, /longer than 256 KiB/],
  ];
  for (const [fragment, why] of cases) assert.match(parseFragment(fragment).error, why, fragment.slice(0, 40));
});

test("a session kept in a history entry's state is read without trusting its shape", () => {
  assert.deepEqual(parseKept({ input: "p\n", at: 3, predict: true, detail: "action", log: [] }), {
    input: "p\n",
    at: 3,
    mode: "predict",
    detail: "action",
  });
  assert.deepEqual(parseKept({ input: "p\n", at: -2, predict: "yes", detail: "<b>" }), {
    input: "p\n",
    at: 0,
    mode: "watch",
    detail: "read",
  });
  assert.deepEqual(parseKept({ input: "p\n", at: 1, mode: "do", detail: "read" }), {
    input: "p\n",
    at: 1,
    mode: "do",
    detail: "action",
  });
  for (const kept of [null, undefined, "p", { input: 5, at: 0 }, { input: "p" }, { input: "p", at: 1.5 }]) {
    assert.equal(parseKept(kept), null, JSON.stringify(kept));
  }
});
