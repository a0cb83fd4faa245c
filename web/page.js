// The playground page's wiring: the session's input, the engine's run of it,
// and the step shown. The step index and the input live here; the DOM is
// written from them and never read back.

import { ConsolePane } from "./console_pane.js";
import { drawPool, drawTable, el } from "./draw.js";
import { instantiateEngine, stepAt } from "./engine.js";
import { ENGINE_BASE64 } from "./engine_bytes.js";
import { formatFragment, parseFragment, FRAGMENT_LIMIT } from "./link.js";
import { layout, usedSoFar } from "./picture.js";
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
  drawing: $("drawing"),
  table: $("table-host"),
  message: $("message"),
  status: $("status"),
  linkBox: $("link-box"),
  linkText: $("link-text"),
  openFile: $("open-file"),
};

const pane = new ConsolePane(ui.log);
let engine;
// The session: its input as typed or opened, the engine's run of it, and
// what the timeline and the pane derive from the run.
let input = "";
let run = null;
let entries = [];
let echoes = [];
let used = null;
let at = 0;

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

function refusal(result) {
  const limits = {
    input: `${result.limit.toLocaleString("en")} bytes of input`,
    output: `${result.limit.toLocaleString("en")} bytes of output`,
    steps: `${result.limit.toLocaleString("en")} steps`,
  };
  return `This session is longer than the engine takes: it has more than ${limits[result.refused]}.`;
}

// Runs the engine on `text` and makes it the session. Where the engine
// refuses it, the session stays as it was and the result is the sentence
// that says why; otherwise null.
function runSession(text) {
  const bytes = encoder.encode(text);
  const result = engine.run(bytes);
  if (result.refused) return refusal(result);
  const before = run;
  const grows = before !== null && before.ended !== "quit" && text.startsWith(input) && input.length > 0;
  const oldEchoes = echoes.length;
  const waitedAt = before?.steps.count - 1;
  input = text;
  run = result;
  entries = describeSteps(bytes, result);
  echoes = echoPlaces(bytes, result);
  used = usedSoFar(result.steps);
  if (grows) {
    pane.extend(result, echoes.slice(oldEchoes), waitedAt);
  } else {
    pane.show(result, echoes);
  }
  say("", { alert: true });
  say("");
  ui.linkBox.hidden = true;
  showSessionState();
  return null;
}

function showSessionState() {
  const over = run.ended === "quit";
  ui.line.disabled = over;
  for (const button of document.querySelectorAll("[data-send]")) button.disabled = over;
  ui.waiting.textContent = over
    ? "The session is over (q). Choose New session to start again."
    : run.waitingFor === "integer"
      ? "The program waits for an integer."
      : "The program waits for a command word.";
  ui.slider.max = String(run.steps.count - 1);
}

// Shows step `i` (clamped): the drawing, the table, the slider and the mark
// in the pane.
function go(i) {
  at = Math.max(0, Math.min(i, run.steps.count - 1));
  const picture = layout(stepAt(run.steps, at), used[at]);
  ui.drawing.replaceChildren(drawPool(picture));
  ui.table.replaceChildren(drawTable(picture));
  const last = run.steps.count - 1;
  const text = `Step ${at} of ${last}: ${entries[at].label}`;
  ui.slider.value = String(at);
  ui.slider.setAttribute("aria-valuetext", text);
  ui.stepLabel.textContent = text;
  ui.back.disabled = at === 0;
  ui.forward.disabled = at === last;
  pane.mark(at);
}

// Sends one line as Enter does at a terminal; false where it was refused,
// so that what was typed is kept.
function send(line) {
  if (run.ended === "quit") return false;
  const refused = runSession(`${input}${line}\n`);
  if (refused) {
    say(`${refused} The line was not sent.`, { alert: true });
    return false;
  }
  go(run.steps.count - 1);
  return true;
}

function dropLastLine(text) {
  const body = text.endsWith("\n") ? text.slice(0, -1) : text;
  return body.slice(0, body.lastIndexOf("\n") + 1);
}

function save(name, data) {
  const url = URL.createObjectURL(new Blob([data], { type: "text/plain" }));
  const a = el("a", { href: url, download: name, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Makes `text` the session, at step `step` or at its end; the sentence
// that says why not, or null.
function openSession(text, step = null) {
  const refused = runSession(text);
  if (!refused) go(step ?? run.steps.count - 1);
  return refused;
}

// Opens the session in the page's fragment, if it has one. A fragment that
// can not be read opens an empty session, saying why.
function openFragment() {
  const parsed = parseFragment(location.hash);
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
  const last = run.steps.count - 1;
  const moves = {
    ArrowLeft: () => at - 1,
    ArrowRight: () => at + 1,
    PageUp: () => commandStep(entries, at, -1),
    PageDown: () => commandStep(entries, at, +1),
    Home: () => 0,
    End: () => last,
  };
  if (!(event.key in moves)) return;
  event.preventDefault();
  go(moves[event.key]());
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
    if (input !== "") openSession(dropLastLine(input));
  });
  $("new-session").addEventListener("click", () => {
    openSession("");
    ui.line.focus();
  });
  $("save-output").addEventListener("click", () => save("pooled-list-output.txt", run.output));
  $("save-input").addEventListener("click", () => save("pooled-list-input.txt", input));
  $("open-input").addEventListener("click", () => ui.openFile.click());
  ui.openFile.addEventListener("change", async () => {
    const file = ui.openFile.files[0];
    ui.openFile.value = "";
    const refused = file ? openSession(await file.text()) : null;
    if (refused) say(`${refused} The file was not opened.`, { alert: true });
  });
  $("copy-link").addEventListener("click", copyLink);
  ui.slider.addEventListener("input", () => go(Number(ui.slider.value)));
  ui.back.addEventListener("click", () => go(at - 1));
  ui.forward.addEventListener("click", () => go(at + 1));
  document.addEventListener("keydown", onKey);
  window.addEventListener("hashchange", openFragment);
}

async function start() {
  engine = await instantiateEngine(bytesOfBase64(ENGINE_BASE64));
  wire();
  if (!openFragment()) openSession("");
  document.body.dataset.ready = "true";
}

start();
