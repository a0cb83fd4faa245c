// SCORM 1.2: the manifest, read by libxml2's xmllint, has the elements and
// attributes a system needs, in their namespaces, and holds any title as
// text; the values reported follow the rules the module states; the state
// to resume from fits cmi.suspend_data and is read without trusting it; the
// run-time API is found where a system puts it.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { test } from "node:test";

import { courseScore, readState } from "./course_state.js";
import {
  SUSPEND_LIMIT,
  findScormApi,
  readSuspendData,
  scormManifest,
  scormValues,
  suspendData,
  xmlId,
} from "./scorm.js";

const xmllintMissing = spawnSync("xmllint", ["--version"]).error
  ? "needs xmllint (Debian package libxml2-utils)"
  : false;

// The value of an XPath expression over `xml`, as xmllint gives it.
function xpath(xml, expression) {
  const run = spawnSync("xmllint", ["--xpath", `string(${expression})`, "-"], { input: xml, encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  // xmllint ends what it prints with a line end of its own.
  return run.stdout.replace(/\n$/, "");
}

const CP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2";
const ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2";
// An element of IMS Content Packaging by its path, each step named in its
// namespace.
const cp = (path) =>
  path
    .split("/")
    .map((name) => (name === "" ? "" : `*[local-name()='${name}' and namespace-uri()='${CP}']`))
    .join("/");

test("the manifest has what SCORM 1.2 requires, each in its namespace", { skip: xmllintMissing }, () => {
  const xml = scormManifest({ identifier: "pooled-list-1a2b", title: "Garbage", files: ["index.html", "a b.js"] });
  const wellFormed = spawnSync("xmllint", ["--noout", "-"], { input: xml, encoding: "utf8" });
  assert.equal(wellFormed.status, 0, wellFormed.stderr);
  const item = cp("/manifest/organizations/organization/item");
  const resource = cp("/manifest/resources/resource");
  const cases = [
    [`${cp("/manifest")}/@identifier`, "pooled-list-1a2b"],
    [cp("/manifest/metadata/schema"), "ADL SCORM"],
    [cp("/manifest/metadata/schemaversion"), "1.2"],
    [`count(${cp("/manifest/organizations")})`, "1"],
    [`count(${cp("/manifest/resources")})`, "1"],
    // The default organization is one there is, with a title and an item.
    [
      `count(${cp("/manifest/organizations/organization")}[@identifier=${cp("/manifest/organizations")}/@default])`,
      "1",
    ],
    [cp("/manifest/organizations/organization/title"), "Garbage"],
    [`${item}/${cp("title")}`, "Garbage"],
    [`count(${item}/@identifier)`, "1"],
    // The item launches a resource there is: the page, as a SCO.
    [`count(${resource}[@identifier=${item}/@identifierref])`, "1"],
    [`${resource}/@type`, "webcontent"],
    [`${resource}/@*[local-name()='scormtype' and namespace-uri()='${ADLCP}']`, "sco"],
    [`${resource}/@href`, "index.html"],
    [`count(${resource}/${cp("file")})`, "2"],
    [`${resource}/${cp("file")}[2]/@href`, "a%20b.js"],
    // No pass mark, no mastery score.
    [`count(//*[local-name()='masteryscore'])`, "0"],
  ];
  for (const [expression, value] of cases) assert.equal(xpath(xml, expression), value, expression);
  // Every identifier differs.
  assert.equal(xpath(xml, "count(//@identifier)"), "4");
  const ids = [...xml.matchAll(/ identifier="([^"]*)"/g)].map((m) => m[1]);
  assert.equal(new Set(ids).size, ids.length);
});

test("a pass mark is the item's mastery score; a title is text, whatever it holds", { skip: xmllintMissing }, () => {
  const title = `<script>alert("x")</script> & 'ampersand' ]]> \u0001\ud800 🙂`;
  const xml = scormManifest({ identifier: "1 bad id:<x>", title, threshold: 80 });
  assert.equal(spawnSync("xmllint", ["--noout", "-"], { input: xml }).status, 0);
  const item = cp("/manifest/organizations/organization/item");
  assert.equal(xpath(xml, `${item}/*[local-name()='masteryscore' and namespace-uri()='${ADLCP}']`), "80");
  // What XML can not hold, a control character and a lone surrogate, is
  // left out; the rest comes back as written.
  const shown = `<script>alert("x")</script> & 'ampersand' ]]>  🙂`;
  assert.equal(xpath(xml, `${item}/${cp("title")}`), shown);
  assert.equal(xpath(xml, `${cp("/manifest")}/@identifier`), "_1-bad-id--x-");
  for (const threshold of [null, -1, 101, 79.5, "80"]) {
    assert.doesNotMatch(scormManifest({ identifier: "a", title: "t", threshold }), /masteryscore/, String(threshold));
  }
});

test("identifiers are XML IDs", () => {
  const cases = [
    ["pooled-list-1a2b", "pooled-list-1a2b"],
    ["1a", "_1a"],
    ["a b:c", "a-b-c"],
    ["ключ", "_----"],
    ["", "_"],
  ];
  for (const [given, id] of cases) assert.equal(xmlId(given), id);
});

test("the values reported: the status by what is answered and the pass mark, the score once it is final", () => {
  const final = (raw, status) => ({
    "cmi.core.lesson_status": status,
    "cmi.core.score.raw": raw,
    "cmi.core.score.min": "0",
    "cmi.core.score.max": "100",
    "cmi.core.exit": "",
  });
  const unfinished = { "cmi.core.lesson_status": "incomplete", "cmi.core.exit": "suspend" };
  const cases = [
    [{ right: 0, wrong: 0, fixed: 0, shown: 0, total: 5, finished: false }, 80, unfinished],
    [{ right: 3, wrong: 1, total: 5 }, 80, unfinished],
    [{ right: 5, total: 5, finished: false }, 80, unfinished],
    [{ right: 4, wrong: 1, total: 5 }, 80, final("80", "passed")],
    // A fixed step counts a half: 3.5 of 5.
    [{ right: 3, wrong: 1, fixed: 1, total: 5 }, 80, final("70", "failed")],
    [{ right: 1, fixed: 1, total: 2 }, 75, final("75", "passed")],
    // Rounded down, and worked out in whole numbers: 29 of 100 is 29.
    [{ right: 2, wrong: 1, total: 3 }, null, final("66", "completed")],
    [{ right: 29, wrong: 71, total: 100 }, 30, final("29", "failed")],
    [{ right: 1, shown: 2, total: 3 }, 0, final("33", "passed")],
    // More answered than the lesson was said to ask: they count.
    [{ right: 2, total: 1 }, 100, final("100", "passed")],
    // A lesson that asks nothing is completed at its last stop, and has no score.
    [{ total: 0 }, 80, { "cmi.core.lesson_status": "completed", "cmi.core.exit": "" }],
    [{ total: 0, finished: false }, 80, unfinished],
    // A pass mark that is no whole percentage judges nothing.
    [{ right: 1, total: 1 }, 101, final("100", "completed")],
    [{ right: 1, total: 1 }, "80", final("100", "completed")],
    // Counts that are not whole numbers count nothing.
    [{ right: NaN, wrong: -1, fixed: "3", shown: 1.5, total: 2 }, 50, unfinished],
    [{ right: 1, wrong: Infinity, total: 1 }, 50, final("100", "passed")],
  ];
  for (const [tally, threshold, values] of cases) {
    const got = scormValues(tally, threshold);
    assert.deepEqual(got, values, JSON.stringify(tally));
    // The order they are set in: the status first.
    assert.deepEqual(Object.keys(got), Object.keys(values));
  }
  assert.deepEqual(courseScore({ right: 1, fixed: 1, wrong: 2, total: 4 }), {
    answered: 4,
    total: 4,
    raw: 37,
    fraction: 0.375,
  });
  assert.equal(courseScore({ total: 0 }), null);
});

const ANSWERS = [
  { kind: "predict", step: 9, act: null, guess: "record 0 (at 0)", verdict: "wrong", time: "2025-03-04T10:11:12.000Z" },
  { kind: "predict", step: 12, act: 3, guess: null, verdict: "shown", time: null },
  { kind: "do", step: 15, act: 2, done: 'ключ 🙂 "<b>"', verdict: "fixed", time: "2025-03-04T10:12:00.000Z" },
];
const STATE = {
  key: "1a2b3c4d",
  stop: 2,
  at: 15,
  act: 3,
  answers: ANSWERS,
  score: { right: 4, wrong: 1, fixed: 1, shown: 1 },
};

test("the state to resume from survives cmi.suspend_data, in plain ASCII", () => {
  const text = suspendData(STATE);
  assert.match(text, /^[\x20-\x7e]*$/);
  assert.deepEqual(readSuspendData(text), { state: STATE, notes: [] });
  const bare = { ...STATE, key: null, stop: null, act: null, answers: [] };
  assert.deepEqual(readSuspendData(suspendData(bare)), { state: bare, notes: [] });
  assert.equal(readSuspendData(""), null);
});

test("a state too long for cmi.suspend_data loses its times, then what was said, then its oldest answers", () => {
  const many = (count, said) =>
    Array.from({ length: count }, (_, step) => ({
      kind: "predict",
      step,
      act: null,
      guess: said,
      verdict: "right",
      time: "2025-03-04T10:11:12.000Z",
    }));
  const cases = [
    // [answers, what comes back of the last answer]
    [many(40, "record 1 (at 3)"), { time: "2025-03-04T10:11:12.000Z", guess: "record 1 (at 3)" }],
    [many(120, "record 1 (at 3)"), { time: null, guess: "record 1 (at 3)" }],
    [many(300, "records 1 (at 3), 2 (at 6) and 3 (at 9)"), { time: null, guess: null }],
    [many(2000, "ключ".repeat(50)), { time: null, guess: null }],
  ];
  for (const [answers, last] of cases) {
    const text = suspendData({ ...STATE, answers });
    assert.ok(text.length <= SUSPEND_LIMIT, `${answers.length} answers in ${text.length} characters`);
    const { state } = readSuspendData(text);
    assert.deepEqual(state.score, STATE.score);
    assert.deepEqual([state.at, state.act, state.stop], [15, 3, 2]);
    const kept = state.answers;
    assert.ok(kept.length > 0);
    assert.deepEqual(kept.at(-1), { ...answers.at(-1), ...last });
    // The newest answers are the ones kept, all of them but the oldest.
    assert.deepEqual(
      kept.map((a) => a.step),
      answers.slice(-kept.length).map((a) => a.step),
    );
  }
  // Only as much as it takes goes: 120 answers keep every one.
  assert.equal(readSuspendData(suspendData({ ...STATE, answers: many(120, "x") })).state.answers.length, 120);
});

test("a saved state from anywhere is read without trusting it", () => {
  const good = JSON.parse(suspendData(STATE));
  const refused = [
    42,
    "{",
    "null",
    "[]",
    " ".repeat(70000),
    JSON.stringify({ ...good, pl: 2 }),
    JSON.stringify({ ...good, k: "../x" }),
    JSON.stringify({ ...good, k: 7 }),
    JSON.stringify({ ...good, p: [0, 1] }),
    JSON.stringify({ ...good, p: [-1, 1, 0] }),
    JSON.stringify({ ...good, p: [0, 1.5, 0] }),
    JSON.stringify({ ...good, s: [1, 2, 3] }),
    JSON.stringify({ ...good, s: [1, 2, 3, -4] }),
    JSON.stringify({ ...good, s: [1, 2, 3, 1e9] }),
    JSON.stringify({ ...good, a: "all" }),
    JSON.stringify({ ...good, a: Array(2001).fill(good.a[0]) }),
    '{"__proto__":{"pl":1}}',
  ];
  for (const text of refused) {
    const read = readSuspendData(text);
    assert.match(read.error, /not one this page writes/, String(text).slice(0, 60));
  }
  const answers = [
    ...good.a,
    ["q", 1, 0, "r"],
    ["p", 1, 0, "f"], // a prediction is never fixed
    ["d", -1, 0, "r"],
    ["d", 1, 0.5, "r"],
    ["p", 1, 0, "r", 5],
    ["p", 1, 0, "r", "x".repeat(201)],
    ["p", 1, 0, "r", null, -5],
    ["p", 1, 0, "r", null, 1e13],
    ["p", 1, 0],
    ["p", 1, 0, "r", null, 0, "extra"],
    { 0: "p" },
  ];
  const read = readSuspendData(JSON.stringify({ ...good, a: answers }));
  assert.deepEqual(read.state.answers, ANSWERS);
  assert.deepEqual(read.notes, ["11 of the saved answers were not of the shape this page writes."]);
  assert.deepEqual(readState(Object.create(good)).error, readState(null).error);
});

// A window, its parent and its opener, as plain objects.
const windowOf = ({ api, parent, opener } = {}) => {
  const w = { API: api };
  w.parent = parent ?? w;
  if (opener) w.opener = opener;
  return w;
};
const API = Object.fromEntries(
  ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit", "LMSGetLastError"].map((name) => [
    name,
    () => "true",
  ]),
);
const nested = (depth, top) => {
  let w = top;
  for (let i = 0; i < depth; i++) w = windowOf({ parent: w });
  return w;
};

test("the run-time API is found up the parents, then up the openers, and nowhere else", () => {
  const withApi = windowOf({ api: API });
  // Another origin's window: reading it throws.
  const foreign = new Proxy(
    {},
    {
      get() {
        throw new Error("SecurityError");
      },
    },
  );
  const cases = [
    ["in the window itself", windowOf({ api: API }), API],
    ["in the parent", nested(1, withApi), API],
    ["ten levels up", nested(10, withApi), API],
    ["eleven levels up", nested(11, withApi), null],
    ["in the opener", windowOf({ opener: withApi }), API],
    ["above the opener", windowOf({ opener: nested(3, withApi) }), API],
    ["in the opener of the topmost window", nested(2, windowOf({ opener: withApi })), API],
    ["behind a window of another origin", nested(1, windowOf({ parent: foreign, api: undefined })), null],
    ["in no window", nested(3, windowOf()), null],
    ["only part of one", windowOf({ api: { ...API, LMSCommit: "no" } }), null],
    ["an API named so, but null", windowOf({ api: null }), null],
  ];
  for (const [where, win, api] of cases) assert.equal(findScormApi(win), api, where);
  assert.equal(findScormApi(foreign), null);
  assert.equal(findScormApi(null), null);
  // A parent chain that loops ends too.
  const a = windowOf();
  const b = windowOf({ parent: a });
  a.parent = b;
  assert.equal(findScormApi(a), null);
});
