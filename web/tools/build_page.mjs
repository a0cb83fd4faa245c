// Puts the playground into one file: the page's HTML with its styles, its
// ES modules and the engine's bytes inside it, and a Content-Security-Policy
// that lets nothing else run or load.
//
// Each module becomes a function whose result is its exports, in an order
// where every module comes after those it imports; an import becomes a
// destructuring of that result. The modules keep to plain `import { ... }
// from "./x.js"` (or "../folder/x.js") and `export function|const|class`
// for this. A module is known by its path under web/.
//
// Two modules are made here rather than read: engine/engine_bytes.js, the engine's
// bytes, gzipped (the page unpacks them with DecompressionStream), and
// engine/engine_source.js, the text of the source files that the
// engine's actions point into (engine_source.mjs), read from SOURCE_ROOT,
// as JSON, gzipped too.
//
// With --minify NODE_MODULES, esbuild, pinned in web/package-lock.json and
// installed there, bundles the modules into one scope and minifies them:
// names shortened, across modules too, the code compressed. Without it the
// page is only tightened (tighten.mjs), works the same and is about a
// fifth larger.
// Usage: node build_page.mjs ENGINE.wasm OUTPUT.html SOURCE_ROOT [--minify NODE_MODULES] FILE...

import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import { gzipSync } from "node:zlib";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join, posix, relative } from "node:path";
import { fileURLToPath } from "node:url";

import { engineSource } from "./engine_source.mjs";
import { packStrings } from "./pack_strings.mjs";
import { tighten } from "./tighten.mjs";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const [enginePath, outputPath, sourceRoot, ...rest] = process.argv.slice(2);
const minifyWith = rest[0] === "--minify" ? rest[1] : null;
const sourceFiles = minifyWith === null ? rest : rest.slice(2);
if (!enginePath || !outputPath || !sourceRoot || sourceFiles.length === 0) {
  console.error("usage: node build_page.mjs ENGINE.wasm OUTPUT.html SOURCE_ROOT [--minify NODE_MODULES] FILE...");
  process.exit(2);
}

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*"(\.\.?\/[\w./]+)";\s*$/gm;
const EXPORT = /^export\s+(?:async\s+)?(?:function\*?|const|let|class)\s+(\w+)/gm;

// The modules made here, by their paths under web/.
const made = new Map([
  [
    "engine/engine_bytes.js",
    `export const ENGINE_GZIP_BASE64 = "${gzipSync(readFileSync(enginePath), { level: 9 }).toString("base64")}";\n`,
  ],
  [
    "engine/engine_source.js",
    `export const ENGINE_SOURCE_GZIP_BASE64 = "${gzipSync(JSON.stringify(engineSource(sourceRoot, sourceFiles)), { level: 9 }).toString("base64")}";\n`,
  ],
]);
const sources = new Map(made);
const read = (name) => {
  if (!sources.has(name)) sources.set(name, readFileSync(join(web, name), "utf8"));
  return sources.get(name);
};
// The path under web/ of what module `from` imports as `specifier`.
const resolve = (from, specifier) => posix.normalize(posix.join(posix.dirname(from), specifier));

// Depth first from the page's own module, so dependencies come first.
const order = [];
const visit = (name, path = []) => {
  if (order.includes(name)) return;
  if (path.includes(name)) throw new Error(`import cycle: ${[...path, name].join(" → ")}`);
  for (const [, , specifier] of read(name).matchAll(IMPORT)) visit(resolve(name, specifier), [...path, name]);
  order.push(name);
};
visit("ui/page.js");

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

// A module's exports are known by its place in the order: short names,
// which the page carries at every import.
const variable = (name) => `module${order.indexOf(name)}`;
const bundle = order
  .map((name) => {
    // Imports and exports are found line by line, before the tightening
    // joins the lines.
    const code = lean(read(name));
    const exports = [...code.matchAll(EXPORT)].map((m) => m[1]);
    const body = code
      .replace(IMPORT, (_, names, specifier) => `const {${names}} = ${variable(resolve(name, specifier))};`)
      .replace(/^export\s+/gm, "");
    if (/^\s*(import|export)\b/m.test(body)) throw new Error(`${name}: an import or export this bundler can not read`);
    return tighten(`const ${variable(name)} = (() => {\n${body}\nreturn { ${exports.join(", ")} };\n})();\n`);
  })
  .join("\n");

// The page's modules bundled and minified by esbuild from `minifyWith`,
// the two made here given to it as they are made.
async function minified() {
  const esbuild = createRequire(join(minifyWith, "esbuild.cjs"))("esbuild");
  const madeHere = {
    name: "made here",
    setup(build) {
      build.onResolve({ filter: /engine_(bytes|source)\.js$/ }, (args) => ({
        path: posix.normalize(posix.join(posix.dirname(relative(web, args.importer)), args.path)),
        namespace: "made",
      }));
      build.onLoad({ filter: /.*/, namespace: "made" }, (args) => ({ contents: made.get(args.path), loader: "js" }));
    },
  };
  const result = await esbuild.build({
    entryPoints: [join(web, "ui/page.js")],
    bundle: true,
    minify: true,
    format: "esm",
    target: "es2022",
    write: false,
    legalComments: "none",
    plugins: [madeHere],
  });
  // The long texts and the styles, packed, unpacked before the code runs:
  // a module script may wait at its top. The styles are the page's by a
  // sheet its script makes, which the policy leaves to the script; the
  // style element holds only what keeps the page unseen until then.
  const acorn = createRequire(join(minifyWith, "acorn.cjs"))("acorn");
  const code = result.outputFiles[0].text.trimEnd();
  const unused = (name) => (new RegExp(`\\b${name}\\b`).test(code) ? unused(`_${name}`) : name);
  // The table is named hundreds of times: a name of two characters that
  // the minified code (nor any of its texts) has nowhere.
  const words = new Set(code.match(/[A-Za-z_$][\w$]*/g));
  const texts = ["T$", "$T", "T_", "_T", "Q$", "$Q"].find((name) => !words.has(name)) ?? unused("texts");
  const [styles, sheet, bytes, digits] = [unused("styles"), unused("sheet"), unused("bytes"), unused("digits")];
  const packed = packStrings(code, acorn, texts);
  const table = gzipSync(JSON.stringify([`${style}body{visibility:visible}`, ...packed.table]), { level: 9 });
  // In base 85 (see base85()), decoded by the loop before it is unpacked.
  const unpack =
    `const ${bytes}=new Uint8Array(${table.length + 3}),${digits}="${base85(table)}";` +
    `for(let i=0,k=0;i<${digits}.length;i+=5,k+=4){let v=0;for(let j=0;j<5;j++){const c=${digits}.charCodeAt(i+j);` +
    `v=v*85+c-35-(c>92)}${bytes}.set([v>>>24,v>>>16&255,v>>>8&255,v&255],k)}` +
    `const[${styles},...${texts}]=JSON.parse(new TextDecoder().decode(await new Response(new Blob([` +
    `${bytes}.subarray(0,${table.length})]).stream().pipeThrough(` +
    `new DecompressionStream("gzip"))).arrayBuffer())),${sheet}=new CSSStyleSheet;${sheet}.replaceSync(${styles});` +
    `document.adoptedStyleSheets=[${sheet}];`;
  return `${unpack}\n${packed.code}`;
}

// Bytes as text in a script's string, five characters for four bytes where
// base64 takes five and a third: each four bytes (the last padded with
// zeros) a number in base 85, most significant digit first, the digits the
// characters from "#" on without the backslash. "</" never stands in the
// string as it is, which would end the script.
function base85(data) {
  const padded = new Uint8Array(Math.ceil(data.length / 4) * 4);
  padded.set(data);
  const view = new DataView(padded.buffer);
  let text = "";
  for (let k = 0; k < padded.length; k += 4) {
    let v = view.getUint32(k);
    const group = [];
    for (let j = 0; j < 5; j++, v = Math.floor(v / 85)) {
      const d = v % 85;
      group.unshift(String.fromCharCode(35 + d + (d >= 57 ? 1 : 0)));
    }
    text += group.join("");
  }
  return text.replaceAll("</", "<\\/");
}

const style = leanStyle(readFileSync(join(web, "ui/playground.css"), "utf8"));
const hash = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
// The script and the style exactly as they stand between their tags.
const script = `\n${minifyWith === null ? bundle : await minified()}\n`;
// Minified, the page's styles go with its texts (see minified()).
const css = minifyWith === null ? `\n${style}\n` : "\nbody{visibility:hidden}\n";
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(css)}`,
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

// The markup without its indentation, which a browser reads as one space
// anyway: no element of the template keeps its blanks (no <pre> has text).
// Values that need no quotes go without them, and void elements without
// their slash, which HTML reads the same; the places filled below keep
// theirs. A button outside a form submits nothing whatever its type, so
// there it goes without one.
const template = readFileSync(join(web, "ui/playground.html"), "utf8")
  .replace(/^[ \t]+/gm, "")
  .replace(/ ([\w:-]+)="([^"\s'=<>`@]+)"/g, " $1=$2")
  .replace(/ \/>/g, ">")
  .split(/(<form[^]*?<\/form>)/)
  .map((part) => (part.startsWith("<form") ? part : part.replaceAll("<button type=button", "<button")))
  .join("");
const page = template
  .replace(/<style>\s*@STYLE@\s*<\/style>/, () => `<style>${css}</style>`)
  .replace(/<script type=module>\s*@SCRIPT@\s*<\/script>/, () => `<script type=module>${script}</script>`)
  .replace("@CSP@", () => policy);
if (page.includes("@STYLE@") || page.includes("@SCRIPT@") || page.includes("@CSP@")) {
  throw new Error("the template's places for the style, the script and the policy were not all filled");
}
writeFileSync(outputPath, page);
