// The playground page's wiring: the session's input, the engine's run of it,
// the step shown and predict mode's log, all in `state`; the DOM is written
// from it and never read back.

import { actionQuestion, choiceText, judgeAction } from "../model/action_question.js";
import { ActionReplay } from "../model/action_replay.js";
import { CodePane } from "./code_pane.js";
import { ConsolePane } from "./console_pane.js";
import { drawChain } from "./chain_drawing.js";
import { el } from "./dom.js";
import { drawPool, drawTable } from "./pool_drawing.js";
import { instantiateEngine, stepAt } from "../engine/engine.js";
import { ENGINE_GZIP_BASE64 } from "../engine/engine_bytes.js";
import { ENGINE_SOURCE_GZIP_BASE64 } from "../engine/engine_source.js";
import { EXAMPLES } from "../model/examples.js";
import { emptyHistory, grow, lastCommand, redo, replace, undo } from "../model/undo.js";
import { formatFragment, parseFragment, parseKept, FRAGMENT_LIMIT } from "../model/link.js";
import { closeMenusOutside } from "./menus.js";
import { usedSoFar } from "../model/pool_picture.js";
import { placeView, soughtKey } from "../model/place_view.js";
import { consoleUpTo } from "../model/printout.js";
import { watchPrint } from "./printout.js";
import {
  firstQuestion,
  guessText,
  judge,
  openQuestion,
  prefixHashes,
  questionAt,
  questionId,
  reveal,
} from "../model/question.js";
import { keptLog, logLine, settle, tallyText } from "../model/tally.js";
import { actionOwner, movePlace, placeOf } from "../model/timeline.js";
import { QuestionPanel } from "./question_pane.js";
import { applyScheme } from "./scheme.js";
import { standaloneSvg } from "./svg_file.js";
import { commandStep, describeSteps, echoPlaces, sameSteps } from "../model/timeline.js";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

const ui = {
  log: $("log"),
  line: $("line"),
  lineForm: $("line-form"),
  waiting: $("waiting"),
  numbers: $("numbers"),
  numbersMessage: $("numbers-message"),
  slider: $("timeline"),
  stepLabel: $("step-label"),
  back: $("step-back"),
  forward: $("step-forward"),
  play: $("play"),
  speed: $("speed"),
  predict: $("predict"),
  tally: $("tally"),
  tallyList: $("tally-list"),
  narration: $("narration"),
  drawing: $("drawing"),
  table: $("table-host"),
  message: $("message"),
  status: $("status"),
  linkBox: $("link-box"),
  linkText: $("link-text"),
  openFile: $("open-file"),
  scheme: $("scheme"),
  detail: $("detail"),
  codeSection: $("code-pane"),
  chain: $("chain"),
};

const pane = new ConsolePane(ui.log);
const codePane = new CodePane({ path: $("code-path"), calls: $("code-calls"), listing: $("code-listing") });
let stepActions = null; // the engine's actions, once it is there
const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
// The drawing's narrow layout where the screen is narrower than a laptop's,
// rather than the wide one scaled down; in a course page's frame, only
// where the frame is as narrow as a phone. Paper gets the wide one.
const narrowScreen = matchMedia("screen and (max-width: 1179px)");
// Below this the panes stack in one column, the question above the drawing.
const oneColumn = matchMedia("screen and (max-width: 959px)");
const narrowFrame = matchMedia("screen and (max-width: 559px)");
let engine;
let player = null;
let fragmentTimer = null;

// The session and where it stands: its input as typed or opened, the
// engine's run of it and what the timeline derives from the run, the step
// shown, predict mode's log of settled questions, and Undo's history.
const state = {
  input: "",
  bytes: new Uint8Array(0),
  result: null,
  view: null, // { count, ended, waitingFor, entries, step(i) }, as narration.js takes it
  echoes: [],
  used: null,
  hashes: null, // prefixHashes(bytes), made when a question needs it
  at: 0,
  opened: false, // whether the step shown has just opened a question
  act: null, // the action shown after step `at`, 1 to n, or null for the step
  detail: "read", // how far ← and → go: "command", "read" or "action"
  log: new Map(),
  history: emptyHistory(),
  sent: [], // the lines typed, for ↑ and ↓
  recalled: null,
  embed: false,
  scheme: "system",
};

const panel = new QuestionPanel(
  {
    section: $("question"),
    text: $("question-text"),
    choices: $("choices"),
    check: $("check"),
    showMe: $("show-me"),
    verdict: $("verdict"),
  },
  { answer: (guess) => settleQuestion(guess), show: () => settleQuestion(null) },
);

// What the page carries gzipped in base64: the engine's bytes, and the
// source its actions point into.
async function unpacked(base64) {
  const binary = atob(base64);
  const packed = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) packed[i] = binary.charCodeAt(i);
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function say(text, { alert = false } = {}) {
  const target = alert ? ui.message : ui.status;
  target.textContent = text;
  if (alert) ui.message.hidden = text === "";
}

function refusal(refused) {
  const limits = {
    input: `${refused.limit.toLocaleString("en")} bytes of input`,
    output: `${refused.limit.toLocaleString("en")} bytes of output`,
    steps: `${refused.limit.toLocaleString("en")} steps`,
  };
  return `This session is longer than the engine takes: it has more than ${limits[refused.refused]}.`;
}

// Makes `text` the session, with `run` its engine's run where it is known
// (Undo's cut) or running the engine on it. Where the engine refuses it, the
// session stays as it was and the result is the sentence that says why;
// otherwise null.
function runSession(text, run = null) {
  const bytes = encoder.encode(text);
  const next = run ?? engine.run(bytes);
  if (next.refused) return refusal(next);
  // What a run of the same session worked out for its first steps holds
  // for this one's: Enter and Undo cost what changed, not the session.
  const before = state.result;
  const same = before === null ? 0 : sameSteps(state.bytes, before, bytes, next);
  state.input = text;
  state.bytes = bytes;
  state.result = next;
  state.hashes = null;
  const entries = describeSteps(bytes, next, state.view?.entries, same);
  state.view = {
    count: next.steps.count,
    ended: next.ended,
    waitingFor: next.waitingFor,
    entries,
    step: (i) => stepAt(next.steps, i),
  };
  state.echoes = echoPlaces(bytes, next, state.echoes, same);
  state.used = usedSoFar(next.steps);
  pane.show(next, state.echoes, same);
  say("", { alert: true });
  say("");
  ui.linkBox.hidden = true;
  showSessionState();
  return null;
}

function showSessionState() {
  const over = state.result.ended === "quit";
  ui.line.disabled = over;
  for (const button of document.querySelectorAll("[data-send]")) button.disabled = over;
  ui.waiting.textContent = over
    ? "The session is over (q). Choose New session to start again, or Undo."
    : state.result.waitingFor === "integer"
      ? "The program waits for an integer."
      : "The program waits for a command word.";
  ui.slider.max = String(state.view.count - 1);
  $("redo").disabled = state.history.redo.length === 0;
  $("undo").disabled = state.history.replaced.length === 0 && lastCommand(state.bytes, state.result) === null;
  showTally();
}

// The identity of a question of this session (see questionId).
// An action's question is the step's, with the action's number: the
// actions after step `at` depend on the input up to the next step.
function idOf(question) {
  state.hashes ??= prefixHashes(state.bytes);
  const { inputEnd } = state.result.steps;
  if (question.kind === "action") {
    return `${questionId(question, state.hashes[inputEnd[question.step + 1]])}:a${question.index}`;
  }
  return questionId(question, state.hashes[inputEnd[question.step]]);
}

const settled = (question) => state.log.has(idOf(question));

// The question open at the step shown, in predict mode; else null.
// Stepping by action, the questions are the actions' own: the scan's, the
// walk's, delete's and the merge's take the place of the hand-out and the
// collection they make up.
function asking() {
  if (!ui.predict.checked) return null;
  if (state.detail !== "action") return openQuestion(state.view, state.at, settled);
  const inside = actionQuestionAt(state.at, state.act ?? 0);
  return inside !== null && !settled(inside) ? inside : null;
}

// The question before action `index` (from 0) after step `at`, or null.
function actionQuestionAt(at, index) {
  if (at >= state.view.count - 1 || state.result.steps.actions[at] === 0) return null;
  const question = actionQuestion(stepActions.after(state.result, at), index, state.view.step(at));
  return question === null ? null : { ...question, step: at };
}

// Shows step `i` (clamped), or with `act` the action after it where the
// detail is actions: the drawing, the table, the chain, the narration, the
// slider, the console pane, the Code pane and the question panel. Right
// after an answer (`holding`), its verdict stays in the panel and the
// question after it waits for the next move.
function go(i, { holding = false, act = null } = {}) {
  const { view } = state;
  state.at = Math.max(0, Math.min(i, view.count - 1));
  const at = state.at;
  const actions = act === null || at === view.count - 1 ? [] : stepActions.after(state.result, at);
  state.act = act !== null && act >= 1 && act <= actions.length ? act : null;
  const pending = asking();
  const narrow = (state.embed ? narrowFrame : narrowScreen).matches;
  const shown = placeView(view, { at, act: state.act, actions, used: state.used, pending, holding, narrow });
  ui.drawing.replaceChildren(drawPool(shown.picture));
  ui.table.replaceChildren(drawTable(shown.picture));
  ui.chain.replaceChildren(
    shown.chain === null
      ? el("p", { class: "chain-hidden" }, "The chain comes back once the question is settled.")
      : drawChain(shown.chain),
  );
  ui.slider.value = String(at);
  ui.slider.setAttribute("aria-valuetext", shown.label);
  ui.stepLabel.textContent = shown.label;
  // The line of code goes with the sentence, so that a screen reader hears
  // it too.
  const code = state.detail === "action" ? codePane.show(shown.action) : null;
  ui.narration.textContent =
    code === null ? shown.sentence : `${shown.sentence} In ${code.name}, line ${code.line}: ${code.text}`;
  ui.back.disabled = at === 0 && state.act === null;
  ui.forward.disabled = at === view.count - 1;
  // In predict mode the pane never runs ahead of the step: later output
  // would answer the questions still to come.
  pane.cutAfter(ui.predict.checked ? at : null);
  pane.mark(at);
  showQuestion(holding ? null : pending);
  followInLink();
}

// The session as places.js takes it.
const placesRun = () => ({
  count: state.view.count,
  entries: state.view.entries,
  actionCount: (at) => state.result.steps.actions[at],
});

// One move by the detail chosen, ← (-1) or → (+1). Forward, in predict
// mode, the question before the next step comes first, even before the
// actions that lead there.
function stepBy(direction) {
  const place = movePlace(placesRun(), { at: state.at, act: state.act }, direction, state.detail);
  if (place.act === null) {
    move(place.at);
    return;
  }
  const question = direction > 0 ? asking() : null;
  go(question !== null ? state.at : place.at, { act: question !== null ? state.act : place.act });
  focusOpened();
}

// Where a move has just opened a question, the focus goes to it.
function focusOpened() {
  if (state.opened) panel.focus({ bringIntoView: oneColumn.matches });
}

function showQuestion(question) {
  if (question !== null) {
    pause();
    state.opened = panel.ask(question, state.view.step(question.step).records);
    return;
  }
  state.opened = false;
  const inside = state.act === null ? null : actionQuestionAt(state.at, state.act - 1);
  const here = !ui.predict.checked ? null : state.act === null ? questionAt(state.view, state.at) : inside;
  panel.showVerdict(here === null ? null : (state.log.get(idOf(here)) ?? null));
}

// Moves to step `target`. Forward, in predict mode, it stops before the
// first question not settled yet, which the panel then asks.
function move(target) {
  const { view } = state;
  const clamped = Math.max(0, Math.min(target, view.count - 1));
  const stops = ui.predict.checked && state.detail !== "action" && clamped > state.at;
  const question = stops ? firstQuestion(view, state.at, clamped, settled) : null;
  go(question === null ? clamped : question.step - 1);
  focusOpened();
}

// Settles the open question with `guess` (addresses), or shows its answer
// where `guess` is null.
function settleQuestion(guess) {
  const question = asking();
  if (question === null) return;
  const entry = question.kind === "action" ? actionVerdict(question, guess) : stepVerdict(question, guess);
  state.log = settle(state.log, idOf(question), { ...entry, shown: guess === null });
  go(entry.step, { act: entry.act ?? null, holding: true });
  say(entry.sentence);
  showTally();
  // Back on the timeline, where → goes on.
  ui.slider.focus({ preventScroll: true });
}

// The log's entry for a hand-out's or a collection's question.
function stepVerdict(question, guess) {
  const { right, sentence } =
    guess === null ? { right: false, sentence: reveal(state.view, question) } : judge(state.view, question, guess);
  return {
    step: question.step,
    kind: question.kind,
    label: state.view.entries[question.step].label,
    guess: guess === null ? null : guessText(question, guess),
    answer: guessText(question, question.answer),
    right,
    sentence,
  };
}

// The log's entry for a question before an action.
function actionVerdict(question, guess) {
  const at = question.step;
  const actions = stepActions.after(state.result, at);
  const value = guess === null ? null : guess[0];
  const { right, sentence } = judgeAction(actions, question, value, state.view.step(at), soughtKey(state.view, at));
  return {
    step: at,
    act: question.index + 1,
    kind: "action",
    prompt: question.prompt,
    label: `${actionOwner(state.view, at)}, action ${question.index + 1}`,
    guess: value === null ? null : choiceText(question, value),
    answer: choiceText(question, question.answer),
    right,
    sentence,
  };
}

function showTally() {
  const on = ui.predict.checked;
  ui.tally.hidden = !on;
  if (!on) return;
  $("tally-text").textContent = `Predictions: ${tallyText(state.log)}`;
  const items = [...state.log.values()].map((entry) => {
    const question =
      entry.kind === "action" ? actionQuestionAt(entry.step, entry.act - 1) : questionAt(state.view, entry.step);
    const here = question !== null && state.log.get(idOf(question)) === entry;
    const place = { "data-step": entry.step, "data-act": entry.act ?? null };
    return el(
      "li",
      {},
      here
        ? el("button", { type: "button", ...place, class: "link-button" }, logLine(entry))
        : `${logLine(entry)} No longer in this session.`,
    );
  });
  ui.tallyList.replaceChildren(...(items.length > 0 ? items : [el("li", {}, "No question settled yet.")]));
}

function play() {
  if (player !== null) {
    pause();
    return;
  }
  if (state.at === state.view.count - 1) go(0);
  player = setInterval(() => {
    if (state.at === state.view.count - 1 || asking() !== null) pause();
    else move(state.at + 1);
  }, Number(ui.speed.value));
  ui.play.textContent = "Pause";
  ui.play.setAttribute("aria-pressed", "true");
}

function pause() {
  if (player === null) return;
  clearInterval(player);
  player = null;
  ui.play.textContent = "Play";
  ui.play.setAttribute("aria-pressed", "false");
}

// With reduced motion asked for, nothing moves by itself: no Play.
function followMotionPreference() {
  if (reducedMotion.matches) pause();
  ui.play.disabled = reducedMotion.matches;
  ui.play.title = reducedMotion.matches ? "Off: your system asks for reduced motion. Step with → instead." : "";
}

// Sends one line as Enter does at a terminal; false where it was refused,
// so that what was typed is kept. In predict mode the timeline stays at an
// open question, and the new line's questions come after it.
function send(line) {
  if (state.result.ended === "quit") return false;
  const end = state.view.count - 1;
  const refused = runSession(`${state.input}${line}\n`);
  if (refused) {
    say(`${refused} The line was not sent.`, { alert: true });
    return false;
  }
  state.history = grow(state.history);
  state.sent.push(line);
  state.recalled = null;
  if (!ui.predict.checked) state.at = Math.min(end, state.view.count - 1);
  move(state.view.count - 1);
  showSessionState();
  return true;
}

function save(name, data, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = el("a", { href: url, download: name, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const current = () => ({ input: state.input, at: state.at, log: state.log, run: state.result });

// Makes `session` the one shown (its run where it has one), at its step
// `session.at` or at its end (null); the sentence that says why not, or
// null.
function adopt(session) {
  pause();
  const refused = runSession(session.input, session.run ?? null);
  if (refused) return refused;
  state.log = session.log;
  state.at = 0;
  go(session.at ?? state.view.count - 1);
  showSessionState();
  return null;
}

// Opens `text` as a new session, replacing the one there: Undo brings the
// one replaced back. A new session starts a new tally.
function openSession(text, step = null) {
  const next = { input: text, at: step, log: new Map(), run: null };
  const before = current();
  const refused = adopt(next);
  if (!refused && before.run !== null) state.history = replace(state.history, before, next);
  showSessionState();
  return refused;
}

function undoOrRedo(which) {
  const done = which === "undo" ? undo(state.history, current(), state.bytes) : redo(state.history);
  if (done === null) {
    say(which === "undo" ? "Nothing to undo." : "Nothing to redo.");
    return;
  }
  state.history = done.history;
  const at = state.at;
  adopt({ ...done.session, at: done.cut ? null : done.session.at });
  // After a command is taken back, the step shown stays where it was if it
  // still exists; predict mode then stops at an open question as usual.
  if (done.cut) {
    state.at = Math.min(at, state.view.count - 1);
    move(state.view.count - 1);
  }
  say(which === "undo" ? "Undone." : "Redone.");
  // A button that has just done its last leaves the focus to the other.
  const [pressed, other] = which === "undo" ? ["undo", "redo"] : ["redo", "undo"];
  if ($(pressed).disabled && !$(other).disabled) $(other).focus();
}

// The address bar follows the session, the step and the settings, so that
// a reload brings them back; one history entry is replaced, not one added
// per line. Written a moment after the last change. A browser takes tens of
// milliseconds to write a link of 100 KiB, more as it grows, and this runs
// after every step: a longer session is kept in the history entry's state
// instead, which a reload brings back too, and leaves the address bar
// without a session rather than with an older one; a link that was opened
// stays while it is the session shown.
const FOLLOW_LIMIT = 16 * 1024;
let linked = null; // the input of the session in the address bar
function followInLink() {
  clearTimeout(fragmentTimer);
  fragmentTimer = setTimeout(() => {
    const fragment = state.input.length > FOLLOW_LIMIT ? "" : linkFragment();
    // Predict mode's log goes along, so that a reload keeps the tally and
    // a question answered stays answered.
    const log = [...state.log];
    if (fragment.length > FOLLOW_LIMIT || fragment === "") {
      const kept = { input: state.input, at: state.at, predict: ui.predict.checked, detail: state.detail, log };
      const address = state.input === linked ? location.href : location.pathname + location.search;
      history.replaceState(kept, "", address);
      if (state.input !== linked) linked = null;
    } else {
      history.replaceState({ log }, "", fragment);
      linked = state.input;
    }
  }, 150);
}

const linkFragment = () =>
  formatFragment(state.input, state.at, {
    predict: ui.predict.checked,
    scheme: state.scheme,
    embed: state.embed,
    detail: state.detail,
    action: state.act,
  });

function setDetail(detail) {
  state.detail = detail;
  ui.detail.value = detail;
  ui.codeSection.hidden = detail !== "action";
  document.body.classList.toggle("detail-action", detail === "action");
  if (detail !== "action") state.act = null;
}

function pointAt(address) {
  for (const node of document.querySelectorAll(".pointed")) node.classList.remove("pointed");
  if (address === undefined) return;
  const selector = `#drawing [data-address="${address}"], #chain [data-address="${address}"]`;
  for (const node of document.querySelectorAll(selector)) node.classList.add("pointed");
}

function chooseScheme(scheme) {
  state.scheme = applyScheme(scheme);
  if (ui.scheme) ui.scheme.value = state.scheme;
}

// Opens the session in the page's fragment, if it has one: true where it
// had one. A fragment whose session can not be read opens an empty session,
// saying why; a field that can not be read is left out, saying so.
function openFragment() {
  if (location.hash === linkFragment() && state.result !== null) return true;
  const parsed = parseFragment(location.hash);
  state.embed = parsed?.embed === true;
  document.body.classList.toggle("embed", state.embed);
  if (parsed === null) return false;
  if (parsed.error) {
    openSession("");
    say(`${parsed.error} An empty session was opened instead.`, { alert: true });
    return true;
  }
  chooseScheme(parsed.scheme);
  ui.predict.checked = parsed.predict;
  setDetail(parsed.detail);
  const why = openSession(parsed.input, parsed.step);
  if (!why && parsed.action !== null) {
    const place = placeOf(placesRun(), state.at, parsed.action);
    go(place.at, { act: place.act });
  }
  linked = why ? null : parsed.input;
  if (why) {
    openSession("");
    say(`${why} An empty session was opened instead.`, { alert: true });
  } else if (parsed.notes.length > 0) {
    say(parsed.notes.join(" "), { alert: true });
  }
  return true;
}

// A session too long for the address bar, kept in the history entry's
// state, comes back on a reload: true where there was one.
function openKept() {
  const kept = parseKept(history.state);
  if (kept === null) return false;
  ui.predict.checked = kept.predict;
  setDetail(kept.detail);
  return openSession(kept.input, kept.at) === null;
}

// The log that a reload finds in the history entry's state. Its questions
// are known by the input that led to them, so one of another session is
// never met; a malformed entry is left out.
function restoreLog() {
  const log = keptLog(history.state?.log);
  if (log.size === 0) return;
  state.log = log;
  go(state.at, { act: state.act });
  showTally();
}

async function copyLink() {
  const fragment = linkFragment();
  if (fragment.length > FRAGMENT_LIMIT) {
    say(`This session is too long for a link (over ${FRAGMENT_LIMIT / 1024} KiB): use Save input instead.`, {
      alert: true,
    });
    return;
  }
  history.replaceState(history.state, "", fragment);
  const link = location.href;
  const local = location.protocol === "file:";
  const where = local ? " Opened from disk, such a link works only where this same file is." : "";
  ui.linkText.value = link;
  ui.linkBox.hidden = false;
  try {
    await navigator.clipboard.writeText(link);
    say(`Link copied.${where}`);
  } catch {
    ui.linkText.select();
    say(`Copy the link from the field below.${where}`);
  }
}

// ←, →, PageUp, PageDown, Home and End move along the timeline where the
// focus is on the slider, the drawing or the page itself, never in a text
// field, a button row or a menu.
function onKey(event) {
  const target = event.target;
  const here =
    target === ui.slider || target === ui.drawing || target === document.body || target === document.documentElement;
  if (!here || event.altKey || event.ctrlKey || event.metaKey) return;
  const { at, view } = state;
  const moves = {
    ArrowLeft: () => -1,
    ArrowRight: () => +1,
    PageUp: () => commandStep(view.entries, at, -1),
    PageDown: () => commandStep(view.entries, at, +1),
    Home: () => 0,
    End: () => view.count - 1,
  };
  if (!(event.key in moves)) return;
  event.preventDefault();
  if (event.key === "ArrowLeft" || event.key === "ArrowRight") stepBy(moves[event.key]());
  else move(moves[event.key]());
}

// ↑ and ↓ in the Input field bring back the lines typed before.
function recall(event) {
  if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
  const { sent } = state;
  if (sent.length === 0) return;
  event.preventDefault();
  const from = state.recalled ?? sent.length;
  const to = Math.max(0, Math.min(sent.length, from + (event.key === "ArrowUp" ? -1 : 1)));
  state.recalled = to;
  ui.line.value = to === sent.length ? "" : sent[to];
}

// The Numbers field's words, for i and d: whole numbers of 0 or more, since
// a negative one would end the insertion the button ends itself. Null, with
// a message beside the field, where one is not.
function numbers() {
  const words = ui.numbers.value.trim().split(/\s+/).filter(Boolean);
  const bad = words.find((w) => !/^\+?\d{1,10}$/.test(w) || Number(w) > 2147483647);
  const message = bad === undefined ? "" : `"${bad.slice(0, 12)}" is not a whole number from 0 to 2147483647.`;
  ui.numbersMessage.textContent = message;
  ui.numbers.setAttribute("aria-invalid", String(message !== ""));
  return bad === undefined ? words : null;
}

function sendCommand(command) {
  if (command !== "i" && command !== "d") {
    send(command);
    return;
  }
  const words = numbers();
  if (words === null) return;
  if (command === "i") send(["i", ...words, "-1"].join(" "));
  else send(["d", ...words.slice(0, 1)].join(" "));
}

function wire() {
  ui.lineForm.addEventListener("submit", (event) => {
    event.preventDefault();
    if (send(ui.line.value)) ui.line.value = "";
  });
  ui.line.addEventListener("keydown", recall);
  for (const button of document.querySelectorAll("[data-send]")) {
    button.addEventListener("click", () => sendCommand(button.dataset.send));
  }
  ui.numbers.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    sendCommand("i");
  });
  ui.numbers.addEventListener("input", () => {
    ui.numbersMessage.textContent = "";
    ui.numbers.removeAttribute("aria-invalid");
  });
  $("undo").addEventListener("click", () => undoOrRedo("undo"));
  $("redo").addEventListener("click", () => undoOrRedo("redo"));
  $("new-session").addEventListener("click", () => {
    openSession("");
    ui.line.focus();
  });
  $("reset-tally").addEventListener("click", () => {
    state.log = new Map();
    go(state.at);
    showTally();
  });
  ui.tallyList.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-step]");
    if (!button) return;
    if (button.dataset.act !== undefined) setDetail("action");
    go(Number(button.dataset.step), { act: button.dataset.act === undefined ? null : Number(button.dataset.act) });
  });
  $("save-output").addEventListener("click", () => save("pooled-list-output.txt", state.result.output));
  $("save-input").addEventListener("click", () => save("pooled-list-input.txt", state.input));
  $("save-picture").addEventListener("click", () =>
    save(`pooled-list-step-${state.at}.svg`, standaloneSvg(ui.drawing.querySelector("svg")), "image/svg+xml"),
  );
  $("open-input").addEventListener("click", () => ui.openFile.click());
  ui.openFile.addEventListener("change", async () => {
    const file = ui.openFile.files[0];
    ui.openFile.value = "";
    const refused = file ? openSession(await file.text()) : null;
    if (refused) say(`${refused} The file was not opened.`, { alert: true });
  });
  $("copy-link").addEventListener("click", copyLink);
  ui.slider.addEventListener("input", () => move(Number(ui.slider.value)));
  ui.back.addEventListener("click", () => stepBy(-1));
  ui.forward.addEventListener("click", () => stepBy(+1));
  ui.detail.addEventListener("change", () => {
    setDetail(ui.detail.value);
    go(state.at, { act: state.act });
  });
  // The same record stands out in the drawing and in the chain when either
  // is pointed at or has the focus.
  for (const [on, off] of [
    ["pointerover", "pointerout"],
    ["focusin", "focusout"],
  ]) {
    for (const host of [ui.drawing, ui.chain]) {
      host.addEventListener(on, (event) => pointAt(event.target.closest("[data-address]")?.dataset.address));
      host.addEventListener(off, () => pointAt(undefined));
    }
  }
  ui.play.addEventListener("click", play);
  ui.predict.addEventListener("change", () => {
    go(state.at);
    showTally();
  });
  ui.scheme?.addEventListener("change", () => {
    chooseScheme(ui.scheme.value);
    followInLink();
  });
  document.addEventListener("keydown", onKey);
  window.addEventListener("hashchange", openFragment);
  reducedMotion.addEventListener("change", followMotionPreference);
  closeMenusOutside(document);
  for (const query of [narrowScreen, narrowFrame]) {
    query.addEventListener("change", () => state.view !== null && go(state.at));
  }
  watchPrint($("print-console"), () =>
    state.result === null ? "" : consoleUpTo(state.result, state.echoes, state.at),
  );
  followMotionPreference();
  $("examples").replaceChildren(
    ...EXAMPLES.map((example) => el("li", {}, el("a", { href: formatFragment(example.input, 0) }, example.title))),
  );
}

async function start() {
  // The source is only for the Code pane: the first drawing does not wait
  // for it.
  const source = unpacked(ENGINE_SOURCE_GZIP_BASE64).then((bytes) => JSON.parse(new TextDecoder().decode(bytes)));
  engine = await instantiateEngine(await unpacked(ENGINE_GZIP_BASE64));
  codePane.whenSource(source);
  stepActions = new ActionReplay(engine);
  wire();
  const linked = openFragment() || openKept();
  if (!linked) openSession("");
  restoreLog();
  // The Input field has the focus, unless a link opened a step to look at.
  if (!linked || parseFragment(location.hash)?.step === null) ui.line.focus({ preventScroll: true });
  performance.mark("first-drawing");
  document.body.dataset.ready = "true";
}

start();
