// Exercises for Do it mode: an instance worth doing, made from a seed, as an
// ordinary session (the commands that lead to the state, then the command to
// do). The page runs it in the engine like any session, so the answer is the
// engine's own actions. Pure: the same kind and seed give the same session
// everywhere.
//   collect  an insertion whose scan runs off the end, with garbage in the
//            pool, so that it needs a collection, which frees a record
//   delete   a delete from the middle of a list of 4 to 8 records
//   sort     a sort of 5 to 8 records out of order, sometimes with equal keys

export const EXERCISE_KINDS = ["collect", "delete", "sort"];

const MAX_SEED = 2 ** 32 - 1;

// mulberry32: a small generator of 32-bit numbers, integer arithmetic only,
// so that a seed gives the same instance in every engine.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (t ^ (t >>> 14)) >>> 0;
  };
  // A whole number from `low` to `high`, both included.
  const between = (low, high) => low + (next() % (high - low + 1));
  const shuffled = (list) => {
    const out = [...list];
    for (let i = out.length - 1; i > 0; i--) {
      const j = between(0, i);
      [out[i], out[j]] = [out[j], out[i]];
    }
    return out;
  };
  return {
    between,
    shuffled,
    // True one time in n.
    chance: (n) => next() % n === 0,
    // `n` different keys from 0 to 99.
    keys: (n) => shuffled(Array.from({ length: 100 }, (_, k) => k)).slice(0, n),
  };
}

const insertLine = (keys) => `i ${keys.join(" ")} -1`;

// Insertion puts each key in front: to build the list `list` (head first),
// insert its keys from the last.
const building = (list) => [...list].reverse();

// The pool is filled, so the cursor is past the last record; some keys are
// deleted, leaving garbage. Half the time a first insertion then runs off
// the end, collects and takes back every record freed, which leaves the
// cursor just after the last of them, near the end, and more keys are
// deleted. Keys are all different, so that each delete names one record.
function collectSession(random) {
  const keys = random.keys(15);
  const filled = keys.slice(0, 10);
  const lines = [insertLine(filled)];
  let list = building(filled);
  const remove = (key) => {
    lines.push(`d ${key}`);
    list = list.filter((k) => k !== key);
  };
  let spare = keys.slice(10);
  if (random.chance(2)) {
    // Record s holds filled[s]. One of those deleted is among the last
    // four, so that the cursor ends near the end.
    const late = random.between(6, 9);
    const others = random.shuffled([0, 1, 2, 3, 4, 5, 6, 7, 8, 9].filter((s) => s !== late));
    const freed = [late, ...others.slice(0, random.between(0, 2))];
    for (const s of freed) remove(filled[s]);
    const again = spare.slice(0, freed.length);
    spare = spare.slice(freed.length);
    lines.push(insertLine(again));
    list = [...building(again), ...list];
  }
  for (const key of random.shuffled(list).slice(0, random.between(1, 4))) remove(key);
  return { lines, task: `i ${spare[0]} -1` };
}

// A list of n records whose key at `at` (neither the first nor the last) is
// the one to delete. Sometimes the same key comes again later, so that delete
// stops at the first; sometimes the list is sorted first; sometimes there is
// garbage from deletes before.
function deleteSession(random) {
  const n = random.between(4, 8);
  const at = random.between(1, n - 2);
  const keys = random.keys(n + 2);
  const sorted = random.chance(3);
  const list = keys.slice(0, n);
  if (sorted) list.sort((x, y) => x - y);
  if (random.chance(4)) {
    if (sorted) list[at + 1] = list[at];
    else list[random.between(at + 1, n - 1)] = list[at];
  }
  const lines = [];
  if (sorted) {
    lines.push(insertLine(random.shuffled(list)), "s");
  } else if (random.chance(2)) {
    // Two keys not on the list go in among the others and out again.
    const extra = keys.slice(n);
    const order = building(list);
    for (const key of extra) order.splice(random.between(0, order.length), 0, key);
    lines.push(insertLine(order), ...extra.map((key) => `d ${key}`));
  } else {
    lines.push(insertLine(building(list)));
  }
  return { lines, task: `d ${list[at]}` };
}

// A list of 5 to 8 records out of order; a third of the time two of them
// hold the same key, and sometimes the pool has garbage beside the list.
function sortSession(random) {
  const n = random.between(5, 8);
  const keys = random.keys(n + 1);
  let list = keys.slice(0, n);
  if (random.chance(3)) list[random.between(1, n - 1)] = list[random.between(0, n - 2)];
  list = random.shuffled(list);
  if (list.every((k, i) => i === 0 || list[i - 1] <= k)) list.reverse();
  // Reversed, a list in order is out of order unless all its keys are
  // equal, and at least four of them differ.
  const lines = [];
  if (random.chance(3)) {
    const extra = keys[n];
    const order = building(list);
    order.splice(random.between(0, order.length), 0, extra);
    lines.push(insertLine(order), `d ${extra}`);
  } else {
    lines.push(insertLine(building(list)));
  }
  return { lines, task: "s" };
}

const MAKERS = { collect: collectSession, delete: deleteSession, sort: sortSession };

// The instance of `kind` for `seed` (a whole number from 0 to 2³² − 1):
// { kind, seed, input, setup, task }: `input` the whole session, the setup
// lines and then the task's, each ending in "\n", without q; `task` the
// task's line without its "\n".
export function makeExercise(kind, seed) {
  if (!EXERCISE_KINDS.includes(kind)) throw new RangeError(`no exercise of kind ${kind}`);
  if (!(Number.isSafeInteger(seed) && seed >= 0 && seed <= MAX_SEED)) throw new RangeError(`no seed ${seed}`);
  // The kind goes into the seed too, so that one seed gives unrelated
  // instances of the three kinds.
  const random = generator(seed ^ (EXERCISE_KINDS.indexOf(kind) * 0x9e3779b9));
  const { lines, task } = MAKERS[kind](random);
  const setup = lines.map((line) => `${line}\n`).join("");
  return { kind, seed, input: `${setup}${task}\n`, setup, task };
}

// The name of an instance in a link: "collect-1234".
export function exerciseName(kind, seed) {
  return `${kind}-${seed}`;
}

// An exercise named in a link, untrusted: { kind, seed } for an instance,
// { kind, seed: null } for a kind alone, where each learner gets their own;
// null for anything else. A seed is written as exerciseName writes it, with
// no leading zero, so that one instance has one name.
export function parseExerciseName(text) {
  if (typeof text !== "string") return null;
  const match = /^([a-z]+)(?:-(0|[1-9][0-9]{0,9}))?$/.exec(text);
  if (match === null || !EXERCISE_KINDS.includes(match[1])) return null;
  if (match[2] === undefined) return { kind: match[1], seed: null };
  const seed = Number(match[2]);
  return seed <= MAX_SEED ? { kind: match[1], seed } : null;
}

// Where the learner starts in the run of an exercise, `view` being { count,
// step(i) } (stepAt): the step after which the task's own actions begin.
// The task is the session's last command, so its actions are the last ones:
// for an insertion or a delete, after the integer step that reads the key
// (an insertion's go on past the step of its collection); for the sort,
// after the word step that reads s. Null where the run has no actions at
// all.
export function exerciseStart(view) {
  let at = view.count - 1;
  while (at >= 0 && view.step(at).actions === 0) at--;
  if (at < 0) return null;
  // A collection inside an insertion is a step of its own; the insertion's
  // actions began at the read before it.
  while (at > 0 && view.step(at).kind === "collection") at--;
  return at;
}
