// make_scorm.mjs on the built playground: the package it writes is byte for
// byte the one the page makes, unzip accepts it, and the page inside is the
// playground with the lesson added and nothing else changed. Wrong
// arguments and unreadable files end it with a sentence and a status.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";

import { courseZip } from "../model/course.js";
import { formatLesson } from "../model/lesson.js";
import { TOUR } from "../model/tour.js";

const tool = join(import.meta.dirname, "make_scorm.mjs");
const pagePath = process.env.POOLED_LIST_PAGE;
const missing =
  pagePath === undefined
    ? "needs POOLED_LIST_PAGE, the built playground (build/web/playground.html)"
    : spawnSync("unzip", ["-v"]).error
      ? "needs unzip (Debian package unzip)"
      : false;

const dir = mkdtempSync(join(tmpdir(), "make-scorm-test-"));
after(() => rmSync(dir, { recursive: true, force: true }));

const run = (...args) => spawnSync(process.execPath, [tool, ...args], { encoding: "utf8" });
const unzip = (...args) => spawnSync("unzip", args, { maxBuffer: 1 << 26 });

const LESSON = {
  ...TOUR[2],
  stops: [...TOUR[2].stops, { step: 10, action: null, caption: "</script><!-- ends nothing", ask: null }],
};

test("the package made on the command line is the page's, and unzip accepts it", { skip: missing }, () => {
  const pageHtml = readFileSync(pagePath, "utf8");
  const lessonFile = join(dir, "lesson.json");
  writeFileSync(lessonFile, formatLesson(LESSON));
  const cases = [
    [[lessonFile], 80, LESSON],
    [["--tour", "6"], null, TOUR[5]],
  ];
  for (const [source, threshold, lesson] of cases) {
    const out = join(dir, "course.zip");
    const made = run(pagePath, ...source, out, ...(threshold === null ? [] : ["--threshold", String(threshold)]));
    assert.equal(made.status, 0, made.stderr);
    assert.equal(made.stderr, "");
    const bytes = readFileSync(out);
    assert.deepEqual(new Uint8Array(bytes), courseZip({ pageHtml, lesson, threshold }));
    const checked = unzip("-t", out);
    assert.equal(checked.status, 0, `${checked.stdout}`);
    // The page inside is the playground and the lesson's block, no more.
    const page = unzip("-p", out, "index.html").stdout.toString();
    const block = /<script type="application\/json" id="course-lesson">[^]*?<\/script>\n(?=<\/body>)/;
    assert.ok(page.replace(block, "") === pageHtml, "the page less the block is the playground");
    assert.equal(page.match(/<\/script>/g).length, pageHtml.match(/<\/script>/g).length + 1);
  }
});

test("what the lesson file lost in reading goes to standard error", { skip: missing }, () => {
  const lessonFile = join(dir, "noted.json");
  const noted = { ...LESSON, stops: [{ ...LESSON.stops[0], caption: "bell\u0007" }, { step: -2 }] };
  writeFileSync(lessonFile, formatLesson(noted));
  const made = run(pagePath, lessonFile, join(dir, "noted.zip"));
  assert.equal(made.status, 0, made.stderr);
  assert.equal(
    made.stderr,
    `make_scorm: ${lessonFile}: Control characters were dropped from the caption of stop 1.\n` +
      `make_scorm: ${lessonFile}: Stop 2 was dropped: not a stop at a step.\n`,
  );
});

test("wrong arguments and files that can not be read or written end it with a sentence", { skip: missing }, () => {
  const notLesson = join(dir, "not-a-lesson.json");
  writeFileSync(notLesson, "<html></html>");
  const out = join(dir, "never.zip");
  const cases = [
    [[], 2, /usage: node make_scorm\.mjs/],
    [[pagePath, out], 2, /usage/],
    [[pagePath, notLesson, "--tour", "1", out], 2, /usage/],
    [[pagePath, "--tour", "0", out], 2, /--tour takes a lesson from 1 to 7/],
    [[pagePath, "--tour", "8", out], 2, /--tour takes a lesson from 1 to 7/],
    [[pagePath, "--tour", out], 2, /--tour takes a whole number/],
    [[pagePath, "--tour", "1", out, "--threshold", "101"], 2, /percentage from 0 to 100/],
    [[pagePath, "--tour", "1", out, "--threshold", "-5"], 2, /--threshold takes a whole number/],
    [[pagePath, "--tour", "1", out, "--force"], 2, /no option --force/],
    [[join(dir, "missing.html"), "--tour", "1", out], 1, /cannot read .*missing\.html/],
    [[pagePath, notLesson, out], 1, /not-a-lesson\.json: The lesson is not a lesson file of the playground/],
    [[pagePath, "--tour", "1", join(dir, "no-folder", "x.zip")], 1, /cannot write .*x\.zip/],
  ];
  for (const [args, status, why] of cases) {
    const made = run(...args);
    assert.equal(made.status, status, args.join(" "));
    assert.match(made.stderr, why, args.join(" "));
  }
  assert.equal(spawnSync("test", ["-e", out]).status, 1, "nothing written");
});
