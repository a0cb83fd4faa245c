// The Teach menu: a lesson written, opened from a file and saved; the
// lesson made into a package for a course; a learner's results saved, and
// opened to replay; the lesson closed. Files come from whoever sent them:
// they are read without trusting them, and what could not be read is said.

import { formatLesson, parseLesson } from "../model/lesson.js";
import { answersOf } from "../model/lesson_mode.js";
import { courseFileName, courseZip } from "../model/course.js";
import { formatResults, parseResults } from "../model/results.js";
import { save } from "./files.js";

const $ = (id) => document.getElementById(id);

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
    this.write.addEventListener("click", () => on.write(true));
    $("open-lesson").addEventListener("click", () => lessonFile.click());
    whenChosen(lessonFile, (text) => {
      const read = parseLesson(text);
      if (read.error) on.say(`${read.error} The file was not opened.`);
      else on.openLesson(read.lesson, read.notes);
    });
    this.saveLesson.addEventListener("click", () =>
      save("pooled-list-lesson.json", formatLesson(this.state.lesson.lesson), "application/json"),
    );
    this.course.addEventListener("click", () => {
      const { lesson } = this.state.lesson;
      const threshold = Number(this.passMark.value);
      const bytes = courseZip({ pageHtml, lesson, threshold: Number.isInteger(threshold) ? threshold : null });
      save(courseFileName(lesson), bytes, "application/zip");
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
      if (read.error) on.say(`${read.error} The file was not opened.`);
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
