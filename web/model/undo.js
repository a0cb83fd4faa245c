// Undo and Redo of a session. Undo takes back the last command, with all its
// numbers for i; a session that replaced another (an example, a file, New
// session) is taken back whole, so that typed work is never lost. Pure: a
// session is { input, at, log, run? }, a history { replaced, redo }, and the
// functions return new ones.

import { STEP_KINDS } from "../engine/engine.js";

const SPACE = new Set([0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d]);
const WORD = STEP_KINDS.indexOf("word");

// Sessions kept to go back to; the oldest go first.
const KEPT = 20;

export const emptyHistory = () => ({ replaced: [], redo: [] });

// A stack with `entry` on top, at most KEPT long. Only the top entry keeps
// its run: a run at the engine's limits is tens of MiB, and one below the
// top is run again when it comes back.
function push(stack, entry) {
  const lean = stack
    .slice(-(KEPT - 1))
    .map((e) => (e.session.run ? { ...e, session: { ...e.session, run: null } } : e));
  return [...lean, entry];
}

// Where the last command's word begins in `bytes`, the session's input, and
// the step at which the program was about to read it: { offset, step }, or
// null where the program read no command. A word the program reached and
// read has a step; the end of the input met at a word read has none after it.
export function lastCommand(bytes, result) {
  const { steps } = result;
  for (let i = steps.count - 1; i >= 0; i--) {
    if (steps.kind[i] !== WORD) continue;
    let offset = steps.inputEnd[i];
    while (offset < bytes.length && SPACE.has(bytes[offset])) offset++;
    if (offset < bytes.length) return { offset, step: i };
  }
  return null;
}

// The input without its last command, which begins at byte `offset`: where
// that leaves part of a line, the line ends there instead, since white space
// between words is all one to the program.
export function cutInput(bytes, offset) {
  let end = offset;
  while (end > 0 && (bytes[end - 1] === 0x20 || bytes[end - 1] === 0x09)) end--;
  const text = new TextDecoder().decode(bytes.subarray(0, end));
  return end === 0 || bytes[end - 1] === 0x0a ? text : `${text}\n`;
}

// The run of a session cut before the command read at step `step`: the same
// steps up to it, where the program now meets the end of its input. The
// program reads its input in order and prints nothing at its end, so this is
// what running the shorter session gives, without running it.
export function cutRun(result, step) {
  const count = step + 1;
  const { steps } = result;
  // Views of the longer run's arrays, not copies: nothing writes to a run
  // once the engine made it, and a copy would cost as much as the session.
  const cut = {};
  for (const [name, column] of Object.entries(steps)) {
    if (name === "count") continue;
    cut[name] = column.length === steps.count ? column.subarray(0, count) : column.subarray(0, count * 10);
  }
  return {
    ended: "end of input",
    waitingFor: "word",
    output: result.output.subarray(0, steps.outputEnd[step]),
    steps: { ...cut, count },
  };
}

// A new session replaces `current`: Undo brings `current` back, unless it
// held nothing to lose. Redo's sessions are gone.
export function replace(history, current, next) {
  const nothing = current.input.trim() === "";
  return {
    replaced: nothing ? history.replaced : push(history.replaced, { session: current, after: next.input }),
    redo: [],
  };
}

// The session grew (a line was typed): Redo's sessions are gone.
export function grow(history) {
  return history.redo.length === 0 ? history : { ...history, redo: [] };
}

// Undo: { history, session, cut } or null where there is nothing to undo.
// `cut` is { step } where the session lost its last command (its run is the
// current one cut before that step), null where a replaced session came back.
export function undo(history, current, bytes) {
  const top = history.replaced[history.replaced.length - 1];
  const restoring = top !== undefined && top.after === current.input;
  const command = restoring ? null : lastCommand(bytes, current.run);
  if (command !== null) {
    const session = { ...current, input: cutInput(bytes, command.offset), run: cutRun(current.run, command.step) };
    return {
      history: { ...history, redo: push(history.redo, { session: current }) },
      session,
      cut: { step: command.step },
    };
  }
  if (top === undefined) return null;
  return {
    history: {
      replaced: history.replaced.slice(0, -1),
      redo: push(history.redo, { session: current, replaced: top }),
    },
    session: top.session,
    cut: null,
  };
}

// Redo: { history, session } or null where there is nothing to redo.
export function redo(history) {
  const top = history.redo[history.redo.length - 1];
  if (top === undefined) return null;
  return {
    history: {
      replaced: top.replaced ? push(history.replaced, top.replaced) : history.replaced,
      redo: history.redo.slice(0, -1),
    },
    session: top.session,
  };
}
