// What the page shows at a place on the timeline, as plain data: the pool's
// picture, the chain view's layout, the label the slider and the step line
// read, and the sentence. Here too is what a question hides: while one is
// open, nothing shown may tell its answer. Pure: no DOM here.

import { actionLabel, capitalised, narrateAction } from "./action_narration.js";
import { chainLayout, chainsOf } from "./chain_picture.js";
import { collectionOutcome, narrate, readBefore } from "./narration.js";
import { layout } from "./pool_picture.js";
import { actionOwner, soughtKey } from "./timeline.js";

// What stands out at step `i`: what changed since the step before, the
// chain a collection right after will keep, and what a collection freed.
// Unrevealed, only the change: the rest is the page's own working-out,
// which would tell a question's answer.
function aroundStep(view, i, revealing) {
  const step = view.step(i);
  const previous = i > 0 ? view.step(i - 1) : null;
  if (!revealing) return { previous };
  return {
    previous,
    collectingNext: i + 1 < view.count && view.step(i + 1).kind === "collection",
    freed: step.kind === "collection" ? collectionOutcome(readBefore(view, i), step).freed : [],
  };
}

// The place `at` (a step) and `act` (null, or the number of an action of
// `actions`, those after the step), with `used` (usedSoFar of the run).
// `pending` is the question open there, if any, and `holding` says that the
// step's own question was just answered, so that its verdict shows and the
// pending one waits. Returns { picture, chain, label, sentence, revealing }:
// `chain` null while it would tell an answer.
export function placeView(view, { at, act, actions, used, pending, holding, narrow }) {
  const action = act === null ? null : actions[act - 1];
  const before = act === null ? null : act === 1 ? view.step(at) : actions[act - 2];
  // Right after an answer, all shows but what would answer a collection's
  // question to come: which records the walk from the head keeps.
  const revealing = pending === null || (holding && pending.kind !== "collection");
  const asked = !holding && pending?.kind === "action";
  const around =
    action === null
      ? aroundStep(view, at, revealing)
      : { previous: before, touched: { record: action.record, field: action.field } };
  // Inside a command the pool is drawn as the program holds it, marks and
  // all: a record just claimed, or one a delete is unlinking, is neither on
  // the list nor garbage yet. The chain tells what the head reaches.
  const picture = layout(action ?? view.step(at), action === null ? used[at] : used[at + 1], around, {
    reveal: revealing && action === null,
    narrow,
  });
  const chains = action === null ? null : chainsOf(action);
  // Garbage is a word for between commands.
  const apartLabel =
    chains !== null ? "Elsewhere in the sort" : action === null ? "Not reached (garbage)" : "Not reached from the head";
  const chain = revealing ? chainLayout(action ?? view.step(at), { chains, perRow: narrow ? 2 : 4, apartLabel }) : null;
  // While a question about the next action is open, neither how many
  // actions there are nor where this one leads may show: either would tell.
  const last = view.count - 1;
  const of = asked ? "" : ` of ${actions.length}`;
  const label =
    action === null
      ? `Step ${at} of ${last}: ${view.entries[at].label}`
      : `Step ${at} of ${last}, ${actionOwner(view, at)}, action ${act}${of}: ${actionLabel(action)}`;
  const sentence =
    action === null
      ? narrate(view, at)
      : asked
        ? `${capitalised(actionLabel(action))}.`
        : narrateAction(action, before, soughtKey(view, at));
  return { picture, chain, label, sentence, revealing, action };
}
