// SCORM 1.2: the manifest that lets a learning management system import the
// page as a package, the values the page reports to the system's run-time
// API, the state it leaves there to resume from, and the search for that API
// up the frames and openers of the page's window. Pure: the page hands in
// its window and calls what this finds.

import { isRecord, isWhole, own } from "./lesson.js";

// --- The manifest -------------------------------------------------------------

// Characters XML 1.0 can not hold, and lone surrogates.
const NOT_XML = /[^\t\n\r\u0020-\ud7ff\ue000-\ufffd\u{10000}-\u{10ffff}]/gu;

// Text or an attribute's value as XML writes it.
export function xmlText(text) {
  return text
    .replace(NOT_XML, "")
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&apos;");
}

// An identifier as an XML ID holds one: a letter or "_" first, then letters,
// digits, ".", "-" and "_"; anything else becomes "-".
export function xmlId(text) {
  const id = String(text).replace(/[^A-Za-z0-9._-]/g, "-");
  return /^[A-Za-z_]/.test(id) ? id : `_${id}`;
}

// A mastery score as SCORM 1.2 has it: a whole percentage, 0 to 100.
export const isThreshold = (value) => isWhole(value) && value <= 100;

// imsmanifest.xml of a package of one SCO, the page `launch`, that reports
// to the run-time: IMS Content Packaging 1.1.2 with ADL's SCORM 1.2
// extensions. `files` are every file of the package but the manifest;
// `threshold`, where it is a whole percentage, becomes the item's
// adlcp:masteryscore, which the system may judge the score by. The schemas
// are not in the package, so the manifest does not point to them: systems
// read a manifest by its namespaces.
export function scormManifest({ identifier, title, launch = "index.html", files = [launch], threshold = null }) {
  const id = xmlId(identifier);
  const name = xmlText(title);
  const href = (file) => xmlText(encodeURI(file));
  const mastery = isThreshold(threshold) ? `\n        <adlcp:masteryscore>${threshold}</adlcp:masteryscore>` : "";
  const fileLines = files.map((file) => `\n      <file href="${href(file)}"/>`).join("");
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="${id}" version="1.0"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="${id}-organization">
    <organization identifier="${id}-organization">
      <title>${name}</title>
      <item identifier="${id}-item" identifierref="${id}-resource" isvisible="true">
        <title>${name}</title>${mastery}
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="${id}-resource" type="webcontent" adlcp:scormtype="sco" href="${href(launch)}">${fileLines}
    </resource>
  </resources>
</manifest>
`;
}

// --- The score and the status -----------------------------------------------

// A tally as the page keeps it: { right, wrong, fixed, shown, total,
// finished }. `total` is how many questions and Do it steps the lesson has,
// so that one not answered yet counts as nothing; `finished` whether the
// learner has reached the lesson's last stop (undefined: reached).

const counted = (value) => (isWhole(value) ? value : 0);

// The score of a tally: { answered, total, raw, fraction }, raw the whole
// percentage (rounded down, so that a system judging it by the mastery score
// judges as the page does) and fraction 0 to 1; a right answer counts 1, a
// fixed step a half, wrong and shown nothing. Null for a lesson that asks
// nothing.
export function scoreOf(tally) {
  const right = counted(tally.right);
  const fixed = counted(tally.fixed);
  const answered = right + fixed + counted(tally.wrong) + counted(tally.shown);
  const total = Math.max(counted(tally.total), answered);
  if (total === 0) return null;
  // In halves, so that the percentage is worked out in whole numbers.
  const halves = 2 * right + fixed;
  return { answered, total, raw: Math.floor((100 * halves) / (2 * total)), fraction: halves / (2 * total) };
}

// The cmi.core values to set, by name, in the order to set them:
//   lesson_status: "incomplete" until every question is answered and the
//     last stop reached; then "passed" or "failed" by `threshold` (a whole
//     percentage), or "completed" where there is none;
//   score.raw, min and max, once the status is one of those three and the
//     lesson asks anything. Not before: a system that has a mastery score
//     judges whatever raw score it holds when a launch ends, and would fail
//     a learner who stopped halfway to come back later;
//   exit: "suspend" while incomplete, so that the system keeps the state for
//     the next launch to resume from, else "" (a finished attempt).
export function scormValues(tally, threshold = null) {
  const score = scoreOf(tally);
  const finished = tally.finished !== false && (score === null || score.answered >= score.total);
  let status = "incomplete";
  if (finished)
    status = score === null || !isThreshold(threshold) ? "completed" : score.raw >= threshold ? "passed" : "failed";
  const values = { "cmi.core.lesson_status": status };
  if (finished && score !== null) {
    values["cmi.core.score.raw"] = String(score.raw);
    values["cmi.core.score.min"] = "0";
    values["cmi.core.score.max"] = "100";
  }
  values["cmi.core.exit"] = finished ? "" : "suspend";
  return values;
}

// --- The state to resume from -------------------------------------------------

// The state of a course, as the page resumes it:
//   { key, stop, at, act, answers, score }
// `key` names the lesson it was taken in (courseKey), or is null; `stop` the
// lesson's stop shown (from 0), or null; `at` and `act` the place; `answers`
// the results' answers without their words, which the run gives again:
// [{ kind, step, act, guess | done, verdict, time }]; `score` { right, wrong,
// fixed, shown }, kept whole even where old answers had to be left out.
//
// Written, it is compact JSON of plain ASCII, so that its length is the same
// in characters and in bytes, whatever a system counts:
//   {"pl":1,"k":"…","p":[stop,at,act],"s":[right,wrong,fixed,shown],
//    "a":[[kind,step,act,verdict,said,time],…]}
// kind "p" or "d", verdict "r", "w", "f" or "s", act 0 for none, said the
// guess or what was done (null for none), time in seconds since 1970.

// cmi.suspend_data holds at most 4096 characters in SCORM 1.2.
export const SUSPEND_LIMIT = 4096;
export const STATE_ANSWER_LIMIT = 2000;
const SAID_LIMIT = 200;
const KEY = /^[0-9a-z]{1,16}$/;
const SCORE_LIMIT = 1e6;

const KINDS = { predict: "p", do: "d" };
const VERDICT_CODES = { right: "r", wrong: "w", fixed: "f", shown: "s" };
const SAID = { predict: "guess", do: "done" };
const byCode = (table) => Object.fromEntries(Object.entries(table).map(([name, code]) => [code, name]));
const KIND_NAMES = byCode(KINDS);
const VERDICT_NAMES = byCode(VERDICT_CODES);
// What a kind of answer can come to, as results.js has it.
const ALLOWED = { p: ["r", "w", "s"], d: ["r", "w", "f", "s"] };

// JSON with every character beyond ASCII escaped.
export const asciiJson = (value) =>
  JSON.stringify(value).replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`);

const seconds = (time) => {
  const ms = time instanceof Date ? time.getTime() : typeof time === "string" ? Date.parse(time) : NaN;
  return Number.isFinite(ms) ? Math.floor(ms / 1000) : null;
};

// The state as it is written, fitted into `limit` characters: where it is
// too long, the times go first, then what was said, then the oldest answers;
// the place and the score stay.
export function packState(state, limit = SUSPEND_LIMIT) {
  const said = (a) => {
    const text = a[SAID[a.kind]];
    return typeof text === "string" ? text.slice(0, SAID_LIMIT) : null;
  };
  let answers = state.answers
    .slice(-STATE_ANSWER_LIMIT)
    .map((a) => [KINDS[a.kind], a.step, a.act ?? 0, VERDICT_CODES[a.verdict], said(a), seconds(a.time)]);
  const { right, wrong, fixed, shown } = state.score;
  const packed = () => ({
    pl: 1,
    ...(state.key ? { k: state.key } : {}),
    p: [state.stop ?? null, state.at, state.act ?? 0],
    s: [right, wrong, fixed, shown],
    a: answers,
  });
  const fits = () => asciiJson(packed()).length <= limit;
  if (!fits()) answers = answers.map((a) => a.slice(0, 5));
  if (!fits()) answers = answers.map((a) => a.slice(0, 4));
  if (!fits()) {
    // The oldest out first, as many as it takes: each answer costs its own
    // length and a comma.
    let over = asciiJson(packed()).length - limit;
    let first = 0;
    while (over > 0 && first < answers.length) over -= asciiJson(answers[first++]).length + 1;
    answers = answers.slice(first);
  }
  return packed();
}

// The state as cmi.suspend_data holds it.
export const suspendData = (state) => asciiJson(packState(state, SUSPEND_LIMIT));

// Reads cmi.suspend_data, which comes from the system and, before it, from
// whatever wrote there: { state, notes }, or { error }, or null where there
// is none (a first launch).
export function readSuspendData(text) {
  if (text === "" || text === undefined || text === null) return null;
  if (typeof text !== "string" || text.length > 64 * 1024) {
    return { error: "The saved state is not one this page writes, so the course starts afresh." };
  }
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return { error: "The saved state is not one this page writes, so the course starts afresh." };
  }
  return readState(value);
}

// Reads a state as packState writes it, without trusting it: { state,
// notes }, or { error } where its frame is not of that shape. An answer
// that is not is left out, with a note.
export function readState(value) {
  const refused = { error: "The saved state is not one this page writes, so the course starts afresh." };
  if (!isRecord(value) || own(value, "pl") !== 1) return refused;
  const key = own(value, "k");
  const place = own(value, "p");
  const score = own(value, "s");
  const list = own(value, "a");
  const placeOk =
    Array.isArray(place) &&
    place.length === 3 &&
    (place[0] === null || isWhole(place[0])) &&
    isWhole(place[1]) &&
    isWhole(place[2]);
  const scoreOk = Array.isArray(score) && score.length === 4 && score.every((n) => isWhole(n) && n <= SCORE_LIMIT);
  if (!(key === undefined || (typeof key === "string" && KEY.test(key))) || !placeOk || !scoreOk) return refused;
  if (!Array.isArray(list) || list.length > STATE_ANSWER_LIMIT) return refused;
  const answers = [];
  let dropped = 0;
  for (const entry of list) {
    const answer = readPackedAnswer(entry);
    if (answer === null) dropped++;
    else answers.push(answer);
  }
  const notes =
    dropped === 0
      ? []
      : [`${dropped} of the saved answers ${dropped === 1 ? "was" : "were"} not of the shape this page writes.`];
  const [right, wrong, fixed, shown] = score;
  return {
    state: {
      key: key ?? null,
      stop: place[0],
      at: place[1],
      act: place[2] === 0 ? null : place[2],
      answers,
      score: { right, wrong, fixed, shown },
    },
    notes,
  };
}

function readPackedAnswer(entry) {
  if (!Array.isArray(entry) || entry.length < 4 || entry.length > 6) return null;
  const [kind, step, act, verdict, said = null, time = null] = entry;
  if (!Object.hasOwn(ALLOWED, kind) || !ALLOWED[kind].includes(verdict)) return null;
  if (!isWhole(step) || !isWhole(act)) return null;
  if (!(said === null || (typeof said === "string" && said.length <= SAID_LIMIT))) return null;
  // Seconds from 1970 to 9999, as an ISO time can write them.
  if (!(time === null || (isWhole(time) && time < 253402300800))) return null;
  return {
    kind: KIND_NAMES[kind],
    step,
    act: act === 0 ? null : act,
    [SAID[KIND_NAMES[kind]]]: said,
    verdict: VERDICT_NAMES[verdict],
    time: time === null ? null : new Date(time * 1000).toISOString(),
  };
}

// --- Finding the run-time API -------------------------------------------------

// How far up the frames the search goes, as ADL's own search does.
const MOST_PARENTS = 10;

// A property read the way another origin's window allows, or not.
function read(object, key) {
  try {
    return object?.[key];
  } catch {
    return undefined;
  }
}

const API_FUNCTIONS = ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit", "LMSGetLastError"];
const absent = (value) => value === null || value === undefined;
const isApi = (api) => !absent(api) && API_FUNCTIONS.every((name) => typeof read(api, name) === "function");

// The API in `win` or a window above it, and the topmost window reached.
function searchUp(win) {
  let w = win;
  for (let level = 0; !absent(w) && level <= MOST_PARENTS; level++) {
    const api = read(w, "API");
    if (isApi(api)) return { api, top: w };
    const parent = read(w, "parent");
    if (absent(parent) || parent === w) break;
    w = parent;
  }
  return { api: null, top: w };
}

// The SCORM 1.2 run-time API for the page in `win`, a window or any object
// of that shape ({ API?, parent, opener? }): first up the chain of parents
// (at most 10 levels), then up the chain of the window that opened it, or
// of the one that opened the topmost window reached; null where there is
// none. A window of another origin that will not be read ends its chain.
export function findScormApi(win) {
  const here = searchUp(win);
  if (here.api !== null) return here.api;
  for (const opener of [read(win, "opener"), read(here.top, "opener")]) {
    if (absent(opener)) continue;
    const found = searchUp(opener).api;
    if (found !== null) return found;
  }
  return null;
}
