// Makes the SCORM 1.2 package of a lesson on the command line, byte for byte
// as the page's "Download for a course" makes it: both call courseZip.
//
// Usage: node make_scorm.mjs PLAYGROUND.html (LESSON.json | --tour N) OUT.zip [--threshold PERCENT]
//   LESSON.json  a lesson file, as the page saves one
//   --tour N     the Nth built-in lesson (from 1) instead of a file
//   --threshold  the pass mark, a whole percentage: the package reports
//                passed or failed by it, else completed
// Exits 0 with the package written, 1 where a file could not be read or
// written or the lesson is not one, 2 on wrong arguments. What the lesson
// file lost in reading goes to standard error.

import { readFileSync, writeFileSync } from "node:fs";

import { courseZip } from "../model/course.js";
import { parseLesson } from "../model/lesson.js";
import { isThreshold } from "../model/scorm.js";
import { TOUR } from "../model/tour.js";

const USAGE = "usage: node make_scorm.mjs PLAYGROUND.html (LESSON.json | --tour N) OUT.zip [--threshold PERCENT]";

function fail(status, message) {
  process.stderr.write(`make_scorm: ${message}\n`);
  process.exit(status);
}

// { page, lessonFile, tour, out, threshold }, or a sentence saying what is
// wrong with the arguments.
function readArguments(args) {
  const positional = [];
  let tour = null;
  let threshold = null;
  for (let i = 0; i < args.length; i++) {
    const option = args[i];
    if (option === "--tour" || option === "--threshold") {
      const value = args[++i];
      if (value === undefined || !/^\d{1,3}$/.test(value)) return `${option} takes a whole number`;
      if (option === "--tour") tour = Number(value);
      else threshold = Number(value);
    } else if (option.startsWith("--")) {
      return `no option ${option}`;
    } else {
      positional.push(option);
    }
  }
  if (threshold !== null && !isThreshold(threshold)) return "--threshold takes a percentage from 0 to 100";
  if (tour !== null && (tour < 1 || tour > TOUR.length)) return `--tour takes a lesson from 1 to ${TOUR.length}`;
  if (positional.length !== (tour === null ? 3 : 2)) return USAGE;
  const [page, ...rest] = positional;
  return tour === null
    ? { page, lessonFile: rest[0], out: rest[1], tour, threshold }
    : { page, lessonFile: null, out: rest[0], tour, threshold };
}

const read = (path) => {
  try {
    return readFileSync(path, "utf8");
  } catch (error) {
    return fail(1, `cannot read ${path}: ${error.message}`);
  }
};

const options = readArguments(process.argv.slice(2));
if (typeof options === "string") fail(2, options);
const pageHtml = read(options.page);
let lesson = TOUR[options.tour - 1];
if (options.lessonFile !== null) {
  const parsed = parseLesson(read(options.lessonFile));
  if (parsed.error) fail(1, `${options.lessonFile}: ${parsed.error}`);
  for (const note of parsed.notes) process.stderr.write(`make_scorm: ${options.lessonFile}: ${note}\n`);
  lesson = parsed.lesson;
}
try {
  writeFileSync(options.out, courseZip({ pageHtml, lesson, threshold: options.threshold }));
} catch (error) {
  fail(1, `cannot write ${options.out}: ${error.message}`);
}
