// The results file: what a learner answered in a session, each predict
// answer and each Do it step, with what was right, fixed or shown, when, and
// the score, for a teacher to open in the page and replay read only. The
// file comes from a learner, so reading one never throws, keeps the answers
// of the shape this page writes, says what it dropped or cut, and counts the
// score again from the answers it kept rather than believing the file's.
//
// An answer is { kind, step, act, label, prompt?, guess | done, answer,
// verdict, time }: `kind` "predict" (with `guess`, what the learner said,
// null where it was shown) or "do" (with `done`, what the learner did);
// `step` and `act` the place, as the timeline has it; `label` the step's or
// action's few words; `prompt` the question asked, where there was one;
// `answer` what it was; `time` when, as an ISO time, or null.

import { TITLE_LIMIT } from "./lesson.js";
import { capital, isRecord, isWhole, numbered, oneLine, own, parsedJson, plainText } from "./untrusted.js";

export const RESULTS_FORMAT = "pooled-list-results";
export const RESULTS_VERSION = 1;

export const ANSWER_LIMIT = 2000;
export const LABEL_LIMIT = 200;
export const PROMPT_LIMIT = 600;
// A session's input as the engine takes it, in bytes of UTF-8.
export const RESULTS_INPUT_LIMIT = 1024 * 1024;
export const RESULTS_TEXT_LIMIT = 16 * 1024 * 1024;

// What each kind of answer can come to. A prediction is right, wrong or
// shown; a Do it step may also be fixed: done wrong first, then right.
export const VERDICTS = { predict: ["right", "wrong", "shown"], do: ["right", "wrong", "fixed", "shown"] };

// The field that holds what the learner said or did.
const SAID = { predict: "guess", do: "done" };

// { right, wrong, fixed, shown } over the answers.
export function resultsScore(answers) {
  const score = { right: 0, wrong: 0, fixed: 0, shown: 0 };
  for (const answer of answers) score[answer.verdict]++;
  return score;
}

// An ISO time, from a Date or from a time already written.
const isoTime = (time) => (time instanceof Date ? time.toISOString() : time);

// The results file of { saved, title, input, answers }: pretty JSON, keys
// always in the same order, the score counted from the answers.
export function formatResults({ saved, title = "", input, answers }) {
  const written = answers.map((a) => ({
    kind: a.kind,
    step: a.step,
    act: a.act ?? null,
    label: a.label,
    ...(a.prompt === undefined ? {} : { prompt: a.prompt }),
    [SAID[a.kind]]: a[SAID[a.kind]] ?? null,
    answer: a.answer,
    verdict: a.verdict,
    time: a.time === null || a.time === undefined ? null : isoTime(a.time),
  }));
  const file = {
    format: RESULTS_FORMAT,
    version: RESULTS_VERSION,
    saved: isoTime(saved),
    title,
    input,
    answers: written,
    score: resultsScore(written),
  };
  return `${JSON.stringify(file, null, 2)}\n`;
}

// A time as this page writes one: an ISO time in UTC that names a real
// instant. Date.parse takes February 30th for March 2nd, so the time must
// also come back as it was written.
const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,3})?Z$/;
export function isIsoTime(value) {
  if (typeof value !== "string" || !ISO.test(value)) return false;
  const ms = Date.parse(value);
  return !Number.isNaN(ms) && new Date(ms).toISOString().slice(0, 19) === value.slice(0, 19);
}

// Reads a results file without trusting it. Returns { results, notes },
// results being { saved, title, input, answers, score } (saved null where
// the file's could not be read), or { error }.
export function parseResults(text) {
  if (typeof text !== "string") return { error: "The results are not text, so they were not opened." };
  if (text.length > RESULTS_TEXT_LIMIT) {
    return { error: `The results file is longer than ${RESULTS_TEXT_LIMIT / 1024 / 1024} MiB, so it was not opened.` };
  }
  const value = parsedJson(text);
  if (value === undefined) return { error: "This is not a results file of the playground: it is not JSON." };
  if (!isRecord(value) || own(value, "format") !== RESULTS_FORMAT) {
    return { error: "This is not a results file of the playground: it does not say it is one." };
  }
  const version = own(value, "version");
  if (version !== RESULTS_VERSION) {
    const which = isWhole(version) ? `version ${version}` : "an unknown version";
    return { error: `The results file is of ${which}, which this page does not read.` };
  }
  const input = own(value, "input");
  if (typeof input !== "string") return { error: "The results hold no session: their input is not text." };
  if (new TextEncoder().encode(input).length > RESULTS_INPUT_LIMIT) {
    return { error: `The results' session is longer than ${RESULTS_INPUT_LIMIT / 1024} KiB, so it was not opened.` };
  }
  const notes = [];
  let saved = own(value, "saved");
  if (!isIsoTime(saved)) {
    if (saved !== undefined) notes.push("The time the results were saved is not one, so it was left out.");
    saved = null;
  }
  const rawTitle = own(value, "title");
  const title = typeof rawTitle === "string" ? oneLine(rawTitle, TITLE_LIMIT).text : "";
  let list = own(value, "answers");
  if (!Array.isArray(list)) {
    if (list !== undefined) notes.push("The answers are not a list, so there are none.");
    list = [];
  }
  if (list.length > ANSWER_LIMIT) {
    notes.push(`The file has ${list.length} answers; only the first ${ANSWER_LIMIT} were kept.`);
    list = list.slice(0, ANSWER_LIMIT);
  }
  const dropped = [];
  const cut = new Set();
  const answers = [];
  list.forEach((raw, index) => {
    const answer = readAnswer(raw, () => cut.add(index + 1));
    if (answer === null) dropped.push(index + 1);
    else answers.push(answer);
  });
  if (dropped.length > 0) {
    const were = dropped.length === 1 ? "was" : "were";
    notes.push(`${capital(numbered("answer", dropped))} ${were} dropped: not of the shape this page writes.`);
  }
  if (cut.size > 0) notes.push(`Text of ${numbered("answer", [...cut])} was cut or had control characters dropped.`);
  const score = resultsScore(answers);
  const claimed = own(value, "score");
  const agrees = isRecord(claimed) && Object.keys(score).every((key) => own(claimed, key) === score[key]);
  if (!agrees) notes.push("The file's score does not match its answers; the score shown is counted from them.");
  return { results: { saved, title, input, answers, score }, notes };
}

// A text field of an answer, made plain and cut, or undefined where it is
// not text; `changed()` hears where it had to be.
function field(raw, key, limit, changed, lines = false) {
  const value = own(raw, key);
  if (typeof value !== "string") return undefined;
  const read = lines ? plainText(value, limit) : oneLine(value, limit);
  if (read.dropped || read.cut) changed();
  return read.text;
}

// One answer, or null where it is not of the shape this page writes.
function readAnswer(raw, changed) {
  if (!isRecord(raw)) return null;
  const kind = own(raw, "kind");
  if (!Object.hasOwn(VERDICTS, kind)) return null;
  const step = own(raw, "step");
  const act = own(raw, "act") ?? null;
  const verdict = own(raw, "verdict");
  const time = own(raw, "time") ?? null;
  if (!isWhole(step) || !(act === null || isWhole(act, 1))) return null;
  if (!VERDICTS[kind].includes(verdict) || !(time === null || isIsoTime(time))) return null;
  const label = field(raw, "label", LABEL_LIMIT, changed);
  const answer = field(raw, "answer", LABEL_LIMIT, changed);
  if (label === undefined || answer === undefined) return null;
  const said = own(raw, SAID[kind]) ?? null;
  if (!(said === null || typeof said === "string")) return null;
  const prompt = own(raw, "prompt");
  if (!(prompt === undefined || typeof prompt === "string")) return null;
  return {
    kind,
    step,
    act,
    label,
    ...(prompt === undefined ? {} : { prompt: field(raw, "prompt", PROMPT_LIMIT, changed, true) }),
    [SAID[kind]]: said === null ? null : field(raw, SAID[kind], LABEL_LIMIT, changed),
    answer,
    verdict,
    time,
  };
}

// "7 of 9 right, 1 fixed, 2 shown": the score in words, the fixed left out
// where there are none.
export function scoreText({ right, wrong, fixed, shown }) {
  const fixedText = fixed > 0 ? `, ${fixed} fixed` : "";
  return `${right} of ${right + wrong + fixed} right${fixedText}, ${shown} shown`;
}
