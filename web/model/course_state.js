// What a course is told of a learner's work, whichever way it hears: the
// score of a tally, and the state to resume from, written compact and read
// back without trusting it. SCORM's suspend data (scorm.js) and SPLICE's
// state (splice.js) both hold it.

import { isRecord, isWhole, own } from "./untrusted.js";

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
export function courseScore(tally) {
  const right = counted(tally.right);
  const fixed = counted(tally.fixed);
  const answered = right + fixed + counted(tally.wrong) + counted(tally.shown);
  const total = Math.max(counted(tally.total), answered);
  if (total === 0) return null;
  // In halves, so that the percentage is worked out in whole numbers.
  const halves = 2 * right + fixed;
  return { answered, total, raw: Math.floor((100 * halves) / (2 * total)), fraction: halves / (2 * total) };
}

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
export function packState(state, limit) {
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
