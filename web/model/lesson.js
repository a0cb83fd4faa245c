// Lessons: a session with a title and an ordered list of stops, each at a
// place on its timeline with a caption, and maybe a question asked there. A
// lesson comes as a file or in a link from whoever wrote it, so reading one
// never throws: it keeps what it can and says what it dropped or cut, and a
// caption is plain text, which the page shows as text, never as markup. The
// edits are pure: each returns a new lesson, or the same one where nothing
// changed, so that the page keeps no Undo step for an edit that did nothing.
//
// A lesson is { title, input, stops: [{ step, action, caption, ask }] }:
// `step` a step of the run of `input`; `action` null for the step itself or
// k (from 1) for the state after the k-th action that follows it, as the
// timeline's places have it; `ask` null, "predict" (the question there) or
// "do" (a Do it exercise from there).

import { capital, isRecord, isWhole, numbered, oneLine, own, parsedJson, plainText, wellFormed } from "./untrusted.js";

export const LESSON_FORMAT = "pooled-list-lesson";
export const LESSON_VERSION = 1;

export const TITLE_LIMIT = 120;
export const CAPTION_LIMIT = 600;
export const STOP_LIMIT = 40;
// Bytes of the input as UTF-8, as the engine counts them.
export const INPUT_LIMIT = 64 * 1024;
// The whole text: JSON's escapes can make an input of INPUT_LIMIT six times
// as long, and forty captions add little; past this the text is not parsed.
export const LESSON_TEXT_LIMIT = 1024 * 1024;

export const ASKS = ["predict", "do"];

// A lesson of `input` with no stops yet.
export const emptyLesson = (input, title = "") => ({ title: oneLine(title, TITLE_LIMIT).text, input, stops: [] });

// "Stop 3 of 9", for the stop at index i (from 0) of `count`.
export const stopLabel = (i, count) => `Stop ${i + 1} of ${count}`;

// The place of a stop in the timeline's order: a step, then its actions.
const order = (stop) => [stop.step, stop.action ?? 0];
function compare(a, b) {
  const [sa, aa] = order(a);
  const [sb, ab] = order(b);
  return sa - sb || aa - ab;
}

// --- Reading ----------------------------------------------------------------

// Reads a lesson's text, a file's or a link field's, without trusting it.
// Returns { lesson, notes }, notes being sentences about what was dropped or
// cut, or { error }, a sentence saying why no lesson could be read.
export function parseLesson(text) {
  if (typeof text !== "string") return { error: "The lesson is not text, so it was not opened." };
  if (text.length > LESSON_TEXT_LIMIT) {
    return { error: `The lesson is longer than ${LESSON_TEXT_LIMIT / 1024} KiB, so it was not opened.` };
  }
  const value = parsedJson(text);
  if (value === undefined) return { error: "The lesson is not a lesson file of the playground: it is not JSON." };
  return readLesson(value);
}

// Reads a lesson from a value already parsed: what parseLesson does after
// JSON, for a lesson held inside another file.
export function readLesson(value) {
  if (!isRecord(value) || own(value, "format") !== LESSON_FORMAT) {
    return { error: "This is not a lesson of the playground: it does not say it is one." };
  }
  const version = own(value, "version");
  if (version !== LESSON_VERSION) {
    const which = isWhole(version) ? `version ${version}` : "an unknown version";
    return { error: `The lesson is of ${which}, which this page does not read.` };
  }
  const input = own(value, "input");
  if (typeof input !== "string") return { error: "The lesson holds no session: its input is not text." };
  const carried = wellFormed(input);
  if (new TextEncoder().encode(carried).length > INPUT_LIMIT) {
    return { error: `The lesson's session is longer than ${INPUT_LIMIT / 1024} KiB, so it was not opened.` };
  }
  const notes = [];
  const rawTitle = own(value, "title");
  let title = "";
  if (typeof rawTitle === "string") {
    const read = oneLine(rawTitle, TITLE_LIMIT);
    title = read.text;
    if (read.dropped) notes.push("Control characters were dropped from the title.");
    if (read.cut) notes.push(`The title was cut to ${TITLE_LIMIT} characters.`);
  } else if (rawTitle !== undefined) {
    notes.push("The title is not text, so the lesson has none.");
  }
  let list = own(value, "stops");
  if (list === undefined) list = [];
  if (!Array.isArray(list)) {
    notes.push("The lesson's stops are not a list, so it has none.");
    list = [];
  }
  if (list.length > STOP_LIMIT) {
    notes.push(`The lesson has ${list.length} stops; only the first ${STOP_LIMIT} were kept.`);
    list = list.slice(0, STOP_LIMIT);
  }
  // Each kind of fault once, with the stops it was found in.
  const found = new Map();
  const note = (kind, n) => found.set(kind, [...(found.get(kind) ?? []), n]);
  const stops = [];
  list.forEach((raw, index) => {
    const n = index + 1;
    const stop = readStop(raw, (kind) => note(kind, n));
    if (stop !== null) stops.push(stop);
  });
  for (const [kind, numbers] of found) notes.push(FAULTS[kind](numbers));
  return { lesson: { title, input: carried, stops }, notes };
}

const FAULTS = {
  shape: (n) => `${capital(numbered("stop", n))} ${n.length === 1 ? "was" : "were"} dropped: not a stop at a step.`,
  action: (n) =>
    `The action of ${numbered("stop", n)} is not a whole number from 1, so ${n.length === 1 ? "it shows its" : "they show their"} step.`,
  caption: (n) => `The caption of ${numbered("stop", n)} is not text, so it was left empty.`,
  controls: (n) => `Control characters were dropped from the caption of ${numbered("stop", n)}.`,
  cut: (n) => `The caption of ${numbered("stop", n)} was cut to ${CAPTION_LIMIT} characters.`,
  ask: (n) => `The question of ${numbered("stop", n)} is neither predict nor do, so it asks nothing.`,
};

// One stop, or null where it is not one; `fault(kind)` hears what was wrong.
function readStop(raw, fault) {
  if (!isRecord(raw) || !isWhole(own(raw, "step"))) {
    fault("shape");
    return null;
  }
  const rawAction = own(raw, "action");
  let action = null;
  if (isWhole(rawAction, 1)) action = rawAction;
  else if (rawAction !== null && rawAction !== undefined) fault("action");
  const rawCaption = own(raw, "caption");
  let caption = "";
  if (typeof rawCaption === "string") {
    const read = plainText(rawCaption, CAPTION_LIMIT);
    caption = read.text;
    if (read.dropped) fault("controls");
    if (read.cut) fault("cut");
  } else if (rawCaption !== undefined) {
    fault("caption");
  }
  const rawAsk = own(raw, "ask");
  let ask = null;
  if (ASKS.includes(rawAsk)) ask = rawAsk;
  else if (rawAsk !== null && rawAsk !== undefined) fault("ask");
  return { step: own(raw, "step"), action, caption, ask };
}

// --- Writing ----------------------------------------------------------------

// The lesson's file: pretty JSON, its keys always in the same order.
export function formatLesson(lesson) {
  const stops = lesson.stops.map(({ step, action, caption, ask }) => ({ step, action, caption, ask }));
  const file = { format: LESSON_FORMAT, version: LESSON_VERSION, title: lesson.title, input: lesson.input, stops };
  return `${JSON.stringify(file, null, 2)}\n`;
}

// The lesson as a link field holds it, before encodeURIComponent: no spaces,
// and a stop's action and question left out where it has none.
export function compactLesson(lesson) {
  const stops = lesson.stops.map(({ step, action, caption, ask }) => ({
    step,
    ...(action === null ? {} : { action }),
    caption,
    ...(ask === null ? {} : { ask }),
  }));
  return JSON.stringify({
    format: LESSON_FORMAT,
    version: LESSON_VERSION,
    title: lesson.title,
    input: lesson.input,
    stops,
  });
}

// --- Editing ----------------------------------------------------------------

// The index of the stop at `place` ({ at, act }, a place of the timeline),
// or -1.
export function stopAt(lesson, place) {
  const action = place.act ?? null;
  return lesson.stops.findIndex((s) => s.step === place.at && s.action === action);
}

// The stop that `place` belongs to, where the learner came from stop
// `current` (or null): `current` where the place is still its own, the
// place of its question's verdict (the step or action after it) or one of
// the actions it asks to do, even where another stop stands there; else the
// stop there, or -1.
export function stopShown(lesson, place, current) {
  const stop = current === null ? undefined : lesson.stops[current];
  const act = place.act ?? null;
  if (stop !== undefined && stop.step === place.at && stop.action === act) return current;
  const here = stopAt(lesson, place);
  if (stop === undefined || stop.ask === null) return here;
  const answered =
    stop.action === null
      ? place.at === stop.step + 1 && act === null
      : place.at === stop.step && act === stop.action + 1;
  const doing = stop.ask === "do" && place.at === stop.step && act !== null && act > (stop.action ?? 0);
  return answered || doing ? current : here;
}

// The lesson with only the stops that its session has, `last` being the
// session's last step: a stop past it, or at the place of a stop before it,
// is dropped. Returns { lesson, notes }, the same lesson where none was.
export function fitStops(lesson, last) {
  const past = [];
  const twice = [];
  const kept = [];
  lesson.stops.forEach((stop, i) => {
    if (stop.step > last) past.push(i + 1);
    else if (stopAt({ stops: kept }, { at: stop.step, act: stop.action }) >= 0) twice.push(i + 1);
    else kept.push(stop);
  });
  if (kept.length === lesson.stops.length) return { lesson, notes: [] };
  const notes = [];
  const were = (n) => (n.length === 1 ? "was" : "were");
  if (past.length > 0)
    notes.push(`${capital(numbered("stop", past))} ${were(past)} dropped: past the session's last step, ${last}.`);
  if (twice.length > 0)
    notes.push(`${capital(numbered("stop", twice))} ${were(twice)} dropped: at the place of a stop before.`);
  return { lesson: { ...lesson, stops: kept }, notes };
}

// A stop at `place`, put before the first stop that comes later in the
// timeline. A stop already there is not made twice, and a lesson with
// STOP_LIMIT stops takes no more: the same lesson comes back.
export function addStop(lesson, place, caption = "") {
  if (stopAt(lesson, place) >= 0 || lesson.stops.length >= STOP_LIMIT) return lesson;
  if (!isWhole(place.at) || !(place.act === null || place.act === undefined || isWhole(place.act, 1))) return lesson;
  const stop = {
    step: place.at,
    action: place.act ?? null,
    caption: plainText(caption, CAPTION_LIMIT).text,
    ask: null,
  };
  const later = lesson.stops.findIndex((s) => compare(s, stop) > 0);
  const at = later < 0 ? lesson.stops.length : later;
  return { ...lesson, stops: [...lesson.stops.slice(0, at), stop, ...lesson.stops.slice(at)] };
}

// Stop i with `changes` made: any of { caption, ask, step, action }. A
// caption is made plain and cut as a file's would be; a change that is not
// one a stop can hold is left out.
export function editStop(lesson, i, changes) {
  const stop = lesson.stops[i];
  if (stop === undefined) return lesson;
  const next = { ...stop };
  if (typeof changes.caption === "string") next.caption = plainText(changes.caption, CAPTION_LIMIT).text;
  if (changes.ask === null || ASKS.includes(changes.ask)) next.ask = changes.ask;
  if (isWhole(changes.step)) next.step = changes.step;
  if (changes.action === null || isWhole(changes.action, 1)) next.action = changes.action;
  const same = Object.keys(stop).every((key) => stop[key] === next[key]);
  return same ? lesson : { ...lesson, stops: lesson.stops.map((s, j) => (j === i ? next : s)) };
}

// Stop i one place earlier (-1) or later (+1) in the lesson's order, which
// is the author's: it may differ from the timeline's.
export function moveStop(lesson, i, direction) {
  const j = i + direction;
  if (lesson.stops[i] === undefined || lesson.stops[j] === undefined || i === j) return lesson;
  const stops = [...lesson.stops];
  [stops[i], stops[j]] = [stops[j], stops[i]];
  return { ...lesson, stops };
}

export function removeStop(lesson, i) {
  if (lesson.stops[i] === undefined) return lesson;
  return { ...lesson, stops: lesson.stops.filter((_, j) => j !== i) };
}

export function setTitle(lesson, title) {
  const text = oneLine(title, TITLE_LIMIT).text;
  return text === lesson.title ? lesson : { ...lesson, title: text };
}
