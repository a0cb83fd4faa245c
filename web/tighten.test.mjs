// The page carries its modules tightened: the modules' own tests, run on the
// tightened modules, pass as they do on the source; and the cases that a
// careless tightening gets wrong come out right.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { tighten } from "./tighten.mjs";

const here = dirname(fileURLToPath(import.meta.url));

test("spaces go only where no token, string, template or regular expression changes", () => {
  const cases = [
    ["const a = b - -c; x = y + +z; i++ + j;", "const a=b- -c;x=y+ +z;i++ +j;"],
    ['const s = `a ${x ? `b ${y} , c` : "d , e"} f , g`;', 'const s=`a ${x?`b ${y} , c`:"d , e"} f , g`;'],
    ["if (a) { return /a b, c/.test(x) }", "if(a){return /a b, c/.test(x)}"],
    ["const q = (a + b) / 2 / c;", "const q=(a+b) / 2 / c;"],
    ["const t = 'x , y'; // a comment, here", "const t='x , y'; // a comment, here"],
    ['x.replace(/[ ,/]/g, " , ")', 'x.replace(/[ ,/]/g," , ")'],
    ["const o = { a: 1, b: `${{ c: 2 }.c}` };", "const o={a:1,b:`${{c:2}.c}`};"],
    ["a\n  + b", "a\n+b"],
  ];
  for (const [code, tight] of cases) assert.equal(tighten(code), tight, code);
});

test("the modules' own tests pass on the tightened modules", () => {
  const copy = mkdtempSync(join(tmpdir(), "tightened-"));
  try {
    for (const name of readdirSync(here)) {
      if (name.endsWith(".js")) writeFileSync(join(copy, name), tighten(readFileSync(join(here, name), "utf8")));
    }
    const tests = readdirSync(here).filter(
      (name) =>
        name.endsWith(".test.mjs") && !["tighten.test.mjs", "engine.test.mjs", "actions.test.mjs"].includes(name),
    );
    for (const name of tests) copyFileSync(join(here, name), join(copy, name));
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
