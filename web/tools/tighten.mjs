// What only the source's layout needs, taken out of a module for the page
// file: comments; the spaces next to punctuation in code, never inside a
// string, a template's text or a regular expression, and never where two
// signs would run together (a - -b); and the line ends where the code
// before or after them can not end a statement, so that no semicolon is
// put in or taken out (after "x;" or "a &&", before ".b" or "}"). A line
// end after "i++" stays. Run by node at build time (build_page.mjs), never
// in the page.

const PUNCTUATION = new Set("=,;:{}()[]<>+-*?&|!%^~");
// After one of these, or a keyword below, a slash begins a regular
// expression; anywhere else it divides.
const BEFORE_REGEX = new Set("(,=:[!&|?{};+-*%<>~^");
const KEYWORDS_BEFORE_REGEX = /(?:^|[^\w$])(?:return|typeof|case|of|in|void|delete)$/;
// A line end goes after one of these, which leave an expression or a
// statement unfinished, or before one of those, which can only go on one.
const JOINS_AFTER = new Set(";{,([=:?&|+-*%<>!~^");
const JOINS_BEFORE = new Set(".,;)]}?:");

export function tighten(code) {
  let out = "";
  // One entry per template substitution entered: the braces open in it.
  const substitutions = [];
  let i = 0;
  const copyQuoted = (quote) => {
    let j = i + 1;
    while (j < code.length && code[j] !== quote) j += code[j] === "\\" ? 2 : 1;
    out += code.slice(i, j + 1);
    i = j + 1;
  };
  // From a backtick or a closing brace of a substitution: the template's
  // text, up to its end or the next substitution.
  const copyTemplate = () => {
    let j = i + 1;
    while (j < code.length && code[j] !== "`" && !(code[j] === "$" && code[j + 1] === "{")) {
      j += code[j] === "\\" ? 2 : 1;
    }
    if (code[j] === "`") {
      out += code.slice(i, j + 1);
      i = j + 1;
    } else {
      out += code.slice(i, j + 2);
      i = j + 2;
      substitutions.push(0);
    }
  };
  const lastSignificant = () => out.trimEnd();
  while (i < code.length) {
    const c = code[i];
    if (c === '"' || c === "'") {
      copyQuoted(c);
    } else if (c === "`") {
      copyTemplate();
    } else if (c === "{") {
      if (substitutions.length > 0) substitutions[substitutions.length - 1]++;
      out += c;
      i++;
    } else if (c === "}") {
      if (substitutions.length > 0 && substitutions[substitutions.length - 1] === 0) {
        substitutions.pop();
        copyTemplate();
      } else {
        if (substitutions.length > 0) substitutions[substitutions.length - 1]--;
        out += c;
        i++;
      }
    } else if (c === "/" && code[i + 1] === "/") {
      out = out.trimEnd();
      const end = code.indexOf("\n", i);
      i = end < 0 ? code.length : end;
    } else if (c === "/" && code[i + 1] === "*") {
      i = code.indexOf("*/", i + 2) + 2;
    } else if (c === "\n") {
      out = out.trimEnd();
      const last = out[out.length - 1];
      const next = code.slice(i + 1).match(/^[ \t]*(\S)/)?.[1];
      const counts = /\+\+$|--$/.test(out) ? false : JOINS_AFTER.has(last) || JOINS_BEFORE.has(next);
      if (out !== "" && !counts) out += c;
      i++;
    } else if (c === "/") {
      const before = lastSignificant();
      const regex = before === "" || BEFORE_REGEX.has(before[before.length - 1]) || KEYWORDS_BEFORE_REGEX.test(before);
      if (!regex) {
        out += c;
        i++;
        continue;
      }
      let j = i + 1;
      let inClass = false;
      while (j < code.length && (code[j] !== "/" || inClass)) {
        if (code[j] === "\\") j++;
        else if (code[j] === "[") inClass = true;
        else if (code[j] === "]") inClass = false;
        j++;
      }
      j++;
      while (j < code.length && /[a-z]/.test(code[j])) j++;
      out += code.slice(i, j);
      i = j;
    } else if (c === " " || c === "\t") {
      const previous = out[out.length - 1];
      const next = code[i + 1];
      const signs = (previous === "+" || previous === "-") && (next === "+" || next === "-");
      const slash = previous === "/" || next === "/";
      if ((PUNCTUATION.has(previous) || PUNCTUATION.has(next) || next === " " || next === "\n") && !signs && !slash) {
        i++;
      } else {
        out += c;
        i++;
      }
    } else {
      out += c;
      i++;
    }
  }
  return out;
}
