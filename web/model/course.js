// A lesson made into a course: the SCORM 1.2 package a learning management
// system imports, the manifest and the page with the lesson put into it.
// The page's "Download for a course" and web/tools/make_scorm.mjs both make
// it here, so that the two give the same bytes. The page inside finds its
// lesson in a data block, which a browser never runs as a script, so the
// page's Content-Security-Policy needs no change for it.

import { compactLesson, readLesson } from "./lesson.js";
import { isRecord, own, parsedJson } from "./untrusted.js";
import { isThreshold, scormManifest } from "./scorm.js";
import { FIRST_ZIP_DATE, makeZip } from "./zip.js";

export const COURSE_FORMAT = "pooled-list-course";
export const COURSE_VERSION = 1;
export const COURSE_BLOCK_ID = "course-lesson";
export const COURSE_LAUNCH = "index.html";
export const COURSE_MANIFEST = "imsmanifest.xml";
export const UNTITLED_COURSE = "Pooled list lesson";

const encoder = new TextEncoder();

// A short name for a lesson, the same for the same lesson: the package's
// identifier, which a system matches when the package comes again, and the
// key its saved state is kept under, so that a state saved in one lesson is
// not resumed in another. FNV-1a of the lesson's compact text, in hex.
export function courseKey(lesson) {
  let h = 0x811c9dc5;
  for (const byte of encoder.encode(compactLesson(lesson))) h = Math.imul(h ^ byte, 0x01000193) >>> 0;
  return h.toString(16).padStart(8, "0");
}

const BLOCK_START = `<script type="application/json" id="${COURSE_BLOCK_ID}">`;

// The data block: { format, version, threshold, lesson } as JSON, every "<"
// written as \u003c, which JSON reads back as "<" and which leaves no
// "</script" or "<!--" to end the element early.
export function courseBlock(lesson, threshold = null) {
  const data = {
    format: COURSE_FORMAT,
    version: COURSE_VERSION,
    threshold: isThreshold(threshold) ? threshold : null,
    lesson: JSON.parse(compactLesson(lesson)),
  };
  return `${BLOCK_START}${JSON.stringify(data).replace(/</g, "\\u003c")}</script>`;
}

// Reads the data block's text, as the page inside finds it: { lesson,
// threshold, notes } or { error }. The package may have been opened and
// changed since it was made, so it is read as a lesson file is.
export function readCourseBlock(text) {
  const value = parsedJson(text);
  if (value === undefined) return { error: "The course's lesson is not JSON, so it was not opened." };
  if (!isRecord(value) || own(value, "format") !== COURSE_FORMAT || own(value, "version") !== COURSE_VERSION) {
    return { error: "The course's lesson is not one this page reads." };
  }
  const read = readLesson(own(value, "lesson"));
  if (read.error) return read;
  const threshold = own(value, "threshold") ?? null;
  const notes = [...read.notes];
  if (threshold !== null && !isThreshold(threshold)) {
    notes.push(
      "The course's pass mark is not a whole percentage, so the course reports completed, not passed or failed.",
    );
  }
  return { lesson: read.lesson, threshold: isThreshold(threshold) ? threshold : null, notes };
}

// The page with the lesson's block before its last </body>, or at its end
// where it has none; a block already there, from a page that was itself made
// for a course, is taken out first.
export function pageWithLesson(pageHtml, lesson, threshold = null) {
  let page = pageHtml;
  const start = page.indexOf(BLOCK_START);
  if (start >= 0) {
    const end = page.indexOf("</script>", start);
    if (end >= 0) page = page.slice(0, start) + page.slice(end + "</script>".length);
  }
  const block = courseBlock(lesson, threshold);
  const body = page.toLowerCase().lastIndexOf("</body>");
  return body < 0 ? `${page}${block}\n` : `${page.slice(0, body)}${block}\n${page.slice(body)}`;
}

// The package's files, [{ name, bytes }]: the manifest and the page.
export function coursePackage({ pageHtml, lesson, threshold = null }) {
  const manifest = scormManifest({
    identifier: `pooled-list-${courseKey(lesson)}`,
    title: lesson.title.trim() || UNTITLED_COURSE,
    launch: COURSE_LAUNCH,
    files: [COURSE_LAUNCH],
    threshold,
  });
  return [
    { name: COURSE_MANIFEST, bytes: encoder.encode(manifest) },
    { name: COURSE_LAUNCH, bytes: encoder.encode(pageWithLesson(pageHtml, lesson, threshold)) },
  ];
}

// The package as a zip archive. Its files are dated the first date zip can
// hold, so that the same page and lesson always give the same bytes.
export const courseZip = ({ pageHtml, lesson, threshold = null }) =>
  makeZip(coursePackage({ pageHtml, lesson, threshold }), { date: FIRST_ZIP_DATE });

// A file name for the package: "pooled-list-what-a-record-is-scorm12.zip",
// its letters those of the title without their accents.
export function courseFileName(lesson) {
  const words = lesson.title
    .toLowerCase()
    .normalize("NFKD")
    .replace(/\p{M}/gu, "")
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, 60)
    .replace(/-+$/, "");
  return `pooled-list-${words || "lesson"}-scorm12.zip`;
}
