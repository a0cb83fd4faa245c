// A lesson made into a course: the lesson goes into the page in a block
// that no caption can end early, comes back out as it went in, and the
// package is a zip archive that unzip accepts, whose manifest launches the
// page it holds.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import {
  courseBlock,
  courseFileName,
  courseKey,
  coursePackage,
  courseZip,
  pageWithLesson,
  readCourseBlock,
} from "./course.js";
import { TOUR } from "./tour.js";

const unzipMissing = spawnSync("unzip", ["-v"]).error ? "needs unzip (Debian package unzip)" : false;
const decoder = new TextDecoder();

const HOSTILE = {
  title: "</title></script><!-- 🙂 & more",
  input: "i 1 -1\n</script>\n",
  stops: [
    { step: 0, action: null, caption: "</script><script>alert(1)</script><!--", ask: null },
    { step: 2, action: 1, caption: "</SCRIPT >\u2028", ask: "predict" },
  ],
};
const PAGE = '<!doctype html>\n<html lang="en">\n<head><title>p</title></head>\n<body>\n<p>x</p>\n</body>\n</html>\n';

// The text of the block in `page`, as a browser hands it to the page: all
// up to the first "</script", which is where the HTML parser ends it.
function blockText(page) {
  const start = page.indexOf('<script type="application/json" id="course-lesson">');
  assert.ok(start >= 0, "the page holds the block");
  const from = page.indexOf(">", start) + 1;
  return page.slice(from, page.toLowerCase().indexOf("</script", from));
}

test("the lesson goes into the page in a block no caption can end, and comes back as it went in", () => {
  for (const [lesson, threshold] of [
    [HOSTILE, 80],
    [TOUR[0], null],
  ]) {
    const block = courseBlock(lesson, threshold);
    assert.doesNotMatch(block.slice(0, -"</script>".length), /<\/script|<!--/i);
    const page = pageWithLesson(PAGE, lesson, threshold);
    assert.deepEqual(readCourseBlock(blockText(page)), { lesson, threshold, notes: [] });
  }
});

test("the block goes before the page's last </body>, once", () => {
  const lesson = TOUR[1];
  const block = courseBlock(lesson, 50);
  const cases = [
    [PAGE, PAGE.replace("</body>", `${block}\n</body>`)],
    ["<BODY>x</BODY>", `<BODY>x${block}\n</BODY>`],
    ["<p>no body</p>", `<p>no body</p>${block}\n`],
    // A page made for a course before: its block gives way to the new one.
    [pageWithLesson(PAGE, TOUR[2], 90), PAGE.replace("</body>", `\n${block}\n</body>`)],
  ];
  for (const [page, made] of cases) assert.equal(pageWithLesson(page, lesson, 50), made, page.slice(0, 30));
});

test("a block that is not the page's says why, and one whose pass mark is not says so", () => {
  const good = JSON.parse(blockText(pageWithLesson(PAGE, TOUR[0], 70)));
  const cases = [
    ["", /not JSON/],
    ["{", /not JSON/],
    [JSON.stringify({ ...good, format: "pooled-list-lesson" }), /not one this page reads/],
    [JSON.stringify({ ...good, version: 2 }), /not one this page reads/],
    [JSON.stringify({ ...good, lesson: { ...good.lesson, input: 5 } }), /input is not text/],
    [JSON.stringify({ ...good, lesson: undefined }), /not a lesson/],
  ];
  for (const [text, why] of cases) assert.match(readCourseBlock(text).error, why, text.slice(0, 40));
  // A block without a pass mark has none, and that is no fault.
  assert.deepEqual(readCourseBlock(JSON.stringify({ ...good, threshold: undefined })), {
    lesson: TOUR[0],
    threshold: null,
    notes: [],
  });
  for (const threshold of [101, -1, 50.5, "70"]) {
    const read = readCourseBlock(JSON.stringify({ ...good, threshold }));
    assert.equal(read.threshold, null);
    assert.deepEqual(read.notes, [
      "The course's pass mark is not a whole percentage, so the course reports completed, not passed or failed.",
    ]);
  }
});

// Runs unzip with `options` on `bytes`, for the files `names`.
function unzip(bytes, options, names = []) {
  const dir = mkdtempSync(join(tmpdir(), "course-test-"));
  try {
    const path = join(dir, "course.zip");
    writeFileSync(path, bytes);
    const run = spawnSync("unzip", [...options, path, ...names], { maxBuffer: 1 << 26 });
    assert.equal(run.status, 0, `${run.stdout}${run.stderr}`);
    return run.stdout;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test(
  "the package is a zip archive whose manifest launches the page with the lesson in it",
  { skip: unzipMissing },
  () => {
    const zip = courseZip({ pageHtml: PAGE, lesson: HOSTILE, threshold: 80 });
    assert.match(decoder.decode(unzip(zip, ["-t"])), /No errors detected/);
    assert.deepEqual(
      decoder
        .decode(unzip(zip, ["-Z1"]))
        .split("\n")
        .filter(Boolean),
      ["imsmanifest.xml", "index.html"],
    );
    const files = coursePackage({ pageHtml: PAGE, lesson: HOSTILE, threshold: 80 });
    for (const { name, bytes } of files) assert.deepEqual(new Uint8Array(unzip(zip, ["-p"], [name])), bytes, name);
    const manifest = decoder.decode(files[0].bytes);
    assert.match(manifest, new RegExp(`<manifest identifier="pooled-list-${courseKey(HOSTILE)}"`));
    assert.match(manifest, /href="index\.html"/);
    assert.match(manifest, /<title>&lt;\/title&gt;&lt;\/script&gt;&lt;!-- 🙂 &amp; more<\/title>/);
    assert.match(manifest, /<adlcp:masteryscore>80<\/adlcp:masteryscore>/);
    const page = decoder.decode(files[1].bytes);
    assert.deepEqual(readCourseBlock(blockText(page)), { lesson: HOSTILE, threshold: 80, notes: [] });
    // The same page and lesson, the same bytes: the page's package and the
    // command line's can be compared.
    assert.deepEqual(courseZip({ pageHtml: PAGE, lesson: HOSTILE, threshold: 80 }), zip);
    assert.match(decoder.decode(unzip(zip, ["-Z", "-T"])), /19800101\.000000 index\.html/);
    // A lesson without a title is named all the same.
    const untitled = decoder.decode(coursePackage({ pageHtml: PAGE, lesson: { ...HOSTILE, title: " " } })[0].bytes);
    assert.match(untitled, /<title>Pooled list lesson<\/title>/);
  },
);

test("a course's key names its lesson, and its file name its title", () => {
  assert.equal(courseKey(TOUR[3]), courseKey(structuredClone(TOUR[3])));
  assert.match(courseKey(TOUR[3]), /^[0-9a-f]{8}$/);
  const keys = new Set([
    ...TOUR.map(courseKey),
    courseKey({ ...TOUR[3], stops: TOUR[3].stops.map((s, i) => (i === 2 ? { ...s, caption: `${s.caption} ` } : s)) }),
  ]);
  assert.equal(keys.size, TOUR.length + 1);
  const names = [
    ["What a record is", "pooled-list-what-a-record-is-scorm12.zip"],
    ["  Café: <b>délà</b> vu!! ", "pooled-list-cafe-b-dela-b-vu-scorm12.zip"],
    ["ключ 🙂", "pooled-list-lesson-scorm12.zip"],
    ["a".repeat(100), `pooled-list-${"a".repeat(60)}-scorm12.zip`],
  ];
  for (const [title, name] of names) assert.equal(courseFileName({ ...TOUR[0], title }), name);
});
