// The console on paper: what the pane showed up to the step being printed,
// the program's output with each typed line where it was typed, cut to the
// last lines that fit beside the drawing on one page. The pane itself shows
// only the lines in view, so paper gets a text of its own. Pure: no DOM here.

const decoder = new TextDecoder();

// Lines of the console that fit on the printed page under the drawing.
export const PRINTED_LINES = 30;

// The console's text up to and with step `at` of `result` (the engine's
// run: its output bytes and steps.outputEnd), with the typed lines of
// `echoes` ({ text, step }, as timeline.js places them) after the output
// of the step that waited for them.
export function consoleUpTo(result, echoes, at) {
  const { steps, output } = result;
  if (steps.count === 0) return decoder.decode(output);
  const last = Math.max(0, Math.min(at, steps.count - 1));
  const parts = [];
  let from = 0;
  for (const echo of echoes) {
    if (echo.step > last) break;
    const to = steps.outputEnd[echo.step];
    parts.push(decoder.decode(output.subarray(from, to)), `${echo.text}\n`);
    from = to;
  }
  parts.push(decoder.decode(output.subarray(from, steps.outputEnd[last])));
  return parts.join("");
}

// The last `count` lines of `text`, the first of them saying how many came
// before where some did.
export function lastLines(text, count) {
  const lines = text.split("\n");
  if (lines.length <= count) return text;
  const kept = lines.slice(lines.length - (count - 1));
  const left = lines.length - kept.length;
  return [`… ${left} earlier line${left === 1 ? "" : "s"} not printed`, ...kept].join("\n");
}
