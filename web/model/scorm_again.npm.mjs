// The SCORM values and the state through a real SCORM 1.2 run-time,
// scorm-again's Scorm12API, as a system hands it to the page: it takes
// every value the page sets, judges a finished attempt by the pass mark as
// the page does, keeps the state from one launch to the next, and is found
// where a system puts it. scorm-again is pinned in web/package-lock.json
// and installed under the build directory; POOLED_LIST_NPM names its
// node_modules (tools/npm_node_test.sh).

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { SUSPEND_LIMIT, findScormApi, readSuspendData, scormValues, suspendData } from "./scorm.js";

const packageDir = join(process.env.POOLED_LIST_NPM ?? "", "scorm-again");
const exported = JSON.parse(readFileSync(join(packageDir, "package.json"), "utf8")).exports["./scorm12"].import;
const { Scorm12API } = await import(pathToFileURL(join(packageDir, exported)));

// A run-time as a system starts it for a launch: no server to commit to,
// and what the system held from the launch before.
function launch(held = {}) {
  const api = new Scorm12API({ logLevel: 5, autocommit: false, lmsCommitUrl: false });
  api.loadFromJSON(held, "cmi");
  assert.equal(api.LMSInitialize(""), "true");
  return api;
}

// Sets a value as the page will, and checks that the run-time took it: no
// error, and the value in what it would send the system (cmi.core.exit can
// not be read back through the API).
function set(api, name, value) {
  assert.equal(api.LMSSetValue(name, value), "true", `${name} = ${value}`);
  assert.equal(api.LMSGetLastError(), "0", `${name} = ${value}`);
  const held = name.split(".").reduce((node, key) => node[key], api.renderCMIToJSONObject());
  assert.equal(held, value, name);
}

const TALLIES = [
  [{ right: 0, total: 4, finished: false }, 80],
  [{ right: 2, wrong: 1, total: 4 }, 80],
  [{ right: 4, total: 4 }, 80],
  [{ right: 3, wrong: 1, total: 4 }, 80],
  [{ right: 1, fixed: 1, wrong: 1, shown: 1, total: 4 }, 0],
  [{ right: 29, wrong: 71, total: 100 }, 30],
  [{ right: 2, wrong: 1, total: 3 }, null],
  [{ total: 0 }, 100],
  [{ total: 0, finished: false }, null],
];

test("a SCORM 1.2 run-time takes every value the page sets", () => {
  for (const [tally, threshold] of TALLIES) {
    const api = launch();
    for (const [name, value] of Object.entries(scormValues(tally, threshold))) set(api, name, value);
    assert.equal(api.LMSFinish(""), "true");
  }
});

// A launch that counts: the run-time judges its score by the mastery score.
const CREDIT = { credit: "credit", lesson_mode: "normal" };

test("a run-time given the pass mark as mastery score judges a launch as the page does", () => {
  // It does judge: a raw score below the mastery score, set halfway, fails.
  const halfway = launch({ core: CREDIT, student_data: { mastery_score: "80" } });
  set(halfway, "cmi.core.lesson_status", "incomplete");
  set(halfway, "cmi.core.score.raw", "50");
  halfway.LMSFinish("");
  assert.equal(halfway.cmi.core.lesson_status, "failed");
  for (const [tally, threshold] of TALLIES.filter(([, t]) => t !== null)) {
    const values = scormValues(tally, threshold);
    const api = launch({ core: CREDIT, student_data: { mastery_score: String(threshold) } });
    for (const [name, value] of Object.entries(values)) set(api, name, value);
    assert.equal(api.LMSFinish(""), "true");
    // After the launch, the status the system keeps: the page's. A learner
    // who stopped halfway is still incomplete, not failed.
    assert.equal(api.cmi.core.lesson_status, values["cmi.core.lesson_status"], JSON.stringify(tally));
  }
});

test("the state saved in one launch is read back in the next", () => {
  const answers = Array.from({ length: 2000 }, (_, step) => ({
    kind: step % 2 ? "do" : "predict",
    step,
    act: step % 3 || null,
    [step % 2 ? "done" : "guess"]: "records 1 (at 3), 2 (at 6) and ключ",
    verdict: step % 2 ? "fixed" : "shown",
    time: "2025-03-04T10:11:12.000Z",
  }));
  const state = {
    key: "0a1b2c3d",
    stop: 3,
    at: 15,
    act: 2,
    answers,
    score: { right: 0, wrong: 0, fixed: 1000, shown: 1000 },
  };
  const first = launch();
  const data = suspendData(state);
  assert.ok(data.length <= SUSPEND_LIMIT);
  set(first, "cmi.suspend_data", data);
  set(first, "cmi.core.exit", "suspend");
  assert.equal(first.LMSFinish(""), "true");

  const next = launch({ suspend_data: first.cmi.suspend_data, core: { entry: "resume" } });
  assert.equal(next.LMSGetValue("cmi.core.entry"), "resume");
  const { state: resumed, notes } = readSuspendData(next.LMSGetValue("cmi.suspend_data"));
  assert.deepEqual(notes, []);
  assert.deepEqual({ ...resumed, answers: [] }, { ...state, answers: [] });
  // The newest answers, without what was said and when, fitted in.
  const last = answers.at(-1);
  assert.deepEqual(resumed.answers.at(-1), { ...last, done: null, time: null });
  // A first launch has no state, and starts afresh.
  assert.equal(readSuspendData(launch().LMSGetValue("cmi.suspend_data")), null);
});

test("the page finds a real run-time where a system puts it", () => {
  const api = new Scorm12API({ logLevel: 5, autocommit: false, lmsCommitUrl: false });
  const lms = { API: api };
  lms.parent = lms;
  const frame = (parent) => ({ parent });
  const cases = [
    ["in a frame three down", frame(frame(frame(lms)))],
    ["in a window the system opened", { parent: null, opener: lms }],
  ];
  for (const [where, win] of cases) assert.equal(findScormApi(win), api, where);
  assert.equal(findScormApi(frame(frame(lms))).LMSInitialize(""), "true");
});
