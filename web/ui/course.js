// The page in a course. A page made for a course carries its lesson in a data
// block, which it opens. Where a SCORM 1.2 run-time is found up the page's
// frames or openers, the page resumes from the state kept there and, after
// each answer, reports the score, the status and the state to resume from;
// in the frame of a course page that speaks SPLICE it asks that page for the
// state, answers its asking, and reports the score and the state. Nothing
// else is sent, and nothing anywhere else: these are calls and messages
// within the browser, which the page's policy leaves as they are.

import { courseKey, COURSE_BLOCK_ID, readCourseBlock } from "../model/course.js";
import { answersOf, courseTally, resumeCourse } from "../model/lesson_answers.js";
import { findScormApi, readSuspendData, scormValues, suspendData } from "../model/scorm.js";
import { readSpliceMessage, spliceGetState, spliceReport, spliceStateResponse } from "../model/splice.js";

export class CourseBridge {
  constructor(playground) {
    this.playground = playground;
    this.api = null; // the SCORM run-time, where there is one
    this.framed = window.parent !== window; // a frame may be in a SPLICE page
    this.splice = false; // whether the page around has spoken SPLICE
    this.key = null; // the lesson's, where the page was made for a course
    this.threshold = null;
    this.reported = ""; // what was last reported, so that nothing is sent twice
  }

  // Opens the course's lesson, where the page carries one, and finds the
  // run-time and the SPLICE page. Draws nothing: the page draws after.
  start() {
    const { playground } = this;
    const block = document.getElementById(COURSE_BLOCK_ID);
    if (block !== null) {
      const read = readCourseBlock(block.textContent);
      if (read.error) {
        playground.state.message = read.error;
      } else {
        playground.openLesson(read.lesson, 0, read.notes);
        this.key = courseKey(read.lesson);
        this.threshold = read.threshold;
      }
    }
    this.api = findScormApi(window);
    if (this.api !== null && String(this.api.LMSInitialize("")) === "true") {
      const read = readSuspendData(String(this.api.LMSGetValue("cmi.suspend_data") ?? ""));
      if (read?.state) resumeCourse(playground, read.state, this.key);
      addEventListener("pagehide", () => this.api.LMSFinish(""));
    } else {
      this.api = null;
    }
    // A request carries nothing of the learner's: the score and the state
    // go only to a page that has answered in SPLICE.
    if (this.framed) {
      addEventListener("message", (event) => this.#heard(event));
      parent.postMessage(spliceGetState("pooled-list-start"), "*");
    }
  }

  // The state to resume from, as scorm.js writes it.
  #saved() {
    const { state } = this.playground;
    const { right, wrong, fixed, shown } = courseTally(this.playground);
    return {
      key: this.key,
      stop: state.lesson?.stop ?? null,
      at: state.at,
      act: state.act,
      answers: answersOf(state),
      score: { right, wrong, fixed, shown },
    };
  }

  // After each render: where an answer was given since, or the lesson's
  // last stop reached, the course hears the score and the state.
  report() {
    if (this.api === null && !this.splice) return;
    const now = this.#now();
    if (now === this.reported) return;
    this.reported = now;
    const tally = courseTally(this.playground);
    if (this.api !== null) {
      for (const [name, value] of Object.entries(scormValues(tally, this.threshold))) this.api.LMSSetValue(name, value);
      this.api.LMSSetValue("cmi.suspend_data", suspendData(this.#saved()));
      this.api.LMSCommit("");
    }
    if (this.splice) parent.postMessage(spliceReport(tally, this.#saved()), "*");
  }

  // What a report tells, in short: the answers given and whether the last
  // stop was reached.
  #now() {
    const { state } = this.playground;
    return `${state.log.size}:${state.score.size}:${state.reachedLast}`;
  }

  // A SPLICE message from the page around, or from anyone: only the two
  // this page reads are taken.
  #heard(event) {
    if (event.source !== parent) return;
    const message = readSpliceMessage(event.data);
    if (message === null) return;
    // From now on each answer is reported; what the page around holds
    // already is not sent back to it.
    if (!this.splice) this.reported = this.#now();
    this.splice = true;
    if (message.subject === "SPLICE.getState") {
      parent.postMessage(spliceStateResponse(message.messageId, this.#saved()), "*");
    } else if (message.state !== null && resumeCourse(this.playground, message.state, this.key)) {
      this.playground.changed(null);
      this.reported = this.#now();
    }
  }
}
