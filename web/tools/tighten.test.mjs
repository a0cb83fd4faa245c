// The page carries its modules tightened: the modules' own tests, run on the
// tightened modules, pass as they do on the source; and the cases that a
// careless tightening gets wrong come out right.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { tighten } from "./tighten.mjs";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");

test("spaces go only where no token, string, template or regular expression changes", () => {
  const cases = [
    ["const a = b - -c; x = y + +z; i++ + j;", "const a=b- -c;x=y+ +z;i++ +j;"],
    ['const s = `a ${x ? `b ${y} , c` : "d , e"} f , g`;', 'const s=`a ${x?`b ${y} , c`:"d , e"} f , g`;'],
    ["if (a) { return /a b, c/.test(x) }", "if(a){return /a b, c/.test(x)}"],
    ["const q = (a + b) / 2 / c;", "const q=(a+b) / 2 / c;"],
    ["const t = 'x , y'; // a comment, here", "const t='x , y';"],
    ['x.replace(/[ ,/]/g, " , ")', 'x.replace(/[ ,/]/g," , ")'],
    ["const o = { a: 1, b: `${{ c: 2 }.c}` };", "const o={a:1,b:`${{c:2}.c}`};"],
    ["a\n  + b", "a\n+b"],
    ["a = b; // a comment\nc = d;\n", "a=b;c=d;"],
    ["f(a,\n  b)\n.then(c)\n", "f(a,b).then(c)\n"],
    ["i++\nj--\nk", "i++\nj--\nk"],
    ["x = a &&\n  b\ny()", "x=a&&b\ny()"],
    ["const r = /a:\\/\\//; // x\nz", "const r= /a:\\/\\//;z"],
  ];
  for (const [code, tight] of cases) assert.equal(tighten(code), tight, code);
});

test("the model's own tests pass on the tightened modules", () => {
  // The model and the engine's binding, tightened, in folders as here, and
  // the model's tests beside them, with the tool that one of them uses.
  const copy = mkdtempSync(join(tmpdir(), "tightened-"));
  try {
    mkdirSync(join(copy, "tools"));
    copyFileSync(join(web, "tools/engine_source.mjs"), join(copy, "tools/engine_source.mjs"));
    const tests = [];
    for (const folder of ["engine", "model"]) {
      mkdirSync(join(copy, folder));
      for (const name of readdirSync(join(web, folder))) {
        const from = join(web, folder, name);
        if (name.endsWith(".js")) writeFileSync(join(copy, folder, name), tighten(readFileSync(from, "utf8")));
        if (folder === "model" && name.endsWith(".test.mjs")) {
          copyFileSync(from, join(copy, folder, name));
          tests.push(`${folder}/${name}`);
        }
      }
    }
    // A runner inside a runner reports to its parent, not to its output,
    // unless told it runs on its own.
    const env = { ...process.env };
    delete env.NODE_TEST_CONTEXT;
    const run = spawnSync(process.execPath, ["--test", ...tests], {
      cwd: copy,
      env,
      encoding: "utf8",
      timeout: 300000,
    });
    assert.equal(run.status, 0, run.stdout.slice(-3000) + run.stderr.slice(-2000));
    assert.match(run.stdout, /# pass [1-9]/);
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
});
