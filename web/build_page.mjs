// Puts the playground into one file: the page's HTML with its styles, its
// ES modules and the engine's bytes inside it, and a Content-Security-Policy
// that lets nothing else run or load.
//
// Each module becomes a function whose result is its exports, in an order
// where every module comes after those it imports; an import becomes a
// destructuring of that result. The modules keep to plain `import { ... }
// from "./x.js"` and `export function|const|class` for this.
//
// Two modules are made here rather than read: engine_bytes.js, the engine's
// bytes, gzipped (the page unpacks them with DecompressionStream), and
// engine_source.js, the text of the source files that the
// engine's actions point into (engine_source.mjs), read from SOURCE_ROOT,
// as JSON, gzipped too.
// Usage: node build_page.mjs ENGINE.wasm OUTPUT.html SOURCE_ROOT FILE...

import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { engineSource } from "./engine_source.mjs";
import { tighten } from "./tighten.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [enginePath, outputPath, sourceRoot, ...sourceFiles] = process.argv.slice(2);
if (!enginePath || !outputPath || !sourceRoot || sourceFiles.length === 0) {
  console.error("usage: node build_page.mjs ENGINE.wasm OUTPUT.html SOURCE_ROOT FILE...");
  process.exit(2);
}

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*"\.\/([\w.]+)";\s*$/gm;
const EXPORT = /^export\s+(?:async\s+)?(?:function\*?|const|let|class)\s+(\w+)/gm;

const sources = new Map([
  [
    "engine_bytes.js",
    `export const ENGINE_GZIP_BASE64 = "${gzipSync(readFileSync(enginePath), { level: 9 }).toString("base64")}";\n`,
  ],
  [
    "engine_source.js",
    `export const ENGINE_SOURCE_GZIP_BASE64 = "${gzipSync(JSON.stringify(engineSource(sourceRoot, sourceFiles)), { level: 9 }).toString("base64")}";\n`,
  ],
]);
const read = (name) => {
  if (!sources.has(name)) sources.set(name, readFileSync(join(here, name), "utf8"));
  return sources.get(name);
};

// Depth first from the page's own module, so dependencies come first.
const order = [];
const visit = (name, path = []) => {
  if (order.includes(name)) return;
  if (path.includes(name)) throw new Error(`import cycle: ${[...path, name].join(" → ")}`);
  for (const [, , dependency] of read(name).matchAll(IMPORT)) visit(dependency, [...path, name]);
  order.push(name);
};
visit("page.js");

// The page carries its code without the comments on lines of their own and
// without indentation, which the browser does not need and which would be
// most of the file: the source tree is where the code is read. No module
// has a string or template that goes on over a line end, so no line is
// inside one.
const lean = (code) =>
  code
    .split("\n")
    .filter((line) => !/^\s*(\/\/.*)?$/.test(line))
    .map((line) => line.trimStart())
    .join("\n");
const leanStyle = (css) =>
  css
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .split("\n")
    .map((line) => line.trim().replace(/: /g, ":").replace(/ \{$/, "{"))
    .filter((line) => line !== "")
    .join("");

const variable = (name) => `module_${name.replace(/\W/g, "_")}`;
const bundle = order
  .map((name) => {
    const code = tighten(lean(read(name)));
    const exports = [...code.matchAll(EXPORT)].map((m) => m[1]);
    const body = code
      .replace(IMPORT, (_, names, dependency) => `const {${names}} = ${variable(dependency)};`)
      .replace(/^export\s+/gm, "");
    if (/^\s*(import|export)\b/m.test(body)) throw new Error(`${name}: an import or export this bundler can not read`);
    return `const ${variable(name)} = (() => {\n${body}\nreturn { ${exports.join(", ")} };\n})();\n`;
  })
  .join("\n");

const style = leanStyle(readFileSync(join(here, "playground.css"), "utf8"));
const hash = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
// The script and the style exactly as they stand between their tags.
const script = `\n${bundle}\n`;
const css = `\n${style}\n`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(css)}`,
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

const template = readFileSync(join(here, "playground.html"), "utf8");
const page = template
  .replace(/<style>\s*@STYLE@\s*<\/style>/, () => `<style>${css}</style>`)
  .replace(/<script type="module">\s*@SCRIPT@\s*<\/script>/, () => `<script type="module">${script}</script>`)
  .replace("@CSP@", () => policy);
if (page.includes("@STYLE@") || page.includes("@SCRIPT@") || page.includes("@CSP@")) {
  throw new Error("the template's places for the style, the script and the policy were not all filled");
}
writeFileSync(outputPath, page);
