// Reading what someone else wrote: a lesson, a learner's results, a course's
// saved state, a message from the page around this one. Nothing here trusts
// the shape of what it reads: a field counts only where the object holds it
// itself, a number only where it is whole, text only as plain text; and
// what was left out is said in notes.

export const isRecord = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
// A field the object holds itself: nothing reached through a prototype.
export const own = (value, key) => (Object.hasOwn(value, key) ? value[key] : undefined);
export const isWhole = (value, least = 0) => Number.isSafeInteger(value) && value >= least;

// "stop 3", "stops 2 and 5", "stops 1, 4 and 6".
export function numbered(word, numbers) {
  if (numbers.length === 1) return `${word} ${numbers[0]}`;
  return `${word}s ${numbers.slice(0, -1).join(", ")} and ${numbers[numbers.length - 1]}`;
}

// The value of JSON text, or undefined where it is not JSON (which no JSON
// text parses to).
export function parsedJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// C0 and C1 control characters but the line end, and lone surrogates, which
// no file or link can carry as they are.
const CONTROLS = /[^\P{Cc}\n]/gu;
const LONE = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;

// Text that a file or a link can carry: each lone surrogate, which none can
// encode, becomes U+FFFD, as a text file would have it.
export const wellFormed = (text) => text.replace(LONE, "\ufffd");

// `text` at most `limit` characters long, counted as people count them (a
// character beyond the basic plane is one, and is never split): { text, cut }.
export function cutText(text, limit) {
  if (text.length <= limit) return { text, cut: false };
  const characters = [...text];
  if (characters.length <= limit) return { text, cut: false };
  return { text: characters.slice(0, limit).join(""), cut: true };
}

// Text as a caption holds it: lines kept, ended by "\n" alone, every other
// control character dropped, at most `limit` characters: { text, dropped,
// cut }.
export function plainText(text, limit) {
  const whole = wellFormed(text).replace(/\r\n?/g, "\n");
  const kept = whole.replace(CONTROLS, "");
  return { ...cutText(kept, limit), dropped: kept.length !== whole.length };
}

// Text as a title holds it: one line, its line ends as spaces.
export function oneLine(text, limit) {
  return plainText(text.replace(/\r?\n/g, " "), limit);
}

// A note's first word.
export const capital = (text) => text[0].toUpperCase() + text.slice(1);
