// The input pane: the Input line as at a terminal, with ↑ and ↓ bringing
// back the lines typed before; the Numbers field and the command buttons;
// and the session's buttons: Undo, Redo, New session, save and open.

import { commandLine, commandsAt, numbersLine, readNumbers, waitingText } from "../model/input.js";
import { save } from "./files.js";

const $ = (id) => document.getElementById(id);

export class InputPane {
  // `on`: send(line) (false where the line was refused and stays typed),
  // numbersMessage(text), undo(), redo(), newSession(), openText(text).
  constructor(on) {
    this.on = on;
    this.line = $("line");
    this.waiting = $("waiting");
    this.numbers = $("numbers");
    this.numbersMessage = $("numbers-message");
    this.commands = [...document.querySelectorAll("[data-send]")];
    this.commandsNote = $("commands-note");
    this.firstSteps = $("first-steps");
    this.undo = $("undo");
    this.redo = $("redo");
    this.openFile = $("open-file");
    this.state = null;
    this.recalled = null; // which line ↑ and ↓ have brought back, null for none
    $("line-form").addEventListener("submit", (event) => {
      event.preventDefault();
      if (this.#send(this.line.value)) this.line.value = "";
    });
    this.line.addEventListener("keydown", (event) => this.#recall(event));
    for (const button of this.commands) button.addEventListener("click", () => this.#command(button.dataset.send));
    // Enter in Numbers inserts them, or, where the program waits for an
    // integer already, sends them as they are.
    this.numbers.addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      this.#command(this.state.session.view.waitingFor === "integer" ? "" : "i");
    });
    this.numbers.addEventListener("input", () => this.state?.numbersMessage && on.numbersMessage(""));
    this.undo.addEventListener("click", () => on.undo());
    this.redo.addEventListener("click", () => on.redo());
    $("new-session").addEventListener("click", () => {
      on.newSession();
      this.line.focus();
    });
    $("save-output").addEventListener("click", () => save("pooled-list-output.txt", this.state.session.result.output));
    $("save-input").addEventListener("click", () => save("pooled-list-input.txt", this.state.session.input));
    $("open-input").addEventListener("click", () => this.openFile.click());
    this.openFile.addEventListener("change", async () => {
      const file = this.openFile.files[0];
      this.openFile.value = "";
      if (file) on.openText(await file.text());
    });
  }

  show(state, seen) {
    this.state = state;
    const { session } = state;
    this.line.disabled = session.result.ended === "quit";
    const commands = commandsAt(session);
    for (const button of this.commands) button.disabled = !commands.on;
    this.commandsNote.textContent = commands.reason;
    this.commandsNote.hidden = commands.reason === "";
    this.waiting.textContent = waitingText(session, state.at);
    this.firstSteps.hidden = session.input !== "";
    this.undo.disabled = !seen.canUndo;
    this.redo.disabled = state.history.redo.length === 0;
    this.numbersMessage.textContent = state.numbersMessage;
    if (state.numbersMessage === "") this.numbers.removeAttribute("aria-invalid");
    else this.numbers.setAttribute("aria-invalid", "true");
  }

  // The focus on the line, where a newcomer starts.
  focus() {
    this.line.focus({ preventScroll: true });
  }

  // A button that has just done its last leaves the focus to the other.
  passFocus(pressed) {
    const [done, other] = pressed === "undo" ? [this.undo, this.redo] : [this.redo, this.undo];
    if (done.disabled && !other.disabled) other.focus();
  }

  #send(line) {
    const sent = this.on.send(line);
    if (sent) this.recalled = null;
    return sent;
  }

  #command(command) {
    if (!commandsAt(this.state.session).on && command !== "") return;
    if (command !== "i" && command !== "d" && command !== "") {
      this.#send(command);
      return;
    }
    const read = readNumbers(this.numbers.value, { negative: command === "" });
    const made = read.message ? read : command === "" ? numbersLine(read.words) : commandLine(command, read.words);
    if (made.message) {
      this.on.numbersMessage(made.message);
      this.numbers.focus();
      return;
    }
    if (this.state.numbersMessage !== "") this.on.numbersMessage("");
    this.#send(made.line);
  }

  #recall(event) {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    const { sent } = this.state;
    if (sent.length === 0) return;
    event.preventDefault();
    const from = this.recalled ?? sent.length;
    const to = Math.max(0, Math.min(sent.length, from + (event.key === "ArrowUp" ? -1 : 1)));
    this.recalled = to;
    this.line.value = to === sent.length ? "" : sent[to];
  }
}
