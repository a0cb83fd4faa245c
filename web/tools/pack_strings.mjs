// The page's long texts, packed: most of what the minified script still
// spends is its sentences, which compress four to one. Each string and each
// piece of a template's text that is long enough goes into one table, which
// the page carries gzipped and unpacks before its code runs; the code reads
// each from the table instead. Found through acorn's parse of the script, so
// that only an expression is replaced: a key, a directive or a tagged
// template keeps its text. Run by node at build time (build_page.mjs).

// Texts shorter than this cost more as a reference than they save.
const SHORTEST = 10;

// The script `code` with its long texts taken out, and the table of them:
// { code, table }. `acorn` is the parser's module; `name` the table's name
// in the script. The texts replaced are the values the script had, so that
// `code` with `name` bound to `table` does what the script did.
export function packStrings(code, acorn, name) {
  const program = acorn.parse(code, { ecmaVersion: "latest", sourceType: "module" });
  const table = [];
  const index = new Map();
  const refer = (text) => {
    if (!index.has(text)) {
      index.set(text, table.length);
      table.push(text);
    }
    return `${name}[${index.get(text)}]`;
  };
  const edits = [];
  walk(program, null, (node, parent) => {
    if (node.type === "Literal" && typeof node.value === "string" && node.value.length >= SHORTEST) {
      const keyed =
        /^(Property|MethodDefinition|PropertyDefinition)$/.test(parent?.type ?? "") &&
        parent.key === node &&
        !parent.computed;
      const sourced = /^(Import|Export)/.test(parent?.type ?? "");
      const directive = parent?.type === "ExpressionStatement" && parent.directive !== undefined;
      if (!keyed && !sourced && !directive) edits.push([node.start, node.end, refer(node.value)]);
    }
    if (node.type === "TemplateLiteral" && parent?.type !== "TaggedTemplateExpression") {
      // A piece of text between two substitutions becomes one of its own.
      for (const quasi of node.quasis) {
        const text = quasi.value.cooked;
        if (text !== null && text.length >= SHORTEST) edits.push([quasi.start, quasi.end, `\${${refer(text)}}`]);
      }
    }
  });
  edits.sort((a, b) => b[0] - a[0]);
  let packed = code;
  for (const [start, end, text] of edits) {
    // A word before a string may touch it, as in `case"x"`: a reference
    // needs a space there.
    const space = /[\w$]/.test(code[start - 1] ?? "") && !text.startsWith("$") ? " " : "";
    packed = packed.slice(0, start) + space + text + packed.slice(end);
  }
  return { code: packed, table };
}

// Calls `visit(node, parent)` for each node of the tree, parents first.
function walk(node, parent, visit) {
  visit(node, parent);
  for (const value of Object.values(node)) {
    for (const child of Array.isArray(value) ? value : [value]) {
      if (child !== null && typeof child === "object" && typeof child.type === "string") walk(child, node, visit);
    }
  }
}
