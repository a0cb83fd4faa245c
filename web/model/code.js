// Where an action stands in the program's source: the function it happened
// in, and for each call that led there, the line of the caller that made it.
// Pure functions of an action (actionAt) and of the embedded source
// ({ file: { lines, functions: [{ name, first, last, watched }] } }, as
// engine_source.js holds it).

// The function of `file` named `name`, or undefined.
export function functionNamed(source, file, name) {
  return source[file]?.functions.find((f) => f.name === name);
}

// The function of `file` whose lines hold `line`, or undefined.
export function functionAt(source, file, line) {
  return source[file]?.functions.find((f) => f.first <= line && line <= f.last);
}

const isComment = (text) => /^\s*\/\//.test(text);
const callsIn = (text, names) => names.filter((name) => new RegExp(`\\b${name}\\(`).test(text));

// The line of `caller` (a function of the source) that makes its
// `ordinal`th call of a watched function, counting as the engine does: in
// the order the lines come, which is the order they run in every caller of
// these files. Undefined where there is none.
export function callLine(source, file, caller, ordinal) {
  const watched = Object.values(source).flatMap((f) => f.functions.filter((g) => g.watched).map((g) => g.name));
  const { lines } = source[file];
  let seen = 0;
  for (let line = caller.first + 1; line <= caller.last; line++) {
    const text = lines[line - 1];
    if (isComment(text)) continue;
    for (let n = callsIn(text, watched).length; n > 0; n--, seen++) {
      if (seen === ordinal) return line;
    }
  }
  return undefined;
}

// What a code pane shows for an action, outermost first: for each function
// on the way, { file, name, first, last, line }, `line` being the one
// running in it: the call into the next function, or, in the last, the
// action's own line. Functions the source lacks are left out.
export function codeOf(source, action) {
  const frames = [];
  action.calls.forEach((call, i) => {
    const f = functionNamed(source, call.file, call.function);
    if (!f) return;
    const inner = action.calls[i + 1];
    const line = inner ? callLine(source, call.file, f, inner.ordinal) : action.line;
    frames.push({ file: call.file, name: f.name, first: f.first, last: f.last, line });
  });
  return frames;
}

// The line that did `action`, in the function it ran in: { name, file,
// line, text }, `text` the line without its indentation; null where the
// source lacks the function.
export function actionLine(source, action) {
  const inner = codeOf(source, action).at(-1);
  if (inner === undefined) return null;
  const text = source[inner.file].lines[inner.line - 1] ?? "";
  return { name: inner.name, file: inner.file, line: inner.line, text: text.trim() };
}
