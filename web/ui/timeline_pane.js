// The timeline pane: the slider, ← and →, the step's label, Play and its
// speed, Step by and the Mode, and the keys that move along the timeline.
// Every control is drawn from the page's state; a change goes to the
// wiring, which changes the state. Play's timer follows `state.playing`.

import { commandStep } from "../model/timeline.js";

const $ = (id) => document.getElementById(id);

export class TimelinePane {
  // `on`: moveBy(direction), moveToStep(step), play(), tick(), setSpeed(ms),
  // setDetail(detail), setMode(mode).
  constructor(on) {
    this.on = on;
    this.slider = $("timeline");
    this.back = $("step-back");
    this.forward = $("step-forward");
    this.label = $("step-label");
    this.play = $("play");
    this.speed = $("speed");
    this.detail = $("detail");
    this.mode = $("mode");
    this.drawing = $("drawing");
    this.timer = null;
    this.interval = null; // the timer's period, null while it is off
    this.state = null;
    this.slider.addEventListener("input", () => on.moveToStep(Number(this.slider.value)));
    this.back.addEventListener("click", () => on.moveBy(-1));
    this.forward.addEventListener("click", () => on.moveBy(+1));
    this.play.addEventListener("click", () => on.play());
    this.speed.addEventListener("change", () => on.setSpeed(Number(this.speed.value)));
    this.detail.addEventListener("change", () => on.setDetail(this.detail.value));
    this.mode.addEventListener("change", () => on.setMode(this.mode.value));
    document.addEventListener("keydown", (event) => this.#key(event));
  }

  show(state, seen) {
    this.state = state;
    const { at, session } = state;
    const last = session.view.count - 1;
    this.slider.max = String(last);
    this.slider.value = String(at);
    this.slider.setAttribute("aria-valuetext", seen.shown.label);
    this.label.textContent = seen.shown.label;
    this.back.disabled = at === 0 && state.act === null;
    this.forward.disabled = at === last;
    this.play.textContent = state.playing ? "Pause" : "Play";
    this.play.setAttribute("aria-pressed", String(state.playing));
    this.play.disabled = state.screen.reducedMotion;
    this.play.title = state.screen.reducedMotion
      ? "Off: your system asks for reduced motion. Step with → instead."
      : "";
    this.speed.value = String(state.speed);
    this.detail.value = state.detail;
    // Do it steps by action: the learner does each.
    this.detail.disabled = state.mode === "do";
    this.mode.value = state.mode;
    this.#follow(state.playing ? state.speed : null);
  }

  // Focus on the slider, where → goes on after an answer.
  focus() {
    this.slider.focus({ preventScroll: true });
  }

  // Starts, stops or changes Play's timer to tick every `interval` ms.
  #follow(interval) {
    if (interval === this.interval) return;
    clearInterval(this.timer);
    this.interval = interval;
    this.timer = interval === null ? null : setInterval(() => this.on.tick(), interval);
  }

  // ←, →, PageUp, PageDown, Home and End move along the timeline where the
  // focus is on the slider, the drawing or the page itself, never in a
  // text field, a button row or a menu.
  #key(event) {
    const target = event.target;
    const here =
      target === this.slider ||
      target === this.drawing ||
      target === document.body ||
      target === document.documentElement;
    if (!here || event.altKey || event.ctrlKey || event.metaKey || this.state === null) return;
    const { at, session } = this.state;
    const moves = {
      ArrowLeft: () => this.on.moveBy(-1),
      ArrowRight: () => this.on.moveBy(+1),
      PageUp: () => this.on.moveToStep(commandStep(session.view.entries, at, -1)),
      PageDown: () => this.on.moveToStep(commandStep(session.view.entries, at, +1)),
      Home: () => this.on.moveToStep(0),
      End: () => this.on.moveToStep(session.view.count - 1),
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    moves[event.key]();
  }
}
