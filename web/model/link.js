// A session and where it stands, in a link's fragment:
//   #input=<text>&step=<n>[&predict=1|&mode=do][&scheme=light|dark][&embed=1]
//        [&detail=command|read|action][&action=<k>][&feedback=fix]
// the text encoded with encodeURIComponent; or, for an exercise, its name in
// place of its text: #exercise=<kind>[-<seed>]&... (exercise.js), whose
// session the page makes from it; or a lesson, which holds its session:
// #lesson=<compact JSON>&stop=<n>&... (lesson.js). `mode=predict` reads as
// `predict=1`. A fragment comes from whoever
// sent the link, so reading one never throws: it gives back what it could
// read, or why it could not. A field it can not read is dropped with a word
// of why, rather than throwing away the session it came with.

import { EXERCISE_KINDS, parseExerciseName } from "./exercise.js";
import { compactLesson, parseLesson } from "./lesson.js";
import { wellFormed } from "./untrusted.js";

export const FRAGMENT_LIMIT = 256 * 1024;

export const SCHEMES = ["system", "light", "dark"];
export const DETAILS = ["command", "read", "action"];
export const MODES = ["watch", "predict", "do"];

// The fragment for `input` at step `step`, with the page's settings where
// they differ from the defaults.
export function formatFragment(
  input,
  step,
  {
    mode = "watch",
    scheme = "system",
    embed = false,
    detail,
    action,
    exercise = null,
    feedback = "undo",
    lesson = null,
    stop = null,
  } = {},
) {
  const session =
    lesson !== null
      ? `lesson=${encodeURIComponent(compactLesson(lesson))}${stop === null ? "" : `&stop=${stop + 1}`}`
      : exercise === null
        ? `input=${encodeURIComponent(wellFormed(input))}`
        : `exercise=${exerciseName(exercise)}`;
  let fragment = step === null ? `#${session}` : `#${session}&step=${step}`;
  if (mode === "predict") fragment += "&predict=1";
  if (mode === "do") fragment += "&mode=do";
  if (scheme !== "system") fragment += `&scheme=${scheme}`;
  if (embed) fragment += "&embed=1";
  if (detail !== undefined && detail !== "read") fragment += `&detail=${detail}`;
  if (action !== undefined && action !== null) fragment += `&action=${action}`;
  if (feedback === "fix") fragment += "&feedback=fix";
  return fragment;
}

const exerciseName = ({ kind, seed }) => (seed === null ? kind : `${kind}-${seed}`);

// A field's text as its sender wrote it, where it decodes.
function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// A whole number as a link may write it, clamped below at 0; null where it
// is not one. A step out of range is where the timeline ends, not an error.
function count(text) {
  if (!/^[+-]?\d{1,15}$/.test(text)) return null;
  return Math.max(0, Number(text));
}

// Reads a fragment (with or without its "#"). Returns
//   { input, exercise, lesson, stop, step, action, embed, mode, scheme, detail, feedback, notes }
//       input null where an exercise names the session; lesson null but
//       where the link holds one, and stop the stop it names (from 0, where
//       the link counts from 1) or
//       null; step and action null where the link names none; notes,
//       sentences about fields that could not be read and were left out;
//   { error }   a sentence saying why the session could not be read;
//   null        for an empty fragment.
export function parseFragment(fragment) {
  const text = fragment.startsWith("#") ? fragment.slice(1) : fragment;
  if (text === "") return null;
  if (text.length > FRAGMENT_LIMIT) {
    return { error: `The link is longer than ${FRAGMENT_LIMIT / 1024} KiB, so its session was not opened.` };
  }
  const fields = new Map();
  for (const part of text.split("&")) {
    const equals = part.indexOf("=");
    const name = equals < 0 ? part : part.slice(0, equals);
    fields.set(name, equals < 0 ? "" : part.slice(equals + 1));
  }
  let lesson = null;
  const notes = [];
  if (fields.has("lesson")) {
    let text;
    try {
      text = decodeURIComponent(fields.get("lesson"));
    } catch {
      return { error: "The link's lesson is not properly encoded, so it was not opened." };
    }
    const read = parseLesson(text);
    if (read.error) return { error: read.error };
    lesson = read.lesson;
    notes.push(...read.notes);
  }
  const exercise = fields.has("exercise") ? parseExerciseName(decoded(fields.get("exercise"))) : null;
  if (fields.has("exercise") && exercise === null) {
    const name = decoded(fields.get("exercise")).slice(0, 20);
    return { error: `The link's exercise "${name}" is not one of ${EXERCISE_KINDS.join(", ")}, with a seed or not.` };
  }
  if (!fields.has("input") && exercise === null && lesson === null) {
    return { error: "The link holds no session: its fragment has no input." };
  }
  let input = lesson?.input ?? null;
  if (exercise === null && lesson === null) {
    try {
      input = decodeURIComponent(fields.get("input"));
    } catch {
      return { error: "The link's input is not properly encoded, so its session was not opened." };
    }
  }
  const number = (name, what) => {
    if (!fields.has(name)) return null;
    const value = count(fields.get(name));
    if (value === null) notes.push(`The link's ${what} is not a whole number, so it was left out.`);
    return value;
  };
  const step = number("step", "step");
  // Stops are counted from 1 in a link, as the page names them: "Stop 3 of 9".
  const named = lesson === null ? null : number("stop", "stop");
  const stop = named === null ? null : Math.max(0, named - 1);
  const action = number("action", "action");
  const choice = (name, values, fallback) => {
    if (!fields.has(name)) return fallback;
    const value = fields.get(name);
    if (values.includes(value)) return value;
    notes.push(
      `The link's ${name} "${decoded(value).slice(0, 20)}" is not one of ${values.join(", ")}, so it was left out.`,
    );
    return fallback;
  };
  const mode = choice("mode", MODES, fields.get("predict") === "1" ? "predict" : "watch");
  return {
    input,
    exercise,
    lesson,
    stop,
    step,
    action,
    embed: fields.get("embed") === "1",
    mode,
    scheme: choice("scheme", SCHEMES, "system"),
    detail: mode === "do" ? "action" : choice("detail", DETAILS, "read"),
    feedback: choice("feedback", ["undo", "fix"], "undo"),
    notes,
  };
}

// A session kept in a history entry's state, where its link would be too
// long: { input, at, mode, detail }, or null where the state holds none
// that can be read.
export function parseKept(kept) {
  if (typeof kept?.input !== "string" || !Number.isSafeInteger(kept.at)) return null;
  const mode = MODES.includes(kept.mode) ? kept.mode : kept.predict === true ? "predict" : "watch";
  return {
    input: kept.input,
    at: Math.max(0, kept.at),
    mode,
    detail: mode === "do" ? "action" : DETAILS.includes(kept.detail) ? kept.detail : "read",
  };
}
