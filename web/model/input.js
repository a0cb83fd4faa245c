// What the Input pane sends: the words of the Numbers field, checked, and
// the line a command button makes of them. Pure.

// The largest key the program reads.
const LARGEST = 2147483647;

// The Numbers field's words, for i and d: whole numbers of 0 or more, since
// a negative one would end the insertion the button ends itself.
// { words }, or { message } saying which word is not one.
export function readNumbers(text) {
  const words = text.trim().split(/\s+/).filter(Boolean);
  const bad = words.find((w) => !/^\+?\d{1,10}$/.test(w) || Number(w) > LARGEST);
  if (bad === undefined) return { words };
  return { message: `"${bad.slice(0, 12)}" is not a whole number from 0 to ${LARGEST}.` };
}

// The line a command button sends: i with the numbers and -1 to end the
// insertion, d with the first number, any other command alone.
export function commandLine(command, words) {
  if (command === "i") return ["i", ...words, "-1"].join(" ");
  if (command === "d") return ["d", ...words.slice(0, 1)].join(" ");
  return command;
}
