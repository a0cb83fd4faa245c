// The playground page's wiring: the engine unpacked, the playground's state
// (model/playground.js), the panes, and one render that draws the page from
// the state, each pane through its own show(). A pane hands what is done to
// its controls to the playground, which changes the state and asks for the
// render; the DOM is written from the state and never read back.

import { instantiateEngine } from "../engine/engine.js";
import { ENGINE_GZIP_BASE64 } from "../engine/engine_bytes.js";
import { ENGINE_SOURCE_GZIP_BASE64 } from "../engine/engine_source.js";
import { parseFragment } from "../model/link.js";
import { WRONG_SHOWN_MS } from "../model/do_mode.js";
import { stopAsks } from "../model/lesson_answers.js";
import { Playground } from "../model/playground.js";
import { openKept, openLink, openSession, restoreLog } from "../model/session_changes.js";
import { consoleUpTo } from "../model/printout.js";
import { CourseBridge } from "./course.js";
import { watchHandout } from "./handout.js";
import { makePanes } from "./panes.js";
import { watchPrint } from "./printout.js";

// What the screen is, which the layout follows: where the screen is
// narrower than a laptop's, the drawing's narrow layout rather than the
// wide one scaled down, and in a course page's frame the compact one but
// where the frame is as narrow as a phone (paper gets the wide one); below
// one column's width the question sits above the drawing; and whether the
// system asks for reduced motion, where nothing moves by itself.
const media = {
  narrowScreen: matchMedia("screen and (max-width: 1179px)"),
  narrowFrame: matchMedia("screen and (max-width: 559px)"),
  oneColumn: matchMedia("screen and (max-width: 959px)"),
  reducedMotion: matchMedia("(prefers-reduced-motion: reduce)"),
};

function readScreen(state) {
  state.screen = {
    narrow: (state.embed ? media.narrowFrame : media.narrowScreen).matches,
    compact: state.embed && !media.narrowFrame.matches,
    oneColumn: media.oneColumn.matches,
    reducedMotion: media.reducedMotion.matches,
  };
  if (state.screen.reducedMotion) state.playing = false;
}

// What the page carries gzipped in base64: the engine's bytes, and the
// source its actions point into.
async function unpacked(base64) {
  const binary = atob(base64);
  const packed = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) packed[i] = binary.charCodeAt(i);
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function start() {
  // The page as it came, before anything is drawn into it: a course's
  // package carries it.
  const pageHtml = `<!doctype html>\n${document.documentElement.outerHTML}\n`;
  // The source is only for the Code pane: the first drawing does not wait
  // for it.
  const source = unpacked(ENGINE_SOURCE_GZIP_BASE64).then((bytes) => JSON.parse(new TextDecoder().decode(bytes)));
  const engine = await instantiateEngine(await unpacked(ENGINE_GZIP_BASE64));
  let panes = null;
  // Nothing is drawn until the page has opened its session: it draws once.
  let opened = false;
  let lessonShown = null; // the lesson open at the last render
  let exerciseShown = null; // the exercise open at the last render
  const render = (effect) => {
    if (!opened) return;
    const { state } = playground;
    const seen = playground.see();
    document.body.classList.toggle("embed", state.embed);
    document.body.classList.toggle("detail-action", state.detail === "action");
    for (const pane of panes.all) pane.show(state, seen);
    course.report();
    // On a phone a lesson just opened is read from its caption, which lies
    // below the console, the input and the timeline.
    const lesson = state.lesson?.lesson ?? null;
    if (lesson !== null && lessonShown === null && state.screen.oneColumn && !state.embed) {
      const pane = document.getElementById("lesson-pane");
      scrollTo(0, Math.floor(pane.getBoundingClientRect().top + scrollY));
    }
    lessonShown = lesson;
    // So is an exercise opened there, from the Do it pane's prompt.
    if (state.exercise !== null && state.exercise !== exerciseShown && state.screen.oneColumn && !state.embed) {
      const pane = document.getElementById("do-pane");
      scrollTo(0, Math.floor(pane.getBoundingClientRect().top + scrollY));
    }
    exerciseShown = state.exercise;
    // Where a move or Undo opened a question, the focus goes to it; after
    // an answer, back to the timeline, where → goes on; a button that has
    // just done its last leaves the focus to the other.
    if (["moved", "undo", "redo"].includes(effect) && panes.question.opened) {
      panes.question.focus({ bringIntoView: state.screen.oneColumn && !state.embed });
    }
    if (effect === "answered") {
      panes.timeline.focus();
      panes.question.reveal();
    }
    if (effect === "undo" || effect === "redo") panes.input.passFocus(effect);
    // A wrong step in Do it is drawn a moment, then taken back.
    if (effect === "wrong") {
      const wrong = state.doWrong;
      setTimeout(() => state.doWrong === wrong && playground.update((s) => (s.doWrong = null)), WRONG_SHOWN_MS);
    }
  };
  const playground = new Playground(engine, render);
  panes = makePanes(playground, pageHtml);
  const course = new CourseBridge(playground);
  const { state } = playground;
  const linked = openLink(playground, location.hash) || openKept(playground, history.state);
  if (!linked) openSession(playground, "");
  restoreLog(playground, history.state);
  course.start();
  readScreen(state);
  opened = true;
  render(null);
  for (const query of Object.values(media)) query.addEventListener("change", () => playground.update(readScreen));
  // The link followed is the event's: by the time it is handled, the
  // address bar may already have been written back to the place shown.
  window.addEventListener("hashchange", (event) =>
    playground.update((s) => {
      openLink(playground, new URL(event.newURL).hash);
      readScreen(s);
    }),
  );
  watchPrint(document.getElementById("print-console"), () =>
    consoleUpTo(state.session.result, state.session.echoes, state.at),
  );
  watchHandout(
    () => state.lesson?.lesson ?? null,
    (place) => playground.pictureAt(place),
    (stop) => stopAsks(playground, stop),
  );
  // The Input field has the focus, unless a link opened a step to look at,
  // a lesson, whose Next goes on, or an exercise, done on the drawing.
  if (state.lesson !== null) document.getElementById("stop-next").focus({ preventScroll: true });
  else if (state.exercise !== null) document.getElementById("drawing").focus({ preventScroll: true });
  else if (!linked || parseFragment(location.hash)?.step === null) panes.input.focus();
  performance.mark("first-drawing");
  document.body.dataset.ready = "true";
  source.then((text) => playground.update((s) => (s.source = text)));
}

start();
