// SCORM 1.2: the manifest that lets a learning management system import the
// page as a package, the values the page reports to the system's run-time
// API, the state it leaves there to resume from (course_state.js's, in
// cmi.suspend_data), and the search for that API up the frames and openers
// of the page's window. Pure: the page hands in
// its window and calls what this finds.

import { asciiJson, courseScore, packState, readState } from "./course_state.js";
import { isWhole, parsedJson } from "./untrusted.js";

// --- The manifest -------------------------------------------------------------

// Characters XML 1.0 can not hold, and lone surrogates.
const NOT_XML = /[^\t\n\r\u0020-\ud7ff\ue000-\ufffd\u{10000}-\u{10ffff}]/gu;

// Text or an attribute's value as XML writes it.
export function xmlText(text) {
  return text
    .replace(NOT_XML, "")
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&apos;");
}

// An identifier as an XML ID holds one: a letter or "_" first, then letters,
// digits, ".", "-" and "_"; anything else becomes "-".
export function xmlId(text) {
  const id = String(text).replace(/[^A-Za-z0-9._-]/g, "-");
  return /^[A-Za-z_]/.test(id) ? id : `_${id}`;
}

// A mastery score as SCORM 1.2 has it: a whole percentage, 0 to 100.
export const isThreshold = (value) => isWhole(value) && value <= 100;

// imsmanifest.xml of a package of one SCO, the page `launch`, that reports
// to the run-time: IMS Content Packaging 1.1.2 with ADL's SCORM 1.2
// extensions. `files` are every file of the package but the manifest;
// `threshold`, where it is a whole percentage, becomes the item's
// adlcp:masteryscore, which the system may judge the score by. The schemas
// are not in the package, so the manifest does not point to them: systems
// read a manifest by its namespaces.
export function scormManifest({ identifier, title, launch = "index.html", files = [launch], threshold = null }) {
  const id = xmlId(identifier);
  const name = xmlText(title);
  const href = (file) => xmlText(encodeURI(file));
  const mastery = isThreshold(threshold) ? `\n        <adlcp:masteryscore>${threshold}</adlcp:masteryscore>` : "";
  const fileLines = files.map((file) => `\n      <file href="${href(file)}"/>`).join("");
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="${id}" version="1.0"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="${id}-organization">
    <organization identifier="${id}-organization">
      <title>${name}</title>
      <item identifier="${id}-item" identifierref="${id}-resource" isvisible="true">
        <title>${name}</title>${mastery}
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="${id}-resource" type="webcontent" adlcp:scormtype="sco" href="${href(launch)}">${fileLines}
    </resource>
  </resources>
</manifest>
`;
}

// --- The score and the status -----------------------------------------------

// The cmi.core values to set, by name, in the order to set them:
//   lesson_status: "incomplete" until every question is answered and the
//     last stop reached; then "passed" or "failed" by `threshold` (a whole
//     percentage), or "completed" where there is none;
//   score.raw, min and max, once the status is one of those three and the
//     lesson asks anything. Not before: a system that has a mastery score
//     judges whatever raw score it holds when a launch ends, and would fail
//     a learner who stopped halfway to come back later;
//   exit: "suspend" while incomplete, so that the system keeps the state for
//     the next launch to resume from, else "" (a finished attempt).
export function scormValues(tally, threshold = null) {
  const score = courseScore(tally);
  const finished = tally.finished !== false && (score === null || score.answered >= score.total);
  let status = "incomplete";
  if (finished)
    status = score === null || !isThreshold(threshold) ? "completed" : score.raw >= threshold ? "passed" : "failed";
  const values = { "cmi.core.lesson_status": status };
  if (finished && score !== null) {
    values["cmi.core.score.raw"] = String(score.raw);
    values["cmi.core.score.min"] = "0";
    values["cmi.core.score.max"] = "100";
  }
  values["cmi.core.exit"] = finished ? "" : "suspend";
  return values;
}

// --- The state to resume from -------------------------------------------------

// cmi.suspend_data holds at most 4096 characters in SCORM 1.2.
export const SUSPEND_LIMIT = 4096;

// The state as cmi.suspend_data holds it.
export const suspendData = (state) => asciiJson(packState(state, SUSPEND_LIMIT));

// Reads cmi.suspend_data, which comes from the system and, before it, from
// whatever wrote there: { state, notes }, or { error }, or null where there
// is none (a first launch).
export function readSuspendData(text) {
  if (text === "" || text === undefined || text === null) return null;
  if (typeof text !== "string" || text.length > 64 * 1024) {
    return { error: "The saved state is not one this page writes, so the course starts afresh." };
  }
  const value = parsedJson(text);
  if (value === undefined)
    return { error: "The saved state is not one this page writes, so the course starts afresh." };
  return readState(value);
}

// --- Finding the run-time API -------------------------------------------------

// How far up the frames the search goes, as ADL's own search does.
const MOST_PARENTS = 10;

// A property read the way another origin's window allows, or not.
function read(object, key) {
  try {
    return object?.[key];
  } catch {
    return undefined;
  }
}

const API_FUNCTIONS = ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit", "LMSGetLastError"];
const absent = (value) => value === null || value === undefined;
const isApi = (api) => !absent(api) && API_FUNCTIONS.every((name) => typeof read(api, name) === "function");

// The API in `win` or a window above it, and the topmost window reached.
function searchUp(win) {
  let w = win;
  for (let level = 0; !absent(w) && level <= MOST_PARENTS; level++) {
    const api = read(w, "API");
    if (isApi(api)) return { api, top: w };
    const parent = read(w, "parent");
    if (absent(parent) || parent === w) break;
    w = parent;
  }
  return { api: null, top: w };
}

// The SCORM 1.2 run-time API for the page in `win`, a window or any object
// of that shape ({ API?, parent, opener? }): first up the chain of parents
// (at most 10 levels), then up the chain of the window that opened it, or
// of the one that opened the topmost window reached; null where there is
// none. A window of another origin that will not be read ends its chain.
export function findScormApi(win) {
  const here = searchUp(win);
  if (here.api !== null) return here.api;
  for (const opener of [read(win, "opener"), read(here.top, "opener")]) {
    if (absent(opener)) continue;
    const found = searchUp(opener).api;
    if (found !== null) return found;
  }
  return null;
}
