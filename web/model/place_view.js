// What the page shows at a place on the timeline, as plain data: the pool's
// picture, the chain view's layout, the label the slider and the step line
// read, and the sentence. Here too is what predict mode hides: while a
// question is open, or before a collection whose question is still to come,
// nothing shown may tell its answer. Pure: no DOM here.

import { actionLabel, capitalised, narrateAction } from "./action_narration.js";
import { chainLayout, chainsOf } from "./chain_picture.js";
import { collectionOutcome, narrate, narrateCommand, readBefore } from "./narration.js";
import { chainOf, layout } from "./pool_picture.js";
import { actionOwner, commandStep, soughtKey } from "./timeline.js";
import { NIL } from "../engine/engine.js";

// What stands out at step `i`: what changed since step `from` (the step
// before, or where the command began), the chain a collection right after
// will keep, and what a collection freed. Unrevealed, only the change: the
// rest is the page's own working-out, which would tell a question's answer.
function aroundStep(view, i, from, revealing) {
  const step = view.step(i);
  const previous = i > 0 ? view.step(from) : null;
  if (!revealing) return { previous };
  return {
    previous,
    collectingNext: i + 1 < view.count && view.step(i + 1).kind === "collection",
    freed: step.kind === "collection" ? collectionOutcome(readBefore(view, i), step).freed : [],
  };
}

// Inside a command, what the list is beyond the head's chain: while a sort
// runs, the records it began with (`start`'s list), each held by a run; and
// the record an insertion has claimed and not linked yet.
function inCommand(actions, act, start) {
  const done = actions.slice(0, act);
  const sorting = done.some((a) => a.kind === "sortSplits") && !done.some((a) => a.kind === "sortMovesHead");
  const claims = done.filter((a) => a.kind === "scanClaims");
  return {
    sorting: sorting ? chainOf(start) : [],
    fresh: claims.length === 0 ? NIL : claims[claims.length - 1].record,
  };
}

// The place `at` (a step) and `act` (null, or the number of an action of
// `actions`, those after the step), with `used` (usedSoFar of the run).
// `pending` is the question open there, if any, and `holding` says that the
// step's own question was just answered, so that its verdict shows and the
// pending one waits; `hidden` that a collection's question lies ahead, whose
// answer the list and its garbage would tell. Stepping by command
// (`detail`), a step where a command ended tells the whole command. In Do
// it, `wrong` ({ pick, state }) is a wrong step, drawn a moment as it would
// leave the pool before it is taken back.
// Returns { picture, chain, label, sentence, revealing, action }: `chain`
// null while it would tell an answer.
export function placeView(
  view,
  { at, act, actions, used, pending, holding, narrow, compact = false, hidden = false, detail = "read", wrong = null },
) {
  const action = act === null ? null : actions[act - 1];
  const before = act === null ? null : act === 1 ? view.step(at) : actions[act - 2];
  // Right after an answer, all shows but what would answer a collection's
  // question to come: which records the walk from the head keeps.
  const revealing = !hidden && (pending === null || (holding && pending.kind !== "collection"));
  const asked = !holding && pending?.kind === "action";
  const from = detail === "command" && act === null && at > 0 ? commandStep(view.entries, at, -1) : at - 1;
  const around =
    action === null
      ? aroundStep(view, at, Math.max(from, 0), revealing)
      : { previous: before, touched: { record: action.record, field: action.field } };
  const now = action ?? view.step(at);
  const picture =
    wrong === null
      ? layout(now, action === null ? used[at] : used[at + 1], around, {
          reveal: revealing,
          narrow,
          compact,
          ...(action === null ? {} : inCommand(actions, act, view.step(at))),
        })
      : layout(
          { ...now, ...wrong.state },
          used[at + 1],
          { previous: now, touched: { record: wrong.pick.address }, tried: true },
          {
            reveal: false,
            narrow,
            compact,
          },
        );
  const chains = action === null ? null : chainsOf(action);
  // Garbage is a word for between commands.
  const apartLabel =
    chains !== null ? "Elsewhere in the sort" : action === null ? "Not reached (garbage)" : "Not reached from the head";
  const chain = revealing ? chainLayout(action ?? view.step(at), { chains, perRow: narrow ? 2 : 4, apartLabel }) : null;
  // Why the chain is not drawn: it would answer what is still to come.
  const chainNote =
    chain !== null
      ? ""
      : hidden
        ? "The chain would answer a question or a step still to come: it comes back once that one is done."
        : "The chain comes back once the question is settled.";
  // While a question about the next action is open, neither how many
  // actions there are nor where this one leads may show: either would tell.
  const last = view.count - 1;
  const of = asked ? "" : ` of ${actions.length}`;
  const label =
    action === null
      ? `Step ${at} of ${last}: ${view.entries[at].label}`
      : `Between steps ${at} and ${at + 1} of ${last} (${actionOwner(view, at)}), action ${act}${of}: ${actionLabel(action)}`;
  const sentence =
    action !== null
      ? asked
        ? `${capitalised(actionLabel(action))}.`
        : narrateAction(action, before, soughtKey(view, at), revealing && pending === null)
      : from < at - 1
        ? narrateCommand(view, from, at, revealing)
        : narrate(view, at, revealing);
  return { picture, chain, chainNote, label, sentence, revealing, action };
}
