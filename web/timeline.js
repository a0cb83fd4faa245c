// From a run of the engine to its timeline: what each step did, where each
// command begins, and where a terminal would have shown each typed line.
// Pure functions of the session's input bytes and the engine's result.

import { STEP_KINDS } from "./engine.js";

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
export function describeSteps(input, result) {
  const { steps, output } = result;
  const entries = [];
  let previousRead = -1;
  let command = "";
  for (let i = 0; i < steps.count; i++) {
    const kind = STEP_KINDS[steps.kind[i]];
    const from = previousRead < 0 ? 0 : steps.inputEnd[previousRead];
    const token = decoder.decode(trim(input.subarray(from, steps.inputEnd[i])));
    const printed =
      previousRead < 0 ? "" : decoder.decode(output.subarray(steps.outputEnd[previousRead], steps.outputEnd[i]));
    const readBefore = previousRead < 0 ? null : STEP_KINDS[steps.kind[previousRead]];
    if (readBefore === "word") command = token[0] in COMMANDS ? token[0] : "";
    let label;
    if (i === 0) {
      label = "start";
    } else if (kind === "collection") {
      label = "collection";
    } else if (readBefore === "word") {
      label = command ? `${command}: ${COMMANDS[command]}` : `"${shortToken(token)}": no command`;
    } else if (printed.includes("Not a valid integer")) {
      label = `"${shortToken(token)}": not an integer`;
    } else if (command === "i") {
      const key = Number(token);
      label =
        key < 0
          ? `${token}: end of insertion`
          : `insert ${token}${printed.includes("Out of memory") ? ": out of memory" : ""}`;
    } else {
      label = `delete ${token}`;
    }
    entries.push({ kind, token, command, label });
    if (kind !== "collection") {
      previousRead = i;
    }
  }
  return entries;
}

function trim(bytes) {
  let start = 0;
  let end = bytes.length;
  while (start < end && SPACE.has(bytes[start])) start++;
  while (end > start && SPACE.has(bytes[end - 1])) end--;
  return bytes.subarray(start, end);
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
// it quit) are left out. Returns [{ text, step }], text without its line end.
export function echoPlaces(input, result) {
  const { steps } = result;
  const places = [];
  const reads = [];
  for (let i = 0; i < steps.count; i++) if (STEP_KINDS[steps.kind[i]] !== "collection") reads.push(i);
  const quitAt = result.ended === "quit" ? quitLineEnd(input, steps.inputEnd[reads[reads.length - 1]]) : Infinity;
  let r = 0;
  for (let start = 0; start < input.length && start <= quitAt;) {
    const newline = input.indexOf(0x0a, start);
    const end = newline < 0 ? input.length : newline;
    while (r + 1 < reads.length && steps.inputEnd[reads[r + 1]] <= start) r++;
    // A CR before the line end is part of the line end, as a terminal shows it.
    const shown = end > start && input[end - 1] === 0x0d ? end - 1 : end;
    places.push({ text: decoder.decode(input.subarray(start, shown)), step: reads[r] });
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
