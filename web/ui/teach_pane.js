// The Teach menu: a lesson written, opened from a file and saved; the
// lesson made into a package for a course; a learner's results saved, and
// opened to replay; the lesson closed. Files come from whoever sent them:
// they are read without trusting them, and what could not be read is said.

import { formatLesson, parseLesson } from "../model/lesson.js";
import { answersOf } from "../model/lesson_answers.js";
import { courseFileName, courseZip } from "../model/course.js";
import { isThreshold } from "../model/scorm.js";
import { formatResults, parseResults } from "../model/results.js";
import { save } from "./files.js";

const $ = (id) => document.getElementById(id);

// Why a file was refused, saying that it was not opened, once.
const notOpened = (why) => (/not opened\.$/.test(why) ? why : `${why} The file was not opened.`);

// Reads the file chosen in `input`, then hands its text on.
function whenChosen(input, take) {
  input.addEventListener("change", async () => {
    const file = input.files[0];
    input.value = "";
    if (file) take(await file.text());
  });
}

export class TeachPane {
  // `pageHtml`: the page as it came, which a course's package carries. `on`:
  // write(on), openLesson(lesson, notes), openResults(results, notes),
  // closeLesson(), closeResults(), say(text).
  constructor(pageHtml, on) {
    this.write = $("write-lesson");
    this.saveLesson = $("save-lesson");
    this.course = $("course-package");
    this.close = $("close-lesson");
    this.passMark = $("pass-mark");
    this.state = null;
    const lessonFile = $("open-lesson-file");
    const resultsFile = $("open-results-file");
    this.write.addEventListener("click", () => {
      on.write(true);
      $("lesson-title-field").focus();
    });
    $("open-lesson").addEventListener("click", () => lessonFile.click());
    whenChosen(lessonFile, (text) => {
      const read = parseLesson(text);
      if (read.error) on.say(notOpened(read.error));
      else on.openLesson(read.lesson, read.notes);
    });
    this.saveLesson.addEventListener("click", () =>
      save("pooled-list-lesson.json", formatLesson(this.state.lesson.lesson), "application/json"),
    );
    this.course.addEventListener("click", () => {
      const { lesson } = this.state.lesson;
      // Empty, there is none: a finished lesson is completed, not passed.
      const mark = this.passMark.value.trim();
      const bad = this.passMark.validity.badInput;
      const threshold = mark === "" && !bad ? null : /^\d{1,3}$/.test(mark) ? Number(mark) : NaN;
      if (threshold !== null && !isThreshold(threshold)) {
        on.say("The pass mark is a whole percentage from 0 to 100, or empty for none. The package was not made.");
        this.passMark.focus();
        return;
      }
      save(courseFileName(lesson), courseZip({ pageHtml, lesson, threshold }), "application/zip");
    });
    $("save-results").addEventListener("click", () => {
      const { state } = this;
      const results = formatResults({
        saved: new Date(),
        title: state.lesson?.lesson.title ?? "",
        input: state.session.input,
        answers: answersOf(state),
      });
      save("pooled-list-results.json", results, "application/json");
    });
    $("open-results").addEventListener("click", () => resultsFile.click());
    whenChosen(resultsFile, (text) => {
      const read = parseResults(text);
      if (read.error) on.say(notOpened(read.error));
      else on.openResults(read.results, read.notes);
    });
    this.close.addEventListener("click", () => on.closeLesson());
  }

  show(state) {
    this.state = state;
    const open = state.lesson;
    this.write.textContent = open === null ? "Write a lesson of this session" : "Edit this lesson";
    this.write.disabled = open?.editing === true;
    for (const button of [this.saveLesson, this.course, this.close]) button.disabled = open === null;
    this.course.disabled ||= open.lesson.stops.length === 0;
  }
}
