// The console's text as a terminal shows it, the program's output with each
// typed line echoed where the program was waiting, cut into lines without
// ever being put together: a session's output reaches 16 MiB, and a pane
// that shows thirty lines at a time needs only those. Pure: no DOM here.
//
// A place in the text is a pair (offset, echoes): `offset` bytes of output
// and `echoes` echoed lines before it. Places order as pairs do, output
// first. Echo e sits at output offset outputEnd[step] of its step, after
// that step's output and before the next one's, and ends with its line end,
// as the program's line feeds end the other lines.

const decoder = new TextDecoder();

// The first index in the sorted `values[0..count)` whose value is above `x`.
export function upperBound(values, x, count = values.length) {
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (values[middle] <= x) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Room for `count` entries, keeping the first `kept` of `array`.
function grown(array, count, kept) {
  if (count <= array.length) return array;
  const bigger = new Uint32Array(Math.max(count, array.length * 2, 1024));
  bigger.set(array.subarray(0, kept));
  return bigger;
}

export class ConsoleText {
  // `result` is the engine's run ({ output, steps }), `echoes` the typed
  // lines ([{ text, step }], in order, as echoPlaces gives them). Where
  // `earlier` is the text of a run of the same session shown before, and
  // its first `sameSteps` steps are those of this run, the lines wholly
  // before the first difference are taken from it, not found again: Enter
  // and Undo then cost what changed, not the whole session.
  constructor(result, echoes, earlier = null, sameSteps = 0) {
    const { output, steps } = result;
    this.output = output;
    this.outputEnd = steps.outputEnd;
    this.steps = steps.count;
    this.echoes = echoes;
    this.echoStep = new Int32Array(echoes.length);
    this.echoOffset = new Uint32Array(echoes.length);
    for (let e = 0; e < echoes.length; e++) {
      this.echoStep[e] = echoes[e].step;
      this.echoOffset[e] = steps.outputEnd[echoes[e].step];
    }
    // Line n starts at place (start[n], echoesBefore[n]); `width` is its
    // length in bytes, its line end left out.
    this.start = new Uint32Array(0);
    this.echoesBefore = new Uint32Array(0);
    this.width = new Uint32Array(0);
    this.count = 0;
    let offset = 0;
    let echo = 0;
    if (earlier !== null && sameSteps > 0) {
      // The earlier text is done with: its arrays are taken over, and what
      // follows the kept lines is written over.
      const kept = earlier.lineOf(...this.#firstDifference(earlier, sameSteps));
      this.start = earlier.start;
      this.echoesBefore = earlier.echoesBefore;
      this.width = earlier.width;
      this.count = kept;
      offset = earlier.start[kept];
      echo = earlier.echoesBefore[kept];
      earlier.count = 0;
    }
    this.#scan(offset, echo);
    this.widest = largest(this.width, this.count);
  }

  // The place up to which this text and `earlier` are the same: output
  // before the last shared step, and the echoes both have alike at steps
  // before it.
  #firstDifference(earlier, sameSteps) {
    let offset = this.outputEnd[sameSteps - 1];
    let echo = 0;
    const both = Math.min(this.echoes.length, earlier.echoes.length);
    while (
      echo < both &&
      this.echoes[echo].step < sameSteps - 1 &&
      this.echoes[echo].step === earlier.echoes[echo].step &&
      this.echoes[echo].text === earlier.echoes[echo].text
    ) {
      echo++;
    }
    if (echo < this.echoes.length) offset = Math.min(offset, this.echoOffset[echo]);
    if (echo < earlier.echoes.length) offset = Math.min(offset, earlier.echoOffset[echo]);
    return [offset, echo];
  }

  // Finds the lines from place (offset, echo), a line's start, to the end.
  #scan(from, firstEcho) {
    const { output, echoOffset, echoes } = this;
    let offset = from;
    let echo = firstEcho;
    let feed = output.indexOf(0x0a, offset);
    for (;;) {
      const lineEnd = feed < 0 ? output.length : feed;
      const byEcho = echo < echoes.length && echoOffset[echo] <= lineEnd;
      const end = byEcho ? echoOffset[echo] : lineEnd;
      this.#push(offset, echo, end - offset + (byEcho ? encodedLength(echoes[echo].text) : 0));
      if (byEcho) {
        offset = end;
        echo++;
      } else if (feed >= 0) {
        offset = feed + 1;
        feed = output.indexOf(0x0a, offset);
      } else {
        break;
      }
    }
  }

  #push(offset, echo, width) {
    if (this.count === this.start.length) {
      this.start = grown(this.start, this.count + 1, this.count);
      this.echoesBefore = grown(this.echoesBefore, this.count + 1, this.count);
      this.width = grown(this.width, this.count + 1, this.count);
    }
    this.start[this.count] = offset;
    this.echoesBefore[this.count] = echo;
    this.width[this.count] = width;
    this.count++;
  }

  // The number of echoes at steps up to `step`.
  echoesUpTo(step) {
    return upperBound(this.echoStep, step);
  }

  // The line that holds place (offset, echoes).
  lineOf(offset, echoes) {
    let low = 0;
    let high = this.count;
    while (low < high) {
      const middle = (low + high) >>> 1;
      const s = this.start[middle];
      if (s < offset || (s === offset && this.echoesBefore[middle] <= echoes)) low = middle + 1;
      else high = middle;
    }
    return Math.max(0, low - 1);
  }

  // Where step `i`'s output starts and ends, as places.
  stepPlaces(i) {
    const echoes = this.echoesUpTo(i - 1);
    return {
      start: [i === 0 ? 0 : this.outputEnd[i - 1], echoes],
      end: [this.outputEnd[i], echoes],
    };
  }

  // The lines that show step `i`'s output, [first, last]; one line where
  // it printed nothing, the one where it would have.
  stepLines(i) {
    const { start, end } = this.stepPlaces(i);
    const first = this.lineOf(...start);
    return [first, end[0] > start[0] ? this.lineOf(end[0] - 1, end[1]) : first];
  }

  // The end of what is shown after step `cut` (null: of everything).
  endAfter(cut) {
    if (cut === null || cut >= this.steps) return [this.output.length, this.echoes.length];
    return [this.outputEnd[cut], this.echoesUpTo(cut)];
  }

  // The number of lines shown after step `cut`.
  linesAfter(cut) {
    return cut === null ? this.count : this.lineOf(...this.endAfter(cut)) + 1;
  }

  // Line n as pieces, in order: { text, step, echo }. Output is cut at
  // step boundaries (`step` -1 for what was printed after the last one);
  // the echo that ends a line has `echo` true. Nothing beyond step `cut` is
  // given. `mark`, a step that printed nothing, gets an empty piece where it
  // would have printed.
  pieces(n, cut = null, mark = null) {
    const [endOffset, endEchoes] = this.endAfter(cut);
    const from = this.start[n];
    const echo = this.echoesBefore[n];
    const next = n + 1 < this.count ? [this.start[n + 1], this.echoesBefore[n + 1]] : null;
    const byEcho = next !== null && next[1] > echo;
    let to = next === null ? this.output.length : byEcho ? next[0] : next[0] - 1;
    if (echo === endEchoes) to = Math.min(to, endOffset);
    const pieces = [];
    let empty = null;
    if (mark !== null && mark < this.steps) {
      const { start, end } = this.stepPlaces(mark);
      if (start[0] === end[0] && start[1] === echo && start[0] >= from && start[0] <= to) empty = start[0];
    }
    let at = from;
    let step = upperBound(this.outputEnd, at, this.steps);
    for (;;) {
      if (empty !== null && at === empty) {
        pieces.push({ text: "", step: mark, echo: false });
        empty = null;
      }
      if (at >= to) break;
      const stop = step < this.steps ? Math.min(to, this.outputEnd[step]) : to;
      pieces.push({
        text: decoder.decode(this.output.subarray(at, stop)),
        step: step < this.steps ? step : -1,
        echo: false,
      });
      at = stop;
      step = upperBound(this.outputEnd, at, this.steps);
    }
    if (byEcho && echo < endEchoes)
      pieces.push({ text: this.echoes[echo].text, step: this.echoStep[echo], echo: true });
    return pieces;
  }

  // Line n's text, its line end left out.
  line(n, cut = null) {
    return this.pieces(n, cut)
      .map((p) => p.text)
      .join("");
  }

  // Lines first to last (inclusive) as one text, a line feed after each but
  // the last: what a copy of them gives.
  lines(first, last, cut = null) {
    const texts = [];
    for (let n = first; n <= last; n++) texts.push(this.line(n, cut));
    return texts.join("\n");
  }

  // The whole text shown after step `cut`, echoes and all: the output
  // decoded in runs between echoes, never line by line.
  text(cut = null) {
    const [endOffset, endEchoes] = this.endAfter(cut);
    const parts = [];
    let at = 0;
    for (let e = 0; e < endEchoes; e++) {
      parts.push(decoder.decode(this.output.subarray(at, this.echoOffset[e])), this.echoes[e].text, "\n");
      at = this.echoOffset[e];
    }
    parts.push(decoder.decode(this.output.subarray(at, endOffset)));
    return parts.join("");
  }
}

function largest(values, count) {
  let most = 0;
  for (let n = 0; n < count; n++) if (values[n] > most) most = values[n];
  return most;
}

function encodedLength(text) {
  let bytes = 0;
  for (const c of text) {
    const code = c.codePointAt(0);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return bytes;
}
