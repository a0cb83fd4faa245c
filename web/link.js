// A session and a step in a link's fragment: #input=<text>&step=<n>, the
// text encoded with encodeURIComponent. A fragment comes from whoever sent
// the link, so reading one never throws: it gives back what it could read,
// or why it could not.

export const FRAGMENT_LIMIT = 256 * 1024;

// The fragment for `input` at step `step`.
export function formatFragment(input, step) {
  return `#input=${encodeURIComponent(wellFormed(input))}&step=${step}`;
}

// Lone surrogates can not be encoded; they become U+FFFD, as a text file
// would have them.
function wellFormed(text) {
  return text.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, "\ufffd");
}

// Reads a fragment (with or without its "#"). Returns
//   { input, step, embed }   step null where the link names none;
//   { error }                a sentence saying why it could not be read;
//   null                     for an empty fragment.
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
  if (!fields.has("input")) {
    return { error: "The link holds no session: its fragment has no input." };
  }
  let input;
  try {
    input = decodeURIComponent(fields.get("input"));
  } catch {
    return { error: "The link's input is not properly encoded, so its session was not opened." };
  }
  let step = null;
  if (fields.has("step")) {
    if (!/^\d{1,9}$/.test(fields.get("step"))) {
      return { error: "The link's step is not a whole number, so its session was not opened." };
    }
    step = Number(fields.get("step"));
  }
  return { input, step, embed: fields.get("embed") === "1" };
}
