// Do it mode's rules (do_steps, do_picks, do_judge) on real runs of the
// engine: the right pick at every step does exactly the engine's actions, in
// order, and no other pick is right; each wrong pick is told why in one
// sentence; a pick no action could take is refused; a step is the same step
// however its line was typed.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { instantiateEngine, stepAt, MM_FREE, NIL } from "../engine/engine.js";
import { ActionReplay } from "./action_replay.js";
import { judgePick } from "./do_judge.js";
import { CONTROLS, pickState, pickText, samePick } from "./do_picks.js";
import { doStepId, doSteps, stateBefore } from "./do_steps.js";
import { EXERCISE_KINDS, makeExercise } from "./exercise.js";

const env = process.env;
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const replay = new ActionReplay(engine);

const AUTO_KINDS = ["insertWritesKey", "insertFails", "sortSplits"];

// The parts of a run that have actions: { at, actions, start, steps }.
function* partsOf(input) {
  const result = engine.run(input);
  for (let at = 0; at < result.steps.count; at++) {
    if (result.steps.actions[at] === 0) continue;
    const actions = replay.after(result, at);
    const start = stepAt(result.steps, at);
    yield { at, actions, start, steps: doSteps(actions) };
  }
}

// The state an action or a step leaves, as pickState gives it.
const stateOf = ({ cursor, head, records }) => ({ cursor, head, records: records.map((r) => ({ ...r })) });

// The action a pick names, for the steps whose pick changes nothing in the
// pool: { kind, record }, to compare with the engine's.
function named(step, pick, actions) {
  const action = actions[step.last];
  switch (step.kind) {
    case "compare":
      return { kind: "deleteCompares", record: pick.address };
    case "unlink":
      return pick.on === "head"
        ? { kind: "deleteMovesHead", record: NIL }
        : { kind: "deleteRelinks", record: pick.address };
    case "miss":
      return { kind: pick.name === "notFound" ? "deleteMisses" : "?", record: NIL };
    case "take":
      // The first take of a merge writes no link: the record taken begins
      // the merged run.
      return action.kind === "mergeTakesFirst" ? { kind: action.kind, record: pick.address } : null;
    default:
      return null;
  }
}

// Every pick there is: each record and each link, the words that are not
// records, and picks that are no pick at all.
const EVERY_PICK = [
  ...Array.from({ length: 10 }, (_, s) => ({ on: "record", address: s * 3 })),
  ...Array.from({ length: 10 }, (_, s) => ({ on: "link", address: s * 3 })),
  { on: "nil" },
  { on: "head" },
  { on: "cursor" },
  ...CONTROLS.map((name) => ({ on: "control", name })),
];

const transcripts = readdirSync(join(env.POOLED_LIST_SOURCE, "console/transcripts"))
  .filter((name) => name.endsWith(".in"))
  .map((name) => readFileSync(join(env.POOLED_LIST_SOURCE, "console/transcripts", name)));
const made = Array.from({ length: 60 }, (_, i) => {
  const run = spawnSync(env.POOLED_LIST_MAKE_SESSION, [`${20 + i}`, `${i + 1}`]);
  assert.equal(run.status, 0);
  return run.stdout;
});
const exercises = EXERCISE_KINDS.flatMap((kind) =>
  Array.from({ length: 20 }, (_, seed) => makeExercise(kind, seed).input),
);

test("the right pick at every step does the engine's actions in order, and no other pick is right", () => {
  const kinds = new Set();
  let checked = 0;
  for (const input of [...transcripts, ...made, ...exercises]) {
    for (const { at, actions, start, steps } of partsOf(input)) {
      const where = (n) => `${Buffer.from(input).toString().slice(0, 40)}…: step ${at}, do step ${n}`;
      // The steps cover every action once, in order; only delete's rewrite
      // is two steps over one action.
      let next = 0;
      steps.forEach((step, n) => {
        assert.equal(step.at, at, where(n));
        const again = step.kind === "relink";
        assert.equal(step.first, again ? next - 1 : next, where(n));
        assert.equal(steps[n - 1]?.kind === "unlink", again, where(n));
        assert.ok(step.last >= step.first, where(n));
        for (let k = step.first; k < step.last; k++) assert.equal(actions[k].kind, "scanPasses", where(n));
        assert.equal(step.kind === "auto", AUTO_KINDS.includes(actions[step.first].kind), where(n));
        next = step.last + 1;
      });
      assert.equal(next, actions.length);
      steps.forEach((step, n) => {
        kinds.add(step.kind);
        if (step.kind === "auto") {
          assert.ok("refused" in judgePick(steps, n, { on: "nil" }, actions, start), where(n));
          return;
        }
        // Played, the right pick leaves the pool as the engine's actions
        // do; a rewrite's first half, the choice of the link, leaves it as
        // it was.
        const after = step.kind === "unlink" ? stateBefore(step, actions, start) : actions[step.last];
        assert.deepEqual(pickState(steps, n, step.expect, actions, start), stateOf(after), where(n));
        const names = named(step, step.expect, actions);
        if (names !== null)
          assert.deepEqual(names, { kind: actions[step.last].kind, record: actions[step.last].record });
        for (const pick of EVERY_PICK) {
          const verdict = judgePick(steps, n, pick, actions, start);
          const said = verdict.refused ?? verdict.sentence;
          assert.match(said, /^[A-Z−].*\.$/, `${where(n)}: ${pickText(pick)}`);
          assert.doesNotMatch(said, /undefined|NaN|null|\(at -/, `${where(n)}: ${pickText(pick)}`);
          if (verdict.refused === undefined) {
            assert.equal(verdict.right, samePick(pick, step.expect), `${where(n)}: ${pickText(pick)}`);
            checked++;
          }
        }
      });
    }
  }
  assert.deepEqual([...kinds].sort(), [
    "auto",
    "clear",
    "compare",
    "mark",
    "miss",
    "newHead",
    "newLink",
    "relink",
    "rest",
    "rewind",
    "scan",
    "sortHead",
    "take",
    "unlink",
  ]);
  assert.ok(checked > 10000, `${checked} picks judged`);
});

// The do step of `kind`, the `nth` of that kind (from 0) in the part after
// step `at` of the run of `input`: { steps, n, actions, start }.
function stepOf(input, at, kind, nth = 0) {
  for (const part of partsOf(input)) {
    if (part.at !== at) continue;
    const n = part.steps.map((s, i) => (s.kind === kind ? i : -1)).filter((i) => i >= 0)[nth];
    assert.ok(n !== undefined, `no ${kind} ${nth} after step ${at}`);
    return { ...part, n };
  }
  assert.fail(`no actions after step ${at}`);
}

const record = (address) => ({ on: "record", address });
const link = (address) => ({ on: "link", address });
const NIL_PICK = { on: "nil" };
const HEAD = { on: "head" };

// A pick as the tables write it: "at 12" (the record at 12), "link 12",
// "−1", "head", or a control's name.
function pickOf(text) {
  const [word, address] = text.split(" ");
  if (word === "at") return record(Number(address));
  if (word === "link") return link(Number(address));
  if (word === "−1") return NIL_PICK;
  if (word === "head") return HEAD;
  return { on: "control", name: word };
}

// Keys 1 to 10 fill records 0 to 9; record 4 (at 12) is deleted, so the
// next insertion collects (after step 15), and the one after finds none
// (after steps 17 and 18).
const FULL = "i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 12 -1\n";
// After g, record 1 (at 3) is free again: the scans of 7 and 8 (after steps
// 13 and 14) start before and after it, with free records after.
const HOLE = "i 1 2 3 4 5 6 -1\nd 2\ng\ni 7 8 -1\n";
// Six records, 6 at the head down to 1 at record 0 (at 0); d 2 (after step
// 9) unlinks record 1 (at 3), fifth on the list; d 4 (11) record 3 (at 9)
// past that garbage; d 9 (13) misses; d 6 (15) unlinks the head.
const SIX = "i 1 2 3 4 5 6 -1\nd 2\nd 4\nd 9\nd 6\n";
// 1 (at 12) → 3 (at 9) → 8 (at 6) → 3 (at 3) → 5 (at 0), sorted after step
// 7: (12) and (9) merge first, (12 9) and (3 0 6) last, where 3 (at 9) and
// 3 (at 3) meet.
const SORT = "i 5 3 8 3 1 -1\ns\n";

test("each wrong pick is told why, in the program's terms", () => {
  // Judges each pick of `said` at the `nth` step of `kind` after step `at`.
  const says = (input, at, kind, nth, said, sought) => {
    const { steps, n, actions, start } = stepOf(input, at, kind, nth);
    for (const [text, sentence] of Object.entries(said)) {
      const verdict = judgePick(steps, n, pickOf(text), actions, start, sought);
      assert.deepEqual(verdict, { right: false, sentence }, `${kind} ${nth} after step ${at}: ${text}`);
    }
  };
  // The scan.
  says(FULL, 15, "scan", 0, {
    "at 0": "The cursor is past the last record: the scan looks at no record, so it runs off the end.",
  });
  says(FULL, 17, "scan", 0, {
    "at 21": "Record 7 (at 21) is in use: the scan passes it, as it passes every record from the cursor on.",
    "at 6": "Record 2 (at 6) is before the cursor, at record 5 (at 15): the scan looks only from the cursor on.",
  });
  says(FULL, 16, "scan", 0, { "at 6": "Record 2 (at 6) is in use: the scan passes it." });
  says(HOLE, 13, "scan", 0, {
    "at 12":
      "Record 4 (at 12) is in use, and the scan never reaches it: it stops at record 1 (at 3), the first free record from the cursor.",
  });
  says(HOLE, 14, "scan", 0, {
    "at 0": "Record 0 (at 0) is before the cursor, at record 2 (at 6): the scan looks only from the cursor on.",
    "at 24": "Record 8 (at 24) is free, but the scan stops at the first free record from the cursor, record 6 (at 18).",
    runOff:
      "Record 6 (at 18) is free: the scan from the cursor reaches it and claims it before it could run off the end.",
  });
  // The collection.
  says(FULL, 15, "clear", 0, {
    "at 27":
      "The marks are not cleared yet: the collection first clears every mark, so that only what the walk marks again stays in use.",
    rewind:
      "The collection has not begun: it first clears every mark, then walks the list, and only then rewinds the cursor.",
  });
  says(FULL, 15, "mark", 0, {
    "at 12":
      "Record 4 (at 12) is not reached from the head: no link of the list leads to it, so the walk does not mark it.",
    "at 24":
      "Record 8 (at 24) is on the list, but the walk reaches record 9 (at 27) first: it follows the links from the head in order.",
    rewind:
      "Record 9 (at 27) is reached from the head and not marked yet: the walk marks it before the cursor goes back.",
  });
  says(FULL, 15, "mark", 1, {
    "at 27": "Record 9 (at 27) is marked already: the walk follows each link once, and goes on to record 8 (at 24).",
  });
  says(FULL, 15, "rewind", 0, {
    "at 27": "Record 9 (at 27) is marked already: the walk has marked the whole list, as record 0 (at 0) links to −1.",
  });
  says("g\n", 0, "rewind", 0, { "at 0": "The head is −1: the list is empty, so the walk marks no record." });
  // Insertion.
  says(FULL, 1, "newLink", 0, {
    "at 0":
      "A link from record 0 (at 0) to itself would make a loop: it points to −1, the end of the list, the head until now.",
    "at 3": "The list is empty: the new record is its only one, so its link is −1.",
  });
  says(FULL, 2, "newLink", 0, {
    "−1": "−1 would leave the rest of the list behind: the new record's link points to record 0 (at 0), the head, so that the list goes on after it.",
    "at 6":
      "Record 2 (at 6) is not the head: the new record goes in front of the whole list, so its link points to record 0 (at 0), the head.",
  });
  says(FULL, 2, "newHead", 0, {
    "at 0":
      "Record 0 (at 0) is the head until now: the head moves to record 1 (at 3), the new record, which links to it.",
    "−1": "−1 would empty the list: the head moves to record 1 (at 3), the new record.",
    "at 6":
      "Record 2 (at 6) is not the record just inserted: the head moves to record 1 (at 3), the new front of the list.",
  });
  // Delete's walk.
  says(SIX, 9, "compare", 0, {
    "link 12": "Delete has compared no key yet: the walk begins at the head, record 5 (at 15).",
  });
  says(SIX, 9, "compare", 1, {
    "at 15":
      "Delete has compared the key of record 5 (at 15) already: the walk goes on to record 4 (at 12), the next on the list.",
    "at 6":
      "Record 2 (at 6) is on the list, but the walk meets record 4 (at 12) first: it follows the links from the head in order.",
    "at 27":
      "Record 9 (at 27) is not on the list: the walk follows the links from the head, and none of them leads to it.",
    head: "Record 5 (at 15) holds 6, not the key delete looks for: the walk goes on to record 4 (at 12).",
    notFound: "The walk has not reached −1: record 4 (at 12) is next on the list, its key not compared yet.",
  });
  says(SIX, 9, "compare", 1, { head: "Record 5 (at 15) holds 6, not 2: the walk goes on to record 4 (at 12)." }, 2);
  says(SIX, 11, "compare", 1, {
    "at 3":
      "Record 1 (at 3) is not on the list: the walk follows the links from the head, and none of them leads to it.",
  });
  // Delete's rewrite: which link, then where it points.
  const found =
    "Record 1 (at 3) holds 2, the key delete looks for: the walk stops there, and a link is rewritten to skip it.";
  says(SIX, 9, "unlink", 0, {
    "at 0": found,
    notFound: found,
    head: "Record 1 (at 3) is not the first on the list: the head stays, and the link that leads to it, the link of record 2 (at 6), is rewritten.",
    "link 3":
      "The link of record 1 (at 3) leads on from it: delete rewrites the link that leads to it, the link of record 2 (at 6).",
    "link 12":
      "The link of record 4 (at 12) leads to record 3 (at 9), not to record 1 (at 3): the link of record 2 (at 6) does.",
  });
  says(SIX, 11, "unlink", 0, {
    "link 3":
      "Record 1 (at 3) is not on the list: delete rewrites the link on the list that leads to record 3 (at 9), the link of record 4 (at 12).",
  });
  says(SIX, 15, "unlink", 0, {
    "link 12": "Record 5 (at 15) is the first on the list: only the head leads to it, so the head is rewritten.",
  });
  says(SIX, 9, "relink", 0, {
    "at 3":
      "Pointing to record 1 (at 3) would keep it on the list: the link skips it, to record 0 (at 0), where its own link points.",
    "−1": "−1 would cut off the rest of the list: the link skips only record 1 (at 3), to record 0 (at 0).",
    "at 9":
      "Record 3 (at 9) is not the one after record 1 (at 3): the link skips only record 1 (at 3), to record 0 (at 0), where its link points.",
  });
  says("i 1 2 -1\nd 1\n", 5, "relink", 0, {
    "at 3": "Record 0 (at 0) was the last on the list: its link is −1, so the rewritten link becomes −1 too.",
  });
  // Delete's miss.
  says(SIX, 13, "miss", 0, { head: "No record held the key: there is no record to unlink, so no link is rewritten." });
  says(
    SIX,
    13,
    "miss",
    0,
    { "at 0": "The walk has reached −1: record 0 (at 0), the last on the list, links to −1, and no record held 9." },
    9,
  );
  says("d 3\n", 1, "miss", 0, { "at 0": "The list is empty: the head is −1, so there is no key to compare." });
  // The sort.
  says(SORT, 7, "take", 0, {
    "at 9":
      "Record 3 (at 9) holds 3, more than the 1 of record 4 (at 12), the head of the other run: the merge takes the smaller key first.",
    "at 6": "Record 2 (at 6) is in neither run this merge merges: they begin at record 4 (at 12) and record 3 (at 9).",
    "at 15":
      "Record 5 (at 15) is in neither run this merge merges: they begin at record 4 (at 12) and record 3 (at 9).",
    "−1": "Both runs still hold records, from record 4 (at 12) and record 3 (at 9): the merge links one of their heads next, record 4 (at 12), and ends nothing yet.",
  });
  says(SORT, 7, "rest", 0, {
    "at 6": "Record 2 (at 6) is in neither run this merge merges: what is left of them begins at record 3 (at 9).",
  });
  says(SORT, 7, "take", 5, {
    "at 9":
      "Records 3 (at 9) and 1 (at 3) both hold 3: on equal keys the merge takes the second run's record first, record 1 (at 3).",
    "at 12":
      "Record 4 (at 12) is in the merged run already: the merge takes from the heads of its two runs, record 3 (at 9) and record 1 (at 3).",
    "at 0":
      "Record 0 (at 0) is not at the head of its run: the merge compares only the first records of its two runs, record 3 (at 9) and record 1 (at 3).",
  });
  says(SORT, 7, "rest", 3, {
    "−1": "−1 would drop the rest of the run from record 0 (at 0): the merge links it after record 3 (at 9), the end of the merged run.",
    "at 6":
      "Record 2 (at 6) is not at the head of what is left: the merge links the whole rest, from record 0 (at 0), after record 3 (at 9).",
    "at 3":
      "Record 1 (at 3) is in the merged run already: what is left is the run from record 0 (at 0), linked whole after record 3 (at 9).",
  });
  says(SORT, 7, "sortHead", 0, {
    "−1": "−1 would empty the list: the head moves to record 4 (at 12), which begins the sorted list.",
    "at 3": "Record 1 (at 3) does not begin the sorted list: record 4 (at 12) does, with the smallest key, 1.",
  });
  // 9 (at 6) → 2 (at 3) → 2 (at 0): the merge of the equal keys puts
  // record 0 (at 0) first.
  says("i 2 2 9 -1\ns\n", 5, "sortHead", 0, {
    "at 3": "Record 1 (at 3) holds 2 as record 0 (at 0) does, but the last merge took record 0 (at 0) first.",
  });
  says("s\n", 0, "sortHead", 0, { "at 0": "The list is empty: the head stays −1." });
});

test("the right pick is told what it does, the scan with its passes", () => {
  const cases = {
    "HOLE 14 scan":
      "The scan from the cursor at record 2 (at 6) passes records 2 (at 6), 3 (at 9), 4 (at 12) and 5 (at 15), in use, and claims record 6 (at 18), the first free record, and hands it out.",
    "FULL 17 scan":
      "The scan from the cursor at record 5 (at 15) passes records 5 (at 15), 6 (at 18), 7 (at 21), 8 (at 24) and 9 (at 27), in use, and runs off the end: allocate runs a collection, then scans once more from record 0.",
    "FULL 18 scan":
      "The scan from the cursor at record 0 (at 0) passes records 0 (at 0), 1 (at 3), 2 (at 6), 3 (at 9), 4 (at 12), 5 (at 15), 6 (at 18), 7 (at 21), 8 (at 24) and 9 (at 27), in use, and runs off the end: even after the collection no record is free, so allocate has nothing to hand out.",
    "FULL 1 scan":
      "The scan looks at record 0 (at 0) under the cursor: it is free, so the scan claims it and hands it out.",
    "SIX 9 unlink":
      "Record 1 (at 3) holds 2, the key delete looks for, so delete rewrites the link that leads to it, the link of record 2 (at 6).",
    "SIX 9 relink":
      "Delete rewrites the link of record 2 (at 6) to skip record 1 (at 3): it now points to record 0 (at 0); record 1 (at 3) stays in use, garbage until the next collection.",
  };
  const sessions = { FULL, HOLE, SIX };
  for (const [place, sentence] of Object.entries(cases)) {
    const [session, at, kind] = place.split(" ");
    const { steps, n, actions, start } = stepOf(sessions[session], Number(at), kind);
    assert.deepEqual(judgePick(steps, n, steps[n].expect, actions, start), { right: true, sentence }, place);
  }
});

test("a pick no action could take is refused and changes nothing", () => {
  const refuses = (input, at, kind, said) => {
    const { steps, n, actions, start } = stepOf(input, at, kind);
    for (const [pick, refused] of said) {
      assert.deepEqual(judgePick(steps, n, pick, actions, start), { refused }, `${kind}: ${JSON.stringify(pick)}`);
      assert.equal(pickState(steps, n, pick, actions, start), null);
    }
  };
  const scanAsks = "This step asks for a record, or the end of the row";
  const noPick = "That is no pick: pick a record, a link, the head, −1 or a control.";
  const nowhere = (address) => `There is no record at ${address}: records stand at 0, 3, 6 and so on up to 27.`;
  refuses(FULL, 1, "scan", [
    [HEAD, `${scanAsks}: the head is no answer to it.`],
    [pickOf("clearMarks"), `${scanAsks}: “clear every mark” is no answer to it.`],
    [{ on: "cursor" }, `${scanAsks}: the cursor is no answer to it.`],
    [record(4), nowhere(4)],
    [record(30), nowhere(30)],
    [record("0"), nowhere(0)],
    [null, noPick],
    [pickOf("undo"), noPick],
    ["record 0", noPick],
  ]);
  refuses(FULL, 1, "newHead", [
    [link(0), "This step asks for a record, or −1: the link of record 0 (at 0) is no answer to it."],
  ]);
  refuses(FULL, 1, "auto", [[record(0), "Nothing to pick: the program does this step by itself."]]);
  refuses(FULL, 15, "mark", [
    [
      pickOf("clearMarks"),
      "This step asks for a record to mark, or the cursor rewound: “clear every mark” is no answer to it.",
    ],
  ]);
  refuses(SORT, 7, "take", [[HEAD, "This step asks for a record, or −1: the head is no answer to it."]]);
  refuses(SIX, 9, "unlink", [
    [link(18), "Record 6 (at 18) is free: its link belongs to no list, so no action rewrites it."],
  ]);
  refuses(SIX, 9, "compare", [[link(-3), nowhere(-3)]]);
  refuses(SIX, 9, "relink", [[HEAD, "This step asks for a record, or −1: the head is no answer to it."]]);
  const { steps, actions, start } = stepOf(FULL, 1, "scan");
  assert.deepEqual(judgePick(steps, steps.length, record(0), actions, start), {
    refused: "There is no step to do here.",
  });
  // A free record's link is refused; the link of one in use that no list
  // reaches is a mistake to be told about.
  const six = stepOf(SIX, 11, "unlink");
  assert.equal(six.start.records[1].mark === MM_FREE, false);
  assert.equal(judgePick(six.steps, six.n, link(3), six.actions, six.start).right, false);
});

test("a wrong pick is drawn as it would leave the pool", () => {
  const scan = stepOf(HOLE, 14, "scan");
  const claimed = pickState(scan.steps, scan.n, record(24), scan.actions, scan.start);
  assert.equal(claimed.cursor, 9);
  assert.equal(claimed.records[8].mark, -1);
  const relink = stepOf(SIX, 9, "relink");
  const cut = pickState(relink.steps, relink.n, NIL_PICK, relink.actions, relink.start);
  assert.equal(cut.records[2].next, NIL);
  assert.deepEqual(
    cut.records.filter((r, s) => s !== 2),
    relink.start.records.filter((r, s) => s !== 2),
  );
});

test("a step counts once however its line was typed, and each step of a command is its own", () => {
  const idsOf = (input) => {
    const ids = [];
    for (const { actions, start, steps } of partsOf(input)) {
      for (const step of steps) if (step.kind !== "auto") ids.push(doStepId(step, stateBefore(step, actions, start)));
    }
    return ids;
  };
  const plain = idsOf(SIX);
  assert.equal(new Set(plain).size, plain.length, "every step of the session has its own id");
  assert.deepEqual(idsOf(SIX.replaceAll(" ", "   ").replaceAll("\n", " \n\n")), plain);
  // The same pool asks the same scan whatever key comes; the key written
  // makes the link another step.
  const [scan5, link5, head5] = idsOf("i 5 -1\n");
  const [scan6, link6, head6] = idsOf("i 6 -1\n");
  assert.equal(scan5, scan6);
  assert.notEqual(link5, link6);
  assert.notEqual(head5, head6);
  // Other keys before make another pool, so other steps.
  assert.equal(idsOf("i 1 -1\nd 1\n").length, 6);
  assert.notEqual(idsOf("i 1 -1\nd 1\n")[3], idsOf("i 2 -1\nd 2\n")[3]);
});

test("each pick is put in words", () => {
  const cases = [
    [record(12), "record 4 (at 12)"],
    [NIL_PICK, "−1"],
    [HEAD, "the head"],
    [link(6), "the link of record 2 (at 6)"],
    [pickOf("runOff"), "“the scan runs off the end of the row”"],
    [pickOf("clearMarks"), "“clear every mark”"],
    [pickOf("rewind"), "“rewind the cursor”"],
    [pickOf("notFound"), "“not found”"],
    [{ on: "cursor" }, "the cursor"],
    [{ on: "elsewhere" }, "no pick"],
  ];
  for (const [pick, text] of cases) assert.equal(pickText(pick), text);
});

test("two picks are the same where they aim at the same", () => {
  const cases = [
    [record(3), record(3), true],
    [record(3), link(3), false],
    [record(3), record(6), false],
    [NIL_PICK, { on: "nil", address: 9 }, true],
    [HEAD, { on: "head", address: 0 }, true],
    [pickOf("rewind"), pickOf("rewind"), true],
    [pickOf("rewind"), pickOf("runOff"), false],
    [pickOf("undo"), pickOf("undo"), false],
    [null, null, false],
  ];
  for (const [a, b, same] of cases) assert.equal(samePick(a, b), same, `${JSON.stringify(a)} ${JSON.stringify(b)}`);
});
