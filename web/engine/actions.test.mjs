// The engine's actions against the program: at every action the pool is what
// the action says it did to the pool before it, the actions between two steps
// lead exactly from one to the other, and the reports the program printed
// agree. (That each action's place is a line of the source that does it is
// model/code.test.mjs.)
//
// Environment: as engine.test.mjs.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  instantiateEngine,
  actionAt,
  actionsAfter,
  stepAt,
  ACTION_KINDS,
  MM_FREE,
  MM_IN_USE,
  NIL,
  RECORDS,
} from "./engine.js";

const env = process.env;
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const root = env.POOLED_LIST_SOURCE;

const filesIn = (folder) =>
  readdirSync(join(root, folder))
    .sort()
    .map((name) => ({ name: `${folder}/${name}`, input: readFileSync(join(root, folder, name)) }));

// The transcripts, the kept findings, and the benchmark's generator on short
// sessions of every command, some cut short.
const sessions = [
  ...filesIn("console/transcripts").filter(({ name }) => name.endsWith(".in")),
  ...filesIn("console/fuzz_regressions"),
  ...Array.from({ length: 200 }, (_, i) => {
    const seed = i + 1;
    const commands = 1 + ((seed * 11) % 90);
    const made = spawnSync(env.POOLED_LIST_MAKE_SESSION, [`${commands}`, `${seed}`]);
    assert.equal(made.status, 0);
    const input = seed % 4 === 0 ? made.stdout.subarray(0, (seed * 17) % made.stdout.length) : made.stdout;
    return { name: `make_session ${commands} ${seed}`, input };
  }),
];

// The state an action or a step leaves: cursor, head and the ten records.
const stateOf = ({ cursor, head, records }) => ({
  cursor,
  head,
  records: records.map(({ key, next, mark }) => ({ key, next, mark })),
});
const slot = (address) => address / 3;

// The records on the chain from `head`, in order.
function chain(state, head = state.head) {
  const out = [];
  for (let a = head; a !== NIL && out.length <= RECORDS; a = state.records[slot(a)].next) out.push(a);
  return out;
}

// What each kind of action does to the state before it: the state it must
// leave, given that before and the action, with the checks of what the
// action may assume. Only a written key is taken from the state after it.
function change(record, field, value) {
  return (s) => {
    s.records[slot(record)][field] = value;
  };
}
const MODEL = {
  scanPasses: (b, a) => {
    assert.equal(b.cursor, slot(a.record), "the scan looks at the record under the cursor");
    assert.equal(b.records[slot(a.record)].mark, MM_IN_USE);
    return (s) => void (s.cursor = b.cursor + 1);
  },
  scanClaims: (b, a) => {
    assert.equal(b.cursor, slot(a.record), "the scan claims the record under the cursor");
    assert.equal(b.records[slot(a.record)].mark, MM_FREE);
    return (s) => {
      s.cursor = b.cursor + 1;
      s.records[slot(a.record)].mark = MM_IN_USE;
    };
  },
  scanRunsOff: (b) => {
    assert.equal(b.cursor, RECORDS);
    return () => {};
  },
  collectionClears: () => (s) => s.records.forEach((r) => (r.mark = MM_FREE)),
  collectionMarks: (b, a) => {
    assert.equal(b.records[slot(a.record)].mark, MM_FREE);
    assert.ok(chain(b).includes(a.record), "the collection marks a record of the chain");
    return change(a.record, "mark", MM_IN_USE);
  },
  collectionRewinds: (b) => {
    const kept = new Set(chain(b));
    b.records.forEach((r, i) => assert.equal(r.mark === MM_IN_USE, kept.has(i * 3), "marked is the chain"));
    return (s) => void (s.cursor = 0);
  },
  insertWritesKey: (b, a, after) => change(a.record, "key", after.records[slot(a.record)].key),
  insertWritesNext: (b, a) => change(a.record, "next", b.head),
  insertMovesHead: (b, a) => (s) => void (s.head = a.record),
  insertFails: (b) => {
    assert.equal(b.cursor, RECORDS);
    return () => {};
  },
  deleteCompares: (b, a) => {
    assert.ok(chain(b).includes(a.record), "delete compares keys along the chain");
    return () => {};
  },
  deleteMovesHead: (b, a) => {
    assert.equal(b.head, a.unlinked);
    return (s) => void (s.head = b.records[slot(a.unlinked)].next);
  },
  deleteRelinks: (b, a) => {
    assert.equal(b.records[slot(a.record)].next, a.unlinked);
    return change(a.record, "next", b.records[slot(a.unlinked)].next);
  },
  deleteMisses: () => () => {},
  sortSplits: (b, a) => {
    assert.equal(b.records[slot(a.record)].next, a.runs[1], "the second run begins after the cut");
    assert.ok(chain(b, a.runs[0]).includes(a.record), "the cut is in the first run");
    return change(a.record, "next", NIL);
  },
  mergeTakesFirst: (b, a) => {
    assert.equal(a.record, a.merged);
    return () => {};
  },
  mergeTakes: (b, a, after) => {
    const taken = after.records[slot(a.record)].next;
    const key = (r) => b.records[slot(r)].key;
    assert.ok(chain(b, a.merged).includes(a.record), "the link is written in the merged run");
    // The record taken heads one run, which now goes on after it; the
    // other run's head has the greater key, or on a tie is not the second.
    const fromFirst = b.records[slot(taken)].next === a.runs[0] && taken !== a.runs[1];
    const other = fromFirst ? a.runs[1] : a.runs[0];
    if (!fromFirst) assert.equal(b.records[slot(taken)].next, a.runs[1]);
    assert.ok(fromFirst ? key(taken) < key(other) : key(taken) <= key(other), "the smaller key first");
    return change(a.record, "next", taken);
  },
  mergeAppendsRest: (b, a) => {
    assert.ok(a.runs.includes(NIL), "one run is used up");
    return change(a.record, "next", a.runs[0] !== NIL ? a.runs[0] : a.runs[1]);
  },
  sortMovesHead: (b, a, after) => {
    const keys = chain(after).map((r) => after.records[slot(r)].key);
    assert.deepEqual(
      keys,
      [...keys].sort((x, y) => x - y),
      "the new head begins the sorted chain",
    );
    return (s) => void (s.head = after.head);
  },
};

// Every action of a run, asked for from the engine in as few parts as its
// limit allows.
function* actionsOf(result) {
  for (let from = 0; from < result.steps.count;) {
    const part = engine.actions(result, from, result.steps.count);
    assert.ok(part.to > from, `steps from ${from}: no room for even one`);
    for (let k = 0; k < part.count; k++) yield actionAt(part, k);
    from = part.to;
  }
}

const POOL_LINE = /^Memory: \[ *\d+\]: Record\( *\d+\): Key= *(-?\d+) {2}Next= *(-?\d+) {2}MM=(InUse|Free)$/;

// The pool reports printed between each step and the one before it.
function poolReports(result) {
  const output = Buffer.from(result.output).toString("latin1");
  const reports = new Map();
  for (let i = 1; i < result.steps.count; i++) {
    const text = output.slice(result.steps.outputEnd[i - 1], result.steps.outputEnd[i]).split("\n");
    const at = text.indexOf("Here is the Record Pool:");
    if (at >= 0) {
      reports.set(
        i,
        text.slice(at + 2, at + 2 + RECORDS).map((line) => {
          const m = POOL_LINE.exec(line);
          assert.ok(m, line);
          return { key: Number(m[1]), next: Number(m[2]), mark: m[3] === "InUse" ? MM_IN_USE : MM_FREE };
        }),
      );
    }
  }
  return reports;
}

const runs = sessions.map((s) => {
  const result = engine.run(s.input);
  return { ...s, result, actions: [...actionsOf(result)] };
});

test("each action does to the pool what it says, and the actions lead from each step to the next", () => {
  const kinds = new Set();
  let reports = 0;
  for (const { name, result, actions } of runs) {
    const printed = poolReports(result);
    let state = stateOf(stepAt(result.steps, 0));
    let k = 0;
    for (let i = 0; i < result.steps.count; i++) {
      const step = stepAt(result.steps, i);
      // Whatever came before this step, the actions left the pool as the
      // step found it; a collection's step comes right after its rewind.
      assert.deepEqual(state, stateOf(step), `${name}: step ${i}`);
      if (step.kind === "collection") assert.equal(actions[k - 1].kind, "collectionRewinds", `${name}: step ${i}`);
      if (printed.has(i)) {
        reports++;
        assert.deepEqual(state.records, printed.get(i), `${name}: the pool report before step ${i}`);
      }
      const first = k;
      for (; k < actions.length && actions[k].step === i; k++) {
        const action = actions[k];
        const after = stateOf(action);
        const where = `${name}: action ${k - first} after step ${i}, ${action.kind}`;
        const expected = structuredClone(state);
        MODEL[action.kind](state, action, after)(expected);
        assert.deepEqual(after, expected, where);
        kinds.add(action.kind);
        state = after;
      }
      assert.equal(k - first, step.actions, `${name}: the run counted the actions after step ${i}`);
    }
    assert.equal(k, actions.length, name);
  }
  assert.deepEqual([...kinds].sort(), [...ACTION_KINDS].sort(), "the sessions have every kind of action");
  assert.ok(reports > 50, `${reports} pool reports`);
});

test("a part beyond the limit is cut after a whole step, and any action is found within a frame", async () => {
  const made = spawnSync(env.POOLED_LIST_MAKE_SESSION, ["100000", "2026"], { maxBuffer: 1 << 30 });
  const result = engine.run(made.stdout);
  assert.equal(result.ended, "quit");
  const total = result.steps.actions.reduce((sum, n) => sum + n, 0);
  assert.ok(total > engine.limits.actions, `${total} actions in all`);
  const part = engine.actions(result, 0, result.steps.count);
  assert.ok(part.to < result.steps.count && part.count <= engine.limits.actions);
  let counted = 0;
  for (let i = 0; i < part.to; i++) counted += result.steps.actions[i];
  assert.equal(part.count, counted, "whole steps, every action of each");
  // Steps late in the session, one at a time, as the page asks.
  for (const at of [result.steps.count - 2, Math.floor(result.steps.count / 2)]) {
    const one = engine.actions(result, at);
    const { first, end } = actionsAfter(one, at);
    assert.equal(end - first, result.steps.actions[at]);
  }
  // A run of another session in between: the engine runs this one again.
  engine.run("p q");
  const again = engine.actions(result, 5);
  assert.equal(again.count, result.steps.actions[5]);
  // A run cut short as Undo cuts it, views of the held run's columns.
  const cut = { steps: { ...result.steps, count: 1000 } };
  for (const name of ["kind", "actions"]) cut.steps[name] = result.steps[name].subarray(0, 1000);
  assert.equal(engine.actions(cut, 998).count, result.steps.actions[998]);
  assert.throws(() => engine.actions(cut, 1000), RangeError);
  assert.throws(() => engine.actions(result, result.steps.count), RangeError);
});
