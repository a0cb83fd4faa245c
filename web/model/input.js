// What the Input pane sends: the words of the Numbers field, checked, and
// the line a command button makes of them. Pure.

// The largest key the program reads.
const LARGEST = 2147483647;

// The Numbers field's words, for i and d: whole numbers of 0 or more, since
// a negative one would end the insertion the button ends itself; where the
// program waits for an integer already (`negative`), any the program reads.
// { words }, or { message } saying which word is not one.
export function readNumbers(text, { negative = false } = {}) {
  const words = text.trim().split(/\s+/).filter(Boolean);
  const least = negative ? -LARGEST - 1 : 0;
  const bad = words.find(
    (w) => !(negative ? /^[+-]?\d{1,10}$/ : /^\+?\d{1,10}$/).test(w) || Number(w) > LARGEST || Number(w) < least,
  );
  if (bad === undefined) return { words };
  return { message: `"${bad.slice(0, 12)}" is not a whole number from ${least} to ${LARGEST}.` };
}

// The line a command button sends: i with the numbers and -1 to end the
// insertion, d with the first number, any other command alone: { line },
// or { message } where i or d has no number to send.
export function commandLine(command, words) {
  if (command === "i" && words.length === 0) return { message: "Type the keys to insert in Numbers, then i insert." };
  if (command === "d" && words.length === 0) return { message: "Type the key to delete in Numbers, then d delete." };
  if (command === "i") return { line: ["i", ...words, "-1"].join(" ") };
  if (command === "d") return { line: ["d", ...words.slice(0, 1)].join(" ") };
  return { line: command };
}

// The line Enter in Numbers sends where the program waits for an integer
// already: the numbers themselves. { line }, or { message } for none.
export function numbersLine(words) {
  return words.length === 0 ? { message: "Type the numbers to send in Numbers first." } : { line: words.join(" ") };
}

// What the command buttons may send now, at the session's end, where a
// line goes: { on, reason }. They send command words, so they are off
// while the program waits for an integer, and once it has quit; `reason`
// says why, and what to do instead.
export function commandsAt(session) {
  const { view } = session;
  if (view.ended === "quit") return { on: false, reason: "The session is over (q): New session starts again." };
  if (view.waitingFor !== "integer") return { on: true, reason: "" };
  const inserting = view.entries[view.count - 1].command === "i";
  const what = inserting ? "the next key to insert, or a negative number to end the insertion" : "the key to delete";
  return {
    on: false,
    reason: `The program waits for an integer, ${what}: type it in Input, or in Numbers and press Enter. The buttons send command words.`,
  };
}

// The line under the Input field: what the program waits for at the step
// shown, and, where that is not the session's end, where a line typed now
// goes.
export function waitingText(session, at) {
  const { view } = session;
  const last = view.count - 1;
  const what = (kind) => (kind === "integer" ? "an integer" : "a command word");
  const end =
    view.ended === "quit"
      ? "The session is over (q). Choose New session to start again, or Undo."
      : `The program waits for ${what(view.waitingFor)}.`;
  if (at >= last) return end;
  const kind = view.step(at).kind;
  const here = kind === "collection" ? "a collection" : `waiting for ${what(kind)}`;
  if (view.ended === "quit") return `At step ${at}: ${here}. ${end}`;
  return `At step ${at}: ${here}. Lines you send go after step ${last}.`;
}
