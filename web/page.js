// The playground page's wiring: the session's input, the engine's run of it,
// and the step shown. The step index and the input live here; the DOM is
// written from them and never read back.

import { ConsolePane } from "./console_pane.js";
import { drawPool, drawTable, el } from "./draw.js";
import { instantiateEngine, stepAt, NIL } from "./engine.js";
import { ENGINE_BASE64 } from "./engine_bytes.js";
import { EXAMPLES } from "./examples.js";
import { formatFragment, parseFragment, FRAGMENT_LIMIT } from "./link.js";
import { collectionOutcome, narrate, readBefore } from "./narration.js";
import { layout, usedSoFar } from "./picture.js";
import { firstQuestion, judge, promptOf } from "./predict.js";
import { standaloneSvg } from "./svg_file.js";
import { commandStep, describeSteps, echoPlaces } from "./timeline.js";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

const ui = {
  log: $("log"),
  line: $("line"),
  lineForm: $("line-form"),
  waiting: $("waiting"),
  numbers: $("numbers"),
  slider: $("timeline"),
  stepLabel: $("step-label"),
  back: $("step-back"),
  forward: $("step-forward"),
  play: $("play"),
  speed: $("speed"),
  predict: $("predict"),
  tally: $("tally"),
  narration: $("narration"),
  question: $("question"),
  questionText: $("question-text"),
  choices: $("choices"),
  check: $("check"),
  verdict: $("verdict"),
  drawing: $("drawing"),
  table: $("table-host"),
  message: $("message"),
  status: $("status"),
  linkBox: $("link-box"),
  linkText: $("link-text"),
  openFile: $("open-file"),
};

const pane = new ConsolePane(ui.log);
const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
let engine;
// The session: its input as typed or opened, the engine's run of it, and
// what the timeline and the pane derive from the run.
let input = "";
let result = null;
let view = null; // { count, ended, entries, step(i) }, as narration.js takes it
let echoes = [];
let used = null;
let at = 0;
// Predict mode: the questions answered in this session, the one being
// asked, the records chosen for it, and the tally.
let answered = new Set();
let asking = null;
let chosen = new Set();
let tally = { right: 0, wrong: 0 };
let player = null;

function bytesOfBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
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

// Runs the engine on `text` and makes it the session. Where the engine
// refuses it, the session stays as it was and the result is the sentence
// that says why; otherwise null.
function runSession(text) {
  const bytes = encoder.encode(text);
  const next = engine.run(bytes);
  if (next.refused) return refusal(next);
  const before = result;
  const grows = before !== null && before.ended !== "quit" && text.startsWith(input) && input.length > 0;
  const oldEchoes = echoes.length;
  const waitedAt = before?.steps.count - 1;
  input = text;
  result = next;
  const entries = describeSteps(bytes, next);
  view = { count: next.steps.count, ended: next.ended, entries, step: (i) => stepAt(next.steps, i) };
  echoes = echoPlaces(bytes, next);
  used = usedSoFar(next.steps);
  if (grows) {
    pane.extend(next, echoes.slice(oldEchoes), waitedAt);
  } else {
    pane.show(next, echoes);
  }
  // Steps up to the last one of a shorter run are the same in a longer one.
  answered = new Set([...answered].filter((i) => i < Math.min(view.count, (waitedAt ?? 0) + 1)));
  say("", { alert: true });
  say("");
  ui.linkBox.hidden = true;
  showSessionState();
  return null;
}

function showSessionState() {
  const over = result.ended === "quit";
  ui.line.disabled = over;
  for (const button of document.querySelectorAll("[data-send]")) button.disabled = over;
  ui.waiting.textContent = over
    ? "The session is over (q). Choose New session to start again."
    : result.waitingFor === "integer"
      ? "The program waits for an integer."
      : "The program waits for a command word.";
  ui.slider.max = String(view.count - 1);
  showTally();
}

// What stands out at step `i`: what changed since the step before, the
// chain a collection right after will keep, and what a collection freed.
function aroundStep(i) {
  const step = view.step(i);
  return {
    previous: i > 0 ? view.step(i - 1) : null,
    collectingNext: i + 1 < view.count && view.step(i + 1).kind === "collection",
    freed: step.kind === "collection" ? collectionOutcome(readBefore(view, i), step).freed : [],
  };
}

// Shows step `i` (clamped): the drawing, the table, the narration, the
// slider and the mark in the pane.
function go(i) {
  at = Math.max(0, Math.min(i, view.count - 1));
  const picture = layout(view.step(at), used[at], aroundStep(at));
  ui.drawing.replaceChildren(drawPool(picture));
  ui.table.replaceChildren(drawTable(picture));
  const last = view.count - 1;
  const text = `Step ${at} of ${last}: ${view.entries[at].label}`;
  ui.slider.value = String(at);
  ui.slider.setAttribute("aria-valuetext", text);
  ui.stepLabel.textContent = text;
  ui.narration.textContent = narrate(view, at);
  ui.back.disabled = at === 0;
  ui.forward.disabled = at === last;
  pane.mark(at);
}

// Moves to step `target`. Forward, in predict mode, it stops before the
// first step that asks a question and asks it.
function move(target) {
  const clamped = Math.max(0, Math.min(target, view.count - 1));
  closeQuestion();
  const question = ui.predict.checked && clamped > at ? firstQuestion(view, at, clamped, answered) : null;
  if (question) {
    go(question.step - 1);
    ask(question);
  } else {
    go(clamped);
  }
}

function showTally() {
  const { right, wrong } = tally;
  ui.tally.textContent = ui.predict.checked ? `Predictions: ${right} right, ${wrong} wrong` : "";
}

function ask(question) {
  pause();
  asking = question;
  chosen = new Set();
  ui.questionText.textContent = promptOf(question);
  ui.verdict.textContent = "";
  const choice = (label, value) =>
    el(
      "button",
      { type: "button", "data-choice": value, "aria-pressed": question.kind === "collection" ? "false" : null },
      label,
    );
  const buttons = view.step(question.step).records.map((r) => choice(`record ${r.address}`, r.address));
  buttons.push(question.kind === "collection" ? choice("nothing", "nothing") : choice("none: out of memory", NIL));
  ui.choices.replaceChildren(...buttons);
  ui.check.hidden = question.kind !== "collection";
  ui.question.hidden = false;
  buttons[0].focus();
}

function closeQuestion() {
  asking = null;
  ui.question.hidden = true;
}

function choose(button) {
  if (asking === null) return;
  const value = button.dataset.choice;
  if (asking.kind === "hand-out") {
    answer([Number(value)]);
    return;
  }
  if (value === "nothing") {
    answer([]);
    return;
  }
  const address = Number(value);
  if (chosen.has(address)) chosen.delete(address);
  else chosen.add(address);
  button.setAttribute("aria-pressed", String(chosen.has(address)));
}

function answer(guess) {
  const question = asking;
  const { right, sentence } = judge(view, question, guess);
  if (right) tally.right++;
  else tally.wrong++;
  answered.add(question.step);
  go(question.step);
  closeQuestion();
  ui.verdict.textContent = sentence;
  say(sentence);
  showTally();
  // Back on the timeline, where → goes on.
  ui.slider.focus();
}

function play() {
  if (player !== null) {
    pause();
    return;
  }
  if (at === view.count - 1) go(0);
  player = setInterval(() => {
    if (at === view.count - 1) pause();
    else move(at + 1);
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
// so that what was typed is kept.
function send(line) {
  if (result.ended === "quit") return false;
  const from = view.count - 1;
  const refused = runSession(`${input}${line}\n`);
  if (refused) {
    say(`${refused} The line was not sent.`, { alert: true });
    return false;
  }
  at = Math.min(from, view.count - 1);
  move(view.count - 1);
  return true;
}

function dropLastLine(text) {
  const body = text.endsWith("\n") ? text.slice(0, -1) : text;
  return body.slice(0, body.lastIndexOf("\n") + 1);
}

function save(name, data, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = el("a", { href: url, download: name, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Makes `text` the session, at step `step` or at its end; the sentence
// that says why not, or null. A new session starts a new tally; Undo keeps
// it.
function openSession(text, step = null, { undo = false } = {}) {
  pause();
  closeQuestion();
  const refused = runSession(text);
  if (!refused) {
    if (!undo) {
      answered = new Set();
      tally = { right: 0, wrong: 0 };
      showTally();
    }
    go(step ?? view.count - 1);
  }
  return refused;
}

// Opens the session in the page's fragment, if it has one. A fragment that
// can not be read opens an empty session, saying why.
function openFragment() {
  const parsed = parseFragment(location.hash);
  document.body.classList.toggle("embed", parsed?.embed === true);
  if (parsed === null) return false;
  const why = parsed.error ?? openSession(parsed.input, parsed.step);
  if (why) {
    openSession("");
    say(`${why} An empty session was opened instead.`, { alert: true });
  }
  return true;
}

async function copyLink() {
  const fragment = formatFragment(input, at);
  if (fragment.length > FRAGMENT_LIMIT) {
    say(`This session is too long for a link (over ${FRAGMENT_LIMIT / 1024} KiB): use Save input instead.`, {
      alert: true,
    });
    return;
  }
  history.replaceState(null, "", fragment);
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
  const last = view.count - 1;
  const moves = {
    ArrowLeft: () => at - 1,
    ArrowRight: () => at + 1,
    PageUp: () => commandStep(view.entries, at, -1),
    PageDown: () => commandStep(view.entries, at, +1),
    Home: () => 0,
    End: () => last,
  };
  if (!(event.key in moves)) return;
  event.preventDefault();
  move(moves[event.key]());
}

function wire() {
  ui.lineForm.addEventListener("submit", (event) => {
    event.preventDefault();
    if (send(ui.line.value)) ui.line.value = "";
  });
  for (const button of document.querySelectorAll("[data-send]")) {
    button.addEventListener("click", () => {
      const command = button.dataset.send;
      const numbers = ui.numbers.value.trim().split(/\s+/).filter(Boolean);
      if (command === "i") send(["i", ...numbers, "-1"].join(" "));
      else if (command === "d") send(["d", ...numbers.slice(0, 1)].join(" "));
      else send(command);
    });
  }
  $("undo").addEventListener("click", () => {
    if (input !== "") openSession(dropLastLine(input), null, { undo: true });
  });
  $("new-session").addEventListener("click", () => {
    openSession("");
    ui.line.focus();
  });
  $("save-output").addEventListener("click", () => save("pooled-list-output.txt", result.output));
  $("save-input").addEventListener("click", () => save("pooled-list-input.txt", input));
  $("save-picture").addEventListener("click", () =>
    save(`pooled-list-step-${at}.svg`, standaloneSvg(ui.drawing.querySelector("svg")), "image/svg+xml"),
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
  ui.back.addEventListener("click", () => move(at - 1));
  ui.forward.addEventListener("click", () => move(at + 1));
  ui.play.addEventListener("click", play);
  ui.predict.addEventListener("change", () => {
    if (!ui.predict.checked) closeQuestion();
    showTally();
  });
  ui.choices.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button) choose(button);
  });
  ui.check.addEventListener("click", () => answer([...chosen]));
  document.addEventListener("keydown", onKey);
  window.addEventListener("hashchange", openFragment);
  reducedMotion.addEventListener("change", followMotionPreference);
  followMotionPreference();
  $("examples").replaceChildren(
    ...EXAMPLES.map((example) => el("li", {}, el("a", { href: formatFragment(example.input, 0) }, example.title))),
  );
}

async function start() {
  engine = await instantiateEngine(bytesOfBase64(ENGINE_BASE64));
  wire();
  if (!openFragment()) openSession("");
  performance.mark("first-drawing");
  document.body.dataset.ready = "true";
}

start();
