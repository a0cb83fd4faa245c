// Lessons and results, in Chromium: a lesson of three stops written in the
// page, its link opened in a fresh page and walked; a learner's results
// saved and replayed; the package for a course run in a course page with
// scorm-again's SCORM 1.2 run-time, and resumed; the page in a SPLICE
// host's frame; the tour offered on a first visit; an accessibility audit
// of a lesson and of the editor; and the pictures of a stop, the editor and
// the printed handout (lesson-*.png).
//
// Environment: as playground.browser.mjs.

import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { expect } from "@playwright/test";

import { pageTest, pageUrl, screenshots } from "./page_fixture.mjs";

const env = process.env;
const source = (path) => import(pathToFileURL(join(env.POOLED_LIST_SOURCE, "web", path)).href);
const { instantiateEngine } = await source("engine/engine.js");
const { formatFragment } = await source("model/link.js");
const { Playground } = await source("model/playground.js");
const { showStop } = await source("model/lesson_mode.js");
const { openSession } = await source("model/session_changes.js");
const engine = await instantiateEngine(readFileSync(env.POOLED_LIST_ENGINE));
const require = createRequire(import.meta.url);

// Three insertions, a delete, then eight more: the tenth runs out of
// records, and the collection after it (step 16) frees the one deleted.
const INPUT = "i 1 2 3 -1\nd 2\ni 4 5 6 7 8 9 10 11 -1\np\n";
const CAPTION = 'Ten free <b>records</b> & a <img src=x onerror="document.title=1">: "none" yet.';
const TITLE = "Garbage <i>and</i> its collection";
const LESSON = {
  title: TITLE,
  input: INPUT,
  stops: [
    { step: 0, action: null, caption: CAPTION, ask: null },
    { step: 2, action: null, caption: "Which record will 2 go into?", ask: "predict" },
    { step: 15, action: null, caption: "The scan is about to run off. What will the collection free?", ask: "predict" },
    { step: 19, action: null, caption: "The record deleted was used again.", ask: null },
  ],
};

// The right answer at each stop of LESSON that asks, as the engine has it.
function answersOfLesson(lesson) {
  const p = new Playground(engine, () => {});
  openSession(p, "");
  p.openLesson(lesson);
  return lesson.stops.map((stop, i) => {
    showStop(p, i);
    return p.openQuestion()?.answer ?? null;
  });
}

const test = pageTest("lesson-");

// Answers the question open in `frame` (a page or a frame): a hand-out by
// its record, a collection by its records and Check; [] is "nothing".
async function answer(frame, guess) {
  const choices = frame.locator("#choices");
  await expect(choices).toBeVisible();
  const toggles = await frame.locator("#check").isVisible();
  for (const address of guess.length === 0 ? ["nothing"] : guess) {
    await choices.locator(`[data-choice="${address}"]`).click();
  }
  if (toggles) await frame.locator("#check").click();
  await expect(frame.locator("#verdict")).not.toHaveText("");
}

// Moves the timeline of `page` to step `step`.
const stepTo = (page, step) => page.locator("#timeline").fill(String(step));

test("a lesson of three stops written in the page, its link opened in a fresh page and walked", async ({
  playground,
  context,
}) => {
  const { page } = playground;
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await playground.open(formatFragment(INPUT, 0));
  await page.locator("summary", { hasText: "Teach" }).click();
  await page.locator("#write-lesson").click();
  const editor = page.locator("#lesson-editor");
  await expect(editor).toBeVisible();
  await page.locator("#lesson-title-field").fill(TITLE);
  await page.locator("#lesson-title-field").press("Tab");
  const stops = page.locator("#stop-list > li");
  const caption = (i) => stops.nth(i).locator("textarea");
  for (const [step, text] of [
    [0, CAPTION],
    [15, LESSON.stops[2].caption],
    [19, "A stop to take back."],
    [19, LESSON.stops[3].caption],
  ]) {
    await stepTo(page, step);
    if (text === LESSON.stops[3].caption) {
      // Remove the stop, and take the removal back, then write it anew.
      await stops.nth(2).getByRole("button", { name: "Remove" }).click();
      await expect(stops).toHaveCount(2);
      await page.locator("#undo-edit").click();
      await expect(stops).toHaveCount(3);
      await expect(caption(2)).toHaveValue("A stop to take back.");
      await caption(2).fill(text);
      await caption(2).press("Tab");
      continue;
    }
    await expect(page.locator("#add-stop")).toBeEnabled();
    await page.locator("#add-stop").click();
    const i = (await stops.count()) - 1;
    await caption(i).fill(text);
    await caption(i).press("Tab");
  }
  // Typed from one caption into the next, as a teacher writes: nothing is
  // lost, and the focus stays where it was put.
  await caption(1).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(" More.");
  await caption(2).click();
  await expect(caption(2)).toBeFocused();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(" Again.");
  await page.locator("#lesson-title-field").click();
  await expect(caption(1)).toHaveValue(`${LESSON.stops[2].caption} More.`);
  await expect(caption(2)).toHaveValue(`${LESSON.stops[3].caption} Again.`);
  for (const i of [1, 2]) {
    await caption(i).fill(LESSON.stops[i + 1].caption);
    await caption(i).press("Tab");
  }
  // A stop moved keeps the focus on its button; Undo edit puts it back.
  await stops.nth(2).getByRole("button", { name: "Move up stop 3 of 3" }).click();
  await expect(stops.nth(1).getByRole("button", { name: "Move up stop 2 of 3" })).toBeFocused();
  await expect(caption(1)).toHaveValue(LESSON.stops[3].caption);
  await page.locator("#undo-edit").click();
  await expect(caption(1)).toHaveValue(LESSON.stops[2].caption);
  await stops.nth(1).getByLabel("Stop 2 of 3: asks").selectOption("predict");
  await expect(stops.nth(1).locator(".stop-asks")).toHaveText(/^Predict: A collection comes next\./);
  await expect(stops).toHaveCount(3);
  await playground.shot("editor-1366");
  await page.locator("#done-editing").click();
  await expect(editor).toBeHidden();
  // Preview opens the lesson at its first stop, as a learner meets it.
  await expect(page.locator("#stop-label")).toHaveText("Stop 1 of 3");
  await expect(page.locator("#stop-next")).toBeFocused();
  await page.locator("#stop-next").click();
  await page.locator("#stop-next").click();
  await expect(page.locator("#stop-label")).toHaveText("Stop 3 of 3");
  await page.locator("#copy-link").click();
  const link = await page.locator("#link-text").inputValue();
  expect(link).toContain("#lesson=");
  expect(link, "markup travels encoded").not.toMatch(/[<>"]/);
  // Copied at the last stop, the link opens the lesson where students begin.
  await expect(page.locator("#link-note")).toHaveText(/^This link opens the lesson at its first stop/);
  await expect(page.locator("#link-other")).toHaveText("Copy the link at stop 3 instead");
  expect(link).toMatch(/&stop=1$/);

  // A fresh page, as a student opens the link: the first stop, the caption
  // as text, and no element made of it.
  const student = await context.newPage();
  playground.watch(student);
  await student.setViewportSize({ width: 1366, height: 768 });
  await student.goto(link);
  await expect(student.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(student.locator("#lesson-title")).toHaveText(TITLE);
  await expect(student.locator("#stop-label")).toHaveText("Stop 1 of 3");
  await expect(student.locator("#stop-caption")).toHaveText(CAPTION);
  // Said as it changes, with its label.
  await expect(student.locator("#stop-said")).toHaveAttribute("role", "status");
  await expect(student.locator("#stop-said #stop-label")).toHaveCount(1);
  expect(await student.locator("#stop-caption *").count()).toBe(0);
  expect(await student.title()).not.toBe("1");
  await expect(student.locator("#stop-back")).toBeDisabled();
  await student.locator("#stop-next").click();
  await expect(student.locator("#stop-label")).toHaveText("Stop 2 of 3");
  await expect(student.locator("#mode")).toHaveValue("predict");
  await expect(student.locator("#question")).toBeVisible();
  const right = answersOfLesson({ ...LESSON, stops: [LESSON.stops[0], LESSON.stops[2], LESSON.stops[3]] })[1];
  await answer(student, right);
  await expect(student.locator("#verdict")).toHaveText(/^Right/);
  // The timeline still steps anywhere; Back then goes to the stop left,
  // and Next to the one after it.
  await stepTo(student, 5);
  await expect(student.locator("#stop-label")).toHaveText("Between the stops: Next goes to stop 3 of 3");
  await student.locator("#stop-back").click();
  await expect(student.locator("#stop-label")).toHaveText("Stop 2 of 3");
  // Back at an answered stop, its verdict is there again, and nothing asked.
  await expect(student.locator("#verdict")).toHaveText(/^Right/);
  await expect(student.locator("#choices")).toBeHidden();
  await student.locator("#stop-next").click();
  await expect(student.locator("#stop-label")).toHaveText("Stop 3 of 3");
  await expect(student.locator("#stop-caption")).toHaveText(LESSON.stops[3].caption);
  await expect(student.locator("#stop-next")).toBeDisabled();
  await student.locator("#stop-back").click();
  await expect(student.locator("#stop-label")).toHaveText("Stop 2 of 3");
  // &stop=N opens stop N.
  await student.goto("about:blank");
  await student.goto(`${link.replace(/&.*/, "")}&stop=3`);
  await expect(student.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(student.locator("#stop-label")).toHaveText("Stop 3 of 3");
});

test("a learner's results saved, then opened by a teacher and replayed answer by answer, read only", async ({
  playground,
}) => {
  const { page } = playground;
  const answers = answersOfLesson(LESSON);
  await playground.open(formatFragment(null, null, { lesson: LESSON, stop: 1 }));
  await answer(page, answers[1]);
  await page.locator("#stop-next").click();
  // The collection's question, answered wrong: nothing freed.
  await answer(page, []);
  await expect(page.locator("#verdict")).toHaveText(/^Not quite/);
  await page.locator("summary", { hasText: "Teach" }).click();
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#save-results").click()]);
  expect(download.suggestedFilename()).toBe("pooled-list-results.json");
  const file = join(mkdtempSync(join(tmpdir(), "results-")), "results.json");
  await download.saveAs(file);
  const saved = JSON.parse(readFileSync(file, "utf8"));
  expect(saved.score).toEqual({ right: 1, wrong: 1, fixed: 0, shown: 0 });
  expect(saved.answers.map((a) => [a.kind, a.step, a.verdict])).toEqual([
    ["predict", 3, "right"],
    ["predict", 16, "wrong"],
  ]);

  // The teacher, in a fresh page.
  await playground.open("");
  await page.locator("summary", { hasText: "Teach" }).click();
  await page.locator("#open-results-file").setInputFiles(file);
  const pane = page.locator("#results-pane");
  await expect(pane).toBeVisible();
  await expect(page.locator("#results-summary")).toContainText("1 of 2 right");
  await expect(page.locator("#results-answer")).toHaveText(
    /^Step 3, .*: the learner said record \d+ \(at \d+\); it was/,
  );
  await expect(page.locator("#timeline")).toHaveValue("3");
  await page.locator("#answer-next").click();
  await expect(page.locator("#results-answer")).toHaveText(
    /^Step 16, .*: the learner said nothing; it was .*\(wrong, at/,
  );
  await expect(page.locator("#timeline")).toHaveValue("16");
  await expect(page.locator("#answer-next")).toBeDisabled();
  // Read only: no question is asked, and the learner's answers stay theirs.
  await expect(page.locator("#question")).toBeHidden();
  await expect(page.locator("#mode")).toHaveValue("watch");

  // A file without the time it was saved opens all the same.
  delete saved.saved;
  writeFileSync(file, JSON.stringify(saved));
  await page.locator("#open-results-file").setInputFiles(file);
  await expect(page.locator("#results-summary")).toHaveText(/^“.*”, not dated: 1 of 2 right/);
  // Typing makes another session, of which the results are not: they close.
  await page.getByLabel("Input").fill("p");
  await page.getByLabel("Input").press("Enter");
  await expect(pane).toBeHidden();

  // A file someone sent that is no results file is refused, and said so.
  writeFileSync(file, '{"format":"pooled-list-results","version":1,"answers":"<b>"}');
  await page.locator("#open-results-file").setInputFiles(file);
  await expect(page.locator("#message")).toHaveText(/The file was not opened\.$/);
  await expect(page.locator("#message")).not.toHaveText(/not opened\..*not opened\./);
});

// A static server on 127.0.0.1 for the course's files: `files` maps a path
// to a file on disk. It records every request.
async function serve(files) {
  const requests = [];
  const types = { ".html": "text/html", ".js": "text/javascript", ".xml": "text/xml" };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    // A browser asks for the site's icon on its own: not the page's doing.
    if (path === "/favicon.ico") {
      response.writeHead(204).end();
      return;
    }
    requests.push(path);
    const file = files(path);
    if (file === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, requests, close: () => server.close() };
}

// A course page as a learning management system makes one: the SCORM 1.2
// run-time (scorm-again's), given what was kept from the launch before
// (window.HELD), and the package's page in a frame.
const COURSE_PAGE = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>A course</title>
<script src="/scorm12.min.js"></script>
<script>
  window.API = new Scorm12API({ autocommit: false, lmsCommitUrl: false, logLevel: 5 });
  window.API.loadFromJSON(window.HELD ?? {}, "cmi");
</script></head>
<body><iframe id="sco" title="The lesson" src="/package/index.html" width="1300" height="740"></iframe></body></html>`;

test("the package for a course reports to a SCORM 1.2 run-time in a course page, and resumes from what it kept", async ({
  playground,
}) => {
  const { page } = playground;
  const unzip = spawnSync("unzip", ["-v"]).error === undefined;
  test.skip(!unzip, "the package is unpacked by unzip (Debian package unzip)");
  await playground.open(formatFragment(null, null, { lesson: LESSON, stop: 0 }));
  await page.locator("summary", { hasText: "Teach" }).click();
  // A pass mark that is no whole percentage makes no package, and says so.
  let downloads = 0;
  page.on("download", () => downloads++);
  await page.locator("#pass-mark").fill("150");
  await page.locator("#course-package").click();
  await expect(page.locator("#message")).toHaveText(/^The pass mark is a whole percentage from 0 to 100/);
  expect(downloads).toBe(0);
  await page.locator("summary", { hasText: "Teach" }).click();
  await page.locator("#pass-mark").fill("50");
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#course-package").click()]);
  expect(download.suggestedFilename()).toMatch(/\.zip$/);
  const work = mkdtempSync(join(tmpdir(), "course-"));
  await download.saveAs(join(work, "package.zip"));
  execFileSync("unzip", ["-q", join(work, "package.zip"), "-d", join(work, "package")]);
  const manifest = readFileSync(join(work, "package", "imsmanifest.xml"), "utf8");
  expect(manifest).toContain("<adlcp:masteryscore>50</adlcp:masteryscore>");
  expect(manifest).toContain('href="index.html"');

  const runtime = fileURLToPath(new URL("node_modules/scorm-again/dist/scorm12.min.js", import.meta.url));
  writeFileSync(join(work, "course.html"), COURSE_PAGE);
  const server = await serve((path) =>
    path === "/course.html"
      ? join(work, "course.html")
      : path === "/scorm12.min.js"
        ? runtime
        : path === "/package/index.html"
          ? join(work, "package", "index.html")
          : null,
  );
  try {
    await page.setViewportSize({ width: 1366, height: 800 });
    await page.goto(`${server.origin}/course.html`);
    const sco = page.frameLocator("#sco");
    await expect(sco.locator("body")).toHaveAttribute("data-ready", "true");
    await expect(sco.locator("#lesson-title")).toHaveText(TITLE);
    await expect(sco.locator("#stop-label")).toHaveText("Stop 1 of 4");
    const answers = answersOfLesson(LESSON);
    await sco.locator("#stop-next").click();
    await answer(sco, answers[1]);
    await sco.locator("#stop-next").click();
    await answer(sco, []);
    const cmi = () => page.evaluate(() => window.API.renderCMIToJSONObject().cmi);
    // Both questions answered, the last stop not reached yet: the state is
    // kept, and no score yet, which a system would judge as final.
    await expect.poll(async () => JSON.parse((await cmi()).suspend_data || "{}").a?.length).toBe(2);
    let held = await cmi();
    expect(held.core.lesson_status).toBe("incomplete");
    expect(held.core.score.raw).toBe("");
    await sco.locator("#stop-next").click();
    await expect.poll(async () => (await cmi()).core.lesson_status).toBe("passed");
    held = await cmi();
    // One of two right: 50, the pass mark.
    expect(held.core.score).toEqual({ raw: "50", min: "0", max: "100" });

    // The next launch: the system hands back what it kept, and the page
    // takes it up, at the last stop, with nothing asked again.
    await page.addInitScript(
      (kept) => {
        window.HELD = kept;
      },
      { core: { lesson_status: held.core.lesson_status, entry: "resume" }, suspend_data: held.suspend_data },
    );
    await page.goto(`${server.origin}/course.html`);
    await expect(sco.locator("body")).toHaveAttribute("data-ready", "true");
    await expect(sco.locator("#stop-label")).toHaveText("Stop 4 of 4");
    await sco.locator("#stop-back").click();
    await expect(sco.locator("#stop-label")).toHaveText("Stop 3 of 4");
    await expect(sco.locator("#question")).toBeVisible();
    await expect(sco.locator("#verdict")).toHaveText(/^Not quite/);
    await expect(sco.locator("#choices")).toBeHidden();
    // Nothing was asked of anyone but the course's own server.
    expect(new Set(server.requests)).toEqual(new Set(["/course.html", "/scorm12.min.js", "/package/index.html"]));
  } finally {
    server.close();
  }
});

// A SPLICE host: the page in its frame, every message from it kept in
// window.heard, and SPLICE.getState answered with window.KEPT.
const SPLICE_HOST = (frame) => `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>A textbook</title>
<script>
  window.heard = [];
  addEventListener("message", (event) => {
    heard.push(event.data);
    if (event.data?.subject === "SPLICE.getState") {
      event.source.postMessage({ subject: "SPLICE.getState.response", message_id: event.data.message_id, state: window.KEPT ?? null }, "*");
    }
  });
</script></head>
<body><iframe id="exercise" title="The lesson" src="${frame}" width="1300" height="740"></iframe></body></html>`;

test("in a SPLICE host's frame, each scored answer is reported with the state, which the next visit takes back", async ({
  playground,
}) => {
  const { page } = playground;
  const lessonLink = pageUrl + formatFragment(null, null, { lesson: LESSON, stop: 1 });
  const work = mkdtempSync(join(tmpdir(), "splice-"));
  writeFileSync(join(work, "host.html"), SPLICE_HOST(lessonLink));
  await page.setViewportSize({ width: 1366, height: 800 });
  await page.goto(pathToFileURL(join(work, "host.html")).href);
  const frame = page.frameLocator("#exercise");
  await expect(frame.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(frame.locator("#stop-label")).toHaveText("Stop 2 of 4");
  const heard = () => page.evaluate(() => window.heard);
  await expect.poll(async () => (await heard()).map((m) => m.subject)).toEqual(["SPLICE.getState"]);
  await answer(frame, answersOfLesson(LESSON)[1]);
  await expect
    .poll(async () => (await heard()).filter((m) => m.subject === "SPLICE.reportScoreAndState").length)
    .toBe(1);
  const report = (await heard()).find((m) => m.subject === "SPLICE.reportScoreAndState");
  // Only the score and the state: one of the lesson's two questions right.
  expect(Object.keys(report).sort()).toEqual(["score", "state", "subject"]);
  expect(report.score).toBe(0.5);
  expect(report.state.a).toHaveLength(1);

  // The next visit: the host hands the state back, and the answer stands.
  await page.addInitScript((kept) => {
    window.KEPT = kept;
  }, report.state);
  await page.goto(pathToFileURL(join(work, "host.html")).href);
  await expect(frame.locator("body")).toHaveAttribute("data-ready", "true");
  await expect(frame.locator("#verdict")).toHaveText(/^Right/);
  await expect(frame.locator("#choices")).toBeHidden();
  // A state of another shape, from anyone, changes nothing.
  await page.evaluate(() =>
    document
      .getElementById("exercise")
      .contentWindow.postMessage({ subject: "SPLICE.getState.response", state: { pl: 1, a: "<b>" } }, "*"),
  );
  await expect(frame.locator("#verdict")).toHaveText(/^Right/);
});

test("a link followed just as the address bar is written back opens the link followed", async ({ playground }) => {
  const { page } = playground;
  await playground.open("");
  await page.locator("#take-tour").click();
  await expect(page.locator("#stop-label")).toHaveText(/^Stop 1 of \d+$/);
  await expect(page).toHaveURL(/#lesson=/);
  const href = await page.locator("#examples a").nth(2).getAttribute("href");
  // The page writes the place shown into the address bar a moment after a
  // change; here it does so between the click and the hashchange event.
  await page.evaluate((link) => {
    const shown = location.hash;
    location.hash = link;
    history.replaceState(history.state, "", shown);
  }, href);
  await expect(page.locator("#lesson-title")).toHaveText("What garbage is");
});

test("the tour: offered on a first visit, each lesson a link in the Lessons menu, taken stop by stop", async ({
  playground,
}) => {
  const { page } = playground;
  await playground.open("");
  await expect(page.locator("#first-steps")).toBeVisible();
  await page.locator("#take-tour").click();
  await expect(page.locator("#stop-label")).toHaveText(/^Stop 1 of \d+$/);
  const first = await page.locator("#lesson-title").textContent();
  await page.locator("summary", { hasText: "Lessons" }).click();
  const lessons = page.locator("#examples a");
  expect(await lessons.count()).toBe(7);
  await expect(lessons.first()).toHaveText(first);
  await lessons.nth(2).click();
  await expect(page.locator("#lesson-title")).toHaveText("What garbage is");
  await expect(page.locator("#stop-caption")).not.toHaveText("");
  await playground.shot("stop-1366");
  // Answering a stop's question keeps the stop, though the verdict's step
  // is where the next stop stands: Next goes to that stop.
  await lessons.nth(6).evaluate((a) => {
    location.hash = `${new URL(a.href).hash}&stop=3`;
  });
  await expect(page.locator("#stop-label")).toHaveText("Stop 3 of 6");
  await answer(page, [-1]);
  await expect(page.locator("#stop-label")).toHaveText("Stop 3 of 6");
  await expect(page.locator("#verdict")).toHaveText(/^Right/);
  await page.locator("#stop-next").click();
  await expect(page.locator("#stop-label")).toHaveText("Stop 4 of 6");
  // At the end of a lesson of the tour, the next lesson.
  await lessons.nth(6).evaluate((a) => {
    location.hash = `${new URL(a.href).hash}&stop=6`;
  });
  await expect(page.locator("#stop-label")).toHaveText("Stop 6 of 6");
  await expect(page.locator("#next-lesson")).toBeHidden();
  await lessons.nth(5).evaluate((a) => {
    location.hash = `${new URL(a.href).hash}&stop=99`;
  });
  await expect(page.locator("#next-lesson-link")).toHaveText("Next lesson: Running out of memory");
  await playground.open(`${formatFragment(null, null, { lesson: LESSON, stop: 0 })}&scheme=dark`, {
    width: 390,
    height: 844,
  });
  // On a phone the lesson opens where its caption is.
  await expect(page.locator("#stop-said")).toBeInViewport();
  await playground.shot("stop-390-dark");
});

test("an accessibility audit finds nothing in a lesson and in its editor, at 1280, 1024 and 360 px, in light and dark", async ({
  playground,
}) => {
  const { page } = playground;
  const axe = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  for (const width of [1280, 1024, 360]) {
    for (const scheme of ["light", "dark"]) {
      for (const editing of [false, true]) {
        await playground.open(formatFragment(null, null, { lesson: LESSON, stop: 1 }), { width, height: 800, scheme });
        if (editing) {
          await page.locator("summary", { hasText: "Teach" }).click();
          await page.locator("#write-lesson").click();
          await page.keyboard.press("Escape");
          await expect(page.locator("#stop-list > li")).toHaveCount(4);
        }
        await page.evaluate(axe);
        const violations = await page.evaluate(async () => {
          const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
          return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        });
        expect(violations, `${width} ${scheme}${editing ? " editing" : ""}`).toEqual([]);
      }
    }
  }
});

test("a lesson printed is a handout: its title, and each stop with its caption and drawing", async ({ playground }) => {
  const { page } = playground;
  await playground.open(formatFragment(null, null, { lesson: LESSON, stop: 1 }), { width: 1280, height: 800 });
  await page.emulateMedia({ media: "print" });
  const handout = page.locator("#handout");
  await expect(handout).toBeVisible();
  await expect(handout.locator("h2")).toHaveText(TITLE);
  await expect(handout.locator(".handout-stop")).toHaveCount(4);
  await expect(handout.locator(".handout-stop .stop-caption").first()).toHaveText(CAPTION);
  await expect(handout.locator(".handout-stop svg")).toHaveCount(4);
  // On paper a stop's question is asked as a worksheet asks it.
  await expect(handout.locator(".handout-asks")).toHaveText([
    /^Predict: The pool hands out a record next\. Which one\? \(insert \d+\)$/,
    "Predict: A collection comes next. Which records will it free?",
  ]);
  const pdf = join(screenshots, "lesson-handout.pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4" }));
  const pdftoppm = spawnSync("pdftoppm", ["-v"]).error === undefined;
  test.skip(!pdftoppm, "the picture of the handout needs pdftoppm (Debian package poppler-utils)");
  const made = spawnSync("pdftoppm", [
    "-png",
    "-r",
    "60",
    "-f",
    "1",
    "-l",
    "2",
    pdf,
    join(screenshots, "lesson-handout"),
  ]);
  expect(made.status, made.stderr.toString()).toBe(0);
});
