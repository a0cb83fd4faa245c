// The module engine_source.js, which the page's build puts together from the
// very source files compiled into the engine that its actions point into:
// their text, line by line, and where each function of them begins and ends,
// so that the page can show the function an action happened in. Run by node
// at build time (build_page.mjs), never in the page.

import { readFileSync } from "node:fs";
import { join } from "node:path";

// A function's definition starts on a line of its own at the left margin,
// with its name just before the first parenthesis, and ends at the first
// closing brace at the left margin: clang-format lays every definition of
// these files out that way.
const DEFINITION = /^[A-Za-z][\w:<>&*, ]*?\b(\w+)\(/;

// The functions of one file's lines: [{ name, first, last, watched }], lines
// counted from 1; `watched` when the body opens with POOL_FRAME, so that
// the engine knows the calls that lead into it.
export function functionsOf(lines) {
  const functions = [];
  for (let i = 0; i < lines.length; i++) {
    const start = DEFINITION.exec(lines[i]);
    if (!start || lines[i].trimEnd().endsWith(";")) continue;
    let open = i;
    while (open < lines.length && !lines[open].trimEnd().endsWith("{")) open++;
    let close = open + 1;
    while (close < lines.length && lines[close] !== "}") close++;
    if (close >= lines.length) break;
    functions.push({
      name: start[1],
      first: i + 1,
      last: close + 1,
      watched: /^\s*POOL_FRAME\(/.test(lines[open + 1] ?? ""),
    });
    i = close;
  }
  return functions;
}

// { file: { lines, functions } } for the given files, paths from the source
// tree's root as the engine names them.
export function engineSource(root, files) {
  const source = {};
  for (const file of files) {
    const lines = readFileSync(join(root, file), "utf8").split("\n");
    if (lines[lines.length - 1] === "") lines.pop();
    source[file] = { lines, functions: functionsOf(lines) };
  }
  return source;
}
