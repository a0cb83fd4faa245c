// Do it mode in the playground: the learner's step open at the place shown,
// a pick judged and recorded, the step done or taken back, and where a move
// forward stops. The rules of a step are those of do_steps.js, do_picks.js
// and do_judge.js; these are functions of a Playground (playground.js),
// which calls them, and the answer is always the engine's own actions,
// replayed.

import { judgePick } from "./do_judge.js";
import { pickState, pickText } from "./do_picks.js";
import { doStepId, doSteps, stateBefore } from "./do_steps.js";
import { record } from "./score.js";
import { actionOwner, soughtKey } from "./timeline.js";

// How long a wrong step stays drawn before it is taken back, in the Undo
// style: long enough to see what it would have done.
export const WRONG_SHOWN_MS = 1600;

// The learner's steps of the actions after step `at`: { actions, start,
// steps }.
function partAt(playground, at) {
  const actions = playground.actionsAfter(at);
  return { actions, start: playground.state.session.view.step(at), steps: doSteps(actions) };
}

// The step open at place `place` ({ at, act }): the first not done yet of
// those that begin there, the page's own steps left out; null where none
// is. { n, step, steps, actions, start, id }. A step is done once picked
// right, fixed or shown; a wrong pick in the Undo style counts, but leaves
// it to do.
export function doStepAt(playground, place) {
  const { session, done } = playground.state;
  if (place.at >= session.view.count - 1 || session.result.steps.actions[place.at] === 0) return null;
  const part = partAt(playground, place.at);
  const act = place.act ?? 0;
  for (let n = 0; n < part.steps.length; n++) {
    const step = part.steps[n];
    if (step.first !== act || step.kind === "auto") continue;
    const id = doStepId(step, stateBefore(step, part.actions, part.start));
    if (!done.has(id)) return { ...part, n, step, id };
  }
  return null;
}

// Where a move forward from place `from` to step `to` stops: at the first
// place after `from` where a step is open, or null where none is on the
// way. The learner does each step; the page never does one by moving on.
export function doStopBefore(playground, from, to) {
  const { session } = playground.state;
  for (let at = from.at; at < Math.min(to, session.view.count - 1); at++) {
    if (session.result.steps.actions[at] === 0) continue;
    const { actions, steps } = partAt(playground, at);
    for (let act = at === from.at ? (from.act ?? 0) : 0; act < actions.length; act++) {
      if (steps.some((s) => s.first === act && s.kind !== "auto") && doStepAt(playground, { at, act })) {
        return { at, act: act === 0 ? null : act };
      }
    }
  }
  return null;
}

// The place after step `open` is done: past its actions and the page's own
// steps after them, or, where another step begins at the same action (the
// second half of delete's rewrite), still there.
function placeAfter(open) {
  const { steps, n, actions } = open;
  const { at } = open.step;
  const next = steps[n + 1];
  if (next !== undefined && next.first === open.step.first) return { at, act: open.step.first || null };
  let act = open.step.last + 1;
  for (let m = n + 1; m < steps.length && steps[m].kind === "auto" && steps[m].first === act; m++) {
    act = steps[m].last + 1;
  }
  return act >= actions.length ? { at: at + 1, act: null } : { at, act };
}

// What the score keeps of step `open` done with `pick` (null for Show me).
function entryOf(playground, open, pick, verdict) {
  const { view } = playground.state.session;
  return {
    step: open.step.at,
    act: open.step.first + 1,
    kind: open.step.kind,
    label: `${actionOwner(view, open.step.at)}, ${LABELS[open.step.kind]}`,
    done: pick === null ? null : pickText(pick),
    answer: pickText(open.step.expect),
    verdict,
    time: Date.now(),
  };
}

const LABELS = {
  scan: "the scan",
  clear: "clearing the marks",
  mark: "the walk",
  rewind: "the walk",
  newLink: "the new record's link",
  newHead: "the head",
  compare: "delete's walk",
  unlink: "delete's walk",
  relink: "the rewritten link",
  miss: "delete's walk",
  take: "the merge",
  rest: "the merge",
  sortHead: "the head",
};

// The learner picks `pick` at the place shown. A pick no action could take
// is refused and counts nothing; a right one is done; a wrong one counts
// as wrong, at the first pick of its step, and then, in the Undo style, is
// drawn a moment and taken back, or, in the Fix style, the right step is
// done for the learner and counts as fixed.
export function pickAt(playground, pick) {
  const { state } = playground;
  const open = doStepAt(playground, state);
  if (open === null) return;
  const sought = soughtKey(state.session.view, open.step.at);
  const judged = judgePick(open.steps, open.n, pick, open.actions, open.start, sought);
  if (judged.refused) {
    playground.update((s) => (s.doSaid = { verdict: "refused", sentence: judged.refused }));
    return;
  }
  if (judged.right) {
    state.score = record(state.score, open.id, entryOf(playground, open, pick, "right"));
    done(playground, open, { verdict: "right", sentence: `Right: ${lowered(judged.sentence)}` });
    return;
  }
  const fixing = state.feedback === "fix";
  state.score = record(state.score, open.id, entryOf(playground, open, pick, fixing ? "fixed" : "wrong"));
  if (fixing) {
    const right = judgePick(open.steps, open.n, open.step.expect, open.actions, open.start, sought).sentence;
    done(playground, open, {
      verdict: "fixed",
      sentence: `Not quite: ${lowered(judged.sentence)} Fixed: ${lowered(right)}`,
    });
    return;
  }
  const shown = pickState(open.steps, open.n, pick, open.actions, open.start);
  playground.update((s) => {
    s.doSaid = { verdict: "wrong", sentence: `Not quite: ${lowered(judged.sentence)} It is taken back: try again.` };
    s.doWrong = { pick, state: shown };
  }, "wrong");
}

// Show me: the page does the step open at the place shown, counted as
// shown.
export function showDoStep(playground) {
  const { state } = playground;
  const open = doStepAt(playground, state);
  if (open === null) return;
  const sought = soughtKey(state.session.view, open.step.at);
  const { sentence } = judgePick(open.steps, open.n, open.step.expect, open.actions, open.start, sought);
  state.score = record(state.score, open.id, entryOf(playground, open, null, "shown"));
  done(playground, open, { verdict: "shown", sentence: `Shown: ${lowered(sentence)}` });
}

// A sentence after a verdict and its colon, as predict mode's read.
const lowered = (sentence) => sentence[0].toLowerCase() + sentence.slice(1);

// Step `open` is done: the place moves past it, and `said` is what the
// do pane tells of it.
function done(playground, open, said) {
  const place = placeAfter(open);
  const { state } = playground;
  state.done = new Set(state.done).add(open.id);
  state.doSaid = said;
  state.doWrong = null;
  playground.showPlace(place.at, place.act, { effect: "done" });
}

// A pick as the page's buttons name it: "record:9", "link:9", "head", "nil"
// or "control:runOff"; null for any other text.
export function pickNamed(text) {
  const [on, what] = String(text).split(":");
  if ((on === "record" || on === "link") && /^\d+$/.test(what ?? "")) return { on, address: Number(what) };
  if ((on === "head" || on === "nil") && what === undefined) return { on };
  if (on === "control" && what !== undefined) return { on, name: what };
  return null;
}
