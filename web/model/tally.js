// Predict mode's log of the questions settled, and the tally over it: what
// was asked, what the learner said and what it was, counted once each.
// Pure.

// The record of a session's questions: a Map from id to
//   { id, step, kind, label, guess, answer, right, shown, sentence }
// in the order they were settled. Settling a question twice keeps the first.
export function settle(log, id, entry) {
  if (log.has(id)) return log;
  const next = new Map(log);
  next.set(id, { id, ...entry });
  return next;
}

// A log kept in a history entry's state, as [id, entry] pairs: what a
// reload brings back. An entry of the wrong shape is left out; a question
// of another session is never met, since its id names the input.
export function keptLog(pairs) {
  if (!Array.isArray(pairs)) return new Map();
  const sound = ([id, e]) =>
    typeof id === "string" &&
    Number.isSafeInteger(e?.step) &&
    ["hand-out", "collection", "action"].includes(e.kind) &&
    [e.label, e.answer, e.sentence].every((t) => typeof t === "string") &&
    (e.guess === null || typeof e.guess === "string") &&
    typeof e.right === "boolean" &&
    typeof e.shown === "boolean" &&
    (e.kind !== "action" || Number.isSafeInteger(e.act));
  return new Map(pairs.filter((pair) => Array.isArray(pair) && pair.length === 2 && sound(pair)));
}

// { right, wrong, shown } over the log.
export function tallyOf(log) {
  const tally = { right: 0, wrong: 0, shown: 0 };
  for (const entry of log.values()) {
    if (entry.shown) tally.shown++;
    else if (entry.right) tally.right++;
    else tally.wrong++;
  }
  return tally;
}

// "7 of 9 right, 2 shown".
export function tallyText(log) {
  const { right, wrong, shown } = tallyOf(log);
  return `${right} of ${right + wrong} right, ${shown} shown`;
}

// One line of the list of questions asked.
export function logLine(entry) {
  const verdict = entry.shown ? "shown" : entry.right ? "right" : "not quite";
  const guessed = entry.shown ? "no guess" : `you said ${entry.guess}`;
  return `Step ${entry.step}, ${entry.label}: ${guessed}; it was ${entry.answer} (${verdict}).`;
}

// The list of the questions settled: each entry's line, and its place,
// where the question there is still the one settled, so that the list can
// go back to it; null where the session no longer has it. `identityAt(entry)`
// is the identity of the question now at the entry's place, or null.
export function tallyItems(log, identityAt) {
  return [...log.values()].map((entry) => ({
    line: logLine(entry),
    place: identityAt(entry) === entry.id ? { at: entry.step, act: entry.act ?? null } : null,
  }));
}
