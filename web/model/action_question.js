// Predict mode inside a command: before an action whose outcome a learner
// can work out from what the drawing shows, the page asks it. Will the scan
// pass or claim this record; which record does the walk mark next, or does
// it stop; which link does delete rewrite; which record does the merge take
// next. Pure functions of the actions between two steps, as actionAt gives
// them, and the step they start from.

import { mergeTake, narrateAction } from "./action_narration.js";
import { NIL } from "../engine/engine.js";
import { recordName } from "./names.js";

const HEAD = "head";
const options = (addresses) => addresses.map((a) => ({ label: recordName(a), value: a }));
const inUse = (state) => state.records.filter((r) => r.mark === -1).map((r) => r.address);

// The question before actions[k], where there is one: { kind: "action",
// index: k, prompt, choices: [{ label, value }], answer }. `start` is the
// step the actions follow.
export function actionQuestion(actions, k, start) {
  const action = actions[k];
  const before = k === 0 ? start : actions[k - 1];
  if (action === undefined) return null;
  const ask = (prompt, choices, answer) => ({ kind: "action", index: k, prompt, choices, answer });
  switch (action.kind) {
    case "scanPasses":
    case "scanClaims":
      return ask(
        `The scan looks at ${recordName(action.record)} under the cursor. Does it pass it or claim it?`,
        [
          { label: "pass it: in use", value: "scanPasses" },
          { label: "claim it: free", value: "scanClaims" },
        ],
        action.kind,
      );
    case "collectionMarks":
    case "collectionRewinds": {
      // Only while the walk is under way: after the marks are cleared.
      const walking = before.kind === "collectionClears" || before.kind === "collectionMarks";
      if (!walking) return null;
      return ask(
        before.kind === "collectionClears"
          ? "Every mark is cleared; now the walk from the head marks what the list still reaches. Which record does it mark first, or is there none?"
          : "The walk from the head goes on. Which record does it mark next, or does it stop?",
        [...options(before.records.map((r) => r.address)), { label: "none: the walk stops", value: NIL }],
        action.kind === "collectionMarks" ? action.record : NIL,
      );
    }
    case "deleteMovesHead":
    case "deleteRelinks":
      return ask(
        "Delete has found the record to unlink. Which link does it rewrite?",
        [
          { label: "the head", value: HEAD },
          ...inUse(before).map((a) => ({ label: `the link of ${recordName(a)}`, value: a })),
        ],
        action.kind === "deleteMovesHead" ? HEAD : action.record,
      );
    case "mergeTakesFirst":
    case "mergeTakes":
      return ask(
        "The merge compares the heads of its two runs. Which record does it take next?",
        options(action.runs.filter((a) => a !== NIL).length > 0 ? inUse(before) : []),
        action.kind === "mergeTakesFirst" ? action.record : mergeTake(action, action).taken,
      );
    default:
      return null;
  }
}

// Judges a guess (one value of the question's choices), or shows the
// answer where `guess` is null ("Show me"): { right, sentence }, the
// sentence saying what was chosen, what was right, and why, in the action's
// own words.
export function judgeAction(actions, question, guess, start, sought) {
  const right = guess !== null && guess === question.answer;
  const before = question.index === 0 ? start : actions[question.index - 1];
  const action = actions[question.index];
  // Said without what a question to come asks: which records the list
  // still reaches, or where the walk goes next.
  const said = narrateAction(action, before, sought, false);
  // The walk's end is no action of its own: the rewind that follows says
  // what the walk left, and this says why it stopped.
  const stop =
    action.kind === "collectionRewinds"
      ? before.kind === "collectionClears"
        ? "The list is empty, so the walk marks nothing. "
        : `The walk stops: ${recordName(before.record)}, the last it marked, links to −1. `
      : "";
  const why = stop + said;
  if (guess === null) return { right, sentence: `Shown: ${why[0].toLowerCase()}${why.slice(1)}` };
  const chosen = `you chose ${choiceText(question, guess)}`;
  if (right) return { right, sentence: `Right: ${chosen}. ${why}` };
  return { right, sentence: `Not quite: ${chosen}, but it was ${choiceText(question, question.answer)}. ${why}` };
}

// The answer in words, as the choices name it.
export function choiceText(question, value) {
  return question.choices.find((c) => c.value === value)?.label ?? String(value);
}
