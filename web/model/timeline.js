// From a run of the engine to its timeline: what each step did, where each
// command begins, and where a terminal would have shown each typed line.
// Pure functions of the session's input bytes and the engine's result.

import { STEP_KINDS } from "../engine/engine.js";

const COMMANDS = {
  i: "insert",
  d: "delete",
  p: "print the list",
  f: "show the pool",
  g: "force a collection",
  s: "sort",
  q: "quit",
};

const decoder = new TextDecoder();
const SPACE = new Set([0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d]);

// A token as a label shows it: at most 16 characters, control characters
// as their code.
export function shortToken(token) {
  const visible = [...token.slice(0, 40)]
    .map((c) => {
      const code = c.codePointAt(0);
      return code < 0x20 || code === 0x7f ? `\\x${code.toString(16).padStart(2, "0")}` : c;
    })
    .join("");
  return visible.length > 16 ? `${visible.slice(0, 15)}…` : visible;
}

// One entry per step: { kind, token, command, label }. `token` is what the
// program read just before the step (trimmed), `command` the letter of the
// command it belongs to ("" for none) and `label` a few words for the slider.
// Where `earlier` holds the entries of a run whose first `same` steps are
// this run's (sameSteps), those are kept and only the rest are worked out.
export function describeSteps(input, result, earlier = [], same = 0) {
  const { steps, output } = result;
  const kept = Math.min(same, earlier.length, steps.count);
  const entries = earlier.slice(0, kept);
  let previousRead = kept - 1;
  while (previousRead >= 0 && steps.kind[previousRead] === COLLECTION) previousRead--;
  let command = kept > 0 ? entries[kept - 1].command : "";
  // Labels repeat: one string for each, not one for each step.
  const inserts = new Map();
  const deletes = new Map();
  for (let i = kept; i < steps.count; i++) {
    const kind = STEP_KINDS[steps.kind[i]];
    const from = previousRead < 0 ? 0 : steps.inputEnd[previousRead];
    const token = textOf(...trimmed(input, from, steps.inputEnd[i]));
    const readBefore = previousRead < 0 ? null : STEP_KINDS[steps.kind[previousRead]];
    // What the program printed since that read, looked for only where a
    // label depends on it.
    const printed = (words) =>
      previousRead >= 0 && includes(output, steps.outputEnd[previousRead], steps.outputEnd[i], words);
    if (readBefore === "word") command = token[0] in COMMANDS ? token[0] : "";
    let label;
    if (i === 0) {
      label = "start";
    } else if (kind === "collection") {
      label = "collection";
    } else if (readBefore === "word") {
      label = command ? WORD_LABELS[command] : `"${shortToken(token)}": no command`;
    } else if (printed(NOT_AN_INTEGER)) {
      label = `"${shortToken(token)}": not an integer`;
    } else if (command === "i") {
      const key = Number(token);
      label =
        key < 0
          ? `${token}: end of insertion`
          : printed(OUT_OF_MEMORY)
            ? `insert ${token}: out of memory`
            : once(inserts, token, () => `insert ${token}`);
    } else {
      label = once(deletes, token, () => `delete ${token}`);
    }
    entries.push({ kind, token, command, label });
    if (kind !== "collection") {
      previousRead = i;
    }
  }
  return entries;
}

// The number of first steps two runs share, `before` of the input bytes
// `beforeInput` and `after` of `afterInput`: those the program reached
// having read only bytes the two inputs have alike, and no further. The
// program reads its input in order, so its steps and output up to there are
// the same, and so is all that is worked out from them.
export function sameSteps(beforeInput, before, afterInput, after) {
  const alike = alikeBytes(beforeInput, afterInput);
  const a = before.steps;
  const b = after.steps;
  const count = Math.min(a.count, b.count);
  let same = 0;
  while (
    same < count &&
    b.inputEnd[same] < alike &&
    a.inputEnd[same] === b.inputEnd[same] &&
    a.outputEnd[same] === b.outputEnd[same] &&
    a.kind[same] === b.kind[same]
  ) {
    same++;
  }
  return same;
}

// The length of the longest start two byte arrays share: a session's
// input reaches 1 MiB, so four bytes at a time where both allow it.
function alikeBytes(a, b) {
  const length = Math.min(a.length, b.length);
  let alike = 0;
  if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
    const words = length >>> 2;
    const wa = new Uint32Array(a.buffer, a.byteOffset, words);
    const wb = new Uint32Array(b.buffer, b.byteOffset, words);
    while (alike < words && wa[alike] === wb[alike]) alike++;
    alike *= 4;
  }
  while (alike < length && a[alike] === b[alike]) alike++;
  return alike;
}

const COLLECTION = STEP_KINDS.indexOf("collection");
const WORD_LABELS = Object.fromEntries(Object.entries(COMMANDS).map(([c, words]) => [c, `${c}: ${words}`]));

function once(made, key, make) {
  let value = made.get(key);
  if (value === undefined) {
    value = make();
    made.set(key, value);
  }
  return value;
}
const NOT_AN_INTEGER = new TextEncoder().encode("Not a valid integer");
const OUT_OF_MEMORY = new TextEncoder().encode("Out of memory");

// Whether bytes[from..to) hold `words`.
function includes(bytes, from, to, words) {
  for (let at = from; at + words.length <= to; at++) {
    let n = 0;
    while (n < words.length && bytes[at + n] === words[n]) n++;
    if (n === words.length) return true;
  }
  return false;
}

// bytes[from..to) as text: short ASCII, what nearly every token and line
// is, without a decoder call.
function textOf(bytes, from, to) {
  if (to - from > 64) return decoder.decode(bytes.subarray(from, to));
  for (let at = from; at < to; at++) if (bytes[at] >= 0x80) return decoder.decode(bytes.subarray(from, to));
  return String.fromCharCode.apply(null, bytes.subarray(from, to));
}

// bytes[from..to) without white space at either end, as [bytes, from, to].
function trimmed(bytes, from, to) {
  let start = from;
  let end = to;
  while (start < end && SPACE.has(bytes[start])) start++;
  while (end > start && SPACE.has(bytes[end - 1])) end--;
  return [bytes, start, end];
}

// One command back (-1) or on (+1) from step `at`: the nearest step before
// or after it at which the program waits for a command word, or the end of
// the timeline.
export function commandStep(entries, at, direction) {
  for (let i = at + direction; i > 0 && i < entries.length; i += direction) {
    if (entries[i].kind === "word") return i;
  }
  return direction < 0 ? 0 : entries.length - 1;
}

// Where a terminal would have shown each line of the input: the step at
// which the program was waiting when the line was typed, which is the last
// read before the line's first byte. Lines the program never reached (after
// it quit) are left out. Returns [{ text, step, start, end }], text without
// its line end, which is at byte `end` (the line starts at byte `start`).
// Where `earlier` holds the places of a run whose first `same` steps are
// this run's (sameSteps), those of lines the program had read to their end
// by then are kept.
export function echoPlaces(input, result, earlier = [], same = 0) {
  const { steps } = result;
  const read = (i) => i < steps.count && steps.kind[i] !== COLLECTION;
  const nextRead = (i) => {
    let j = i + 1;
    while (j < steps.count && !read(j)) j++;
    return j;
  };
  let lastRead = steps.count - 1;
  while (lastRead > 0 && !read(lastRead)) lastRead--;
  const quitAt = result.ended === "quit" ? quitLineEnd(input, steps.inputEnd[lastRead]) : Infinity;
  const known = same > 0 ? steps.inputEnd[same - 1] : 0;
  let kept = 0;
  while (kept < earlier.length && earlier[kept].end < known) kept++;
  const places = earlier.slice(0, kept);
  let r = kept > 0 ? places[kept - 1].step : 0;
  for (let start = kept > 0 ? places[kept - 1].end + 1 : 0; start < input.length && start <= quitAt;) {
    const newline = input.indexOf(0x0a, start);
    const end = newline < 0 ? input.length : newline;
    for (let next = nextRead(r); next < steps.count && steps.inputEnd[next] <= start; next = nextRead(r)) r = next;
    // A CR before the line end is part of the line end, as a terminal shows it.
    const shown = end > start && input[end - 1] === 0x0d ? end - 1 : end;
    places.push({ text: textOf(input, start, shown), step: r, start, end });
    start = end + 1;
  }
  return places;
}

// The offset of the line end after the q word that follows `from`.
function quitLineEnd(input, from) {
  let at = from;
  while (at < input.length && SPACE.has(input[at])) at++;
  const newline = input.indexOf(0x0a, at);
  return newline < 0 ? input.length : newline;
}

// Where the timeline stands, at the detail chosen: a place is { at, act },
// the step `at`, and `act` null for the step itself or k (1 to n) for the
// state after the k-th of the n actions the program does between step `at`
// and the next. Moving by command goes from one command word to the next,
// by read from step to step, and by action through every action between.
// `run` is { count, entries, actionCount(at) }.

// The place one move from `place` in `direction` (-1 or +1).
export function movePlace(run, place, direction, detail) {
  const { at, act } = place;
  const last = run.count - 1;
  if (detail === "command") return { at: commandStep(run.entries, at, direction), act: null };
  if (detail === "read" || direction === 0) return { at: clamp(at + direction, last), act: null };
  if (direction > 0) {
    if (act === null && at < last && run.actionCount(at) > 0) return { at, act: 1 };
    if (act !== null && act < run.actionCount(at)) return { at, act: act + 1 };
    return { at: Math.min(at + 1, last), act: null };
  }
  if (act !== null) return { at, act: act > 1 ? act - 1 : null };
  if (at === 0) return { at: 0, act: null };
  const before = run.actionCount(at - 1);
  return { at: at - 1, act: before > 0 ? before : null };
}

// A place read from a link: the step clamped, and the action kept only
// where that step has one of that number.
export function placeOf(run, at, act) {
  const step = clamp(at ?? run.count - 1, run.count - 1);
  const count = step < run.count - 1 ? run.actionCount(step) : 0;
  return { at: step, act: act !== null && act !== undefined && act >= 1 && act <= count ? act : null };
}

// The label of what the program does between step `at` and the next: the
// next step's, since the actions are how the program gets there.
export const actionOwner = (run, at) => run.entries[Math.min(at + 1, run.count - 1)].label;

const clamp = (i, last) => Math.max(0, Math.min(i, last));

// The key that delete looks for, in the command whose actions follow step
// `at`.
export function soughtKey(view, at) {
  const entry = view.entries[at + 1];
  return entry?.command === "d" ? Number(entry.token) : undefined;
}
