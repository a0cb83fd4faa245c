// SPLICE, the messages by which a page in a frame of a course page reports
// a score and keeps its state there. As the protocol's own frame script
// reads it, each message is an object posted with postMessage, named by its
// `subject`, with a `message_id` to pair a request with its response:
//   { subject: "SPLICE.reportScoreAndState", score: 0 to 1, state }
//       from the frame, after each scored answer; no response;
//   { subject: "SPLICE.getState", message_id }
//       from the frame, at its start, asking for the state it reported last;
//   { subject: "SPLICE.getState.response", message_id, state, error? }
//       the course page's answer; state undefined or null where it keeps none.
// The page also answers a SPLICE.getState that a course page sends it, with
// its state. It sends nothing but its score and its state, and takes back
// only a state of the shape it writes: any page may post to a frame.

import { isRecord, own } from "./untrusted.js";
import { courseScore, packState, readState } from "./course_state.js";

export const REPORT = "SPLICE.reportScoreAndState";
export const GET_STATE = "SPLICE.getState";
export const GET_STATE_RESPONSE = "SPLICE.getState.response";

// A course page stores the state, not a system's 4096 characters: this
// bounds it all the same, against an answer log that never ends.
export const SPLICE_STATE_LIMIT = 64 * 1024;

// The state as the page sends it: packState's object, whose shape
// readSpliceState takes back.
export const spliceState = (state) => packState(state, SPLICE_STATE_LIMIT);

// Reads a state that a course page hands back: { state, notes } or { error },
// as readState has them.
export const readSpliceState = (state) => readState(state);

// The report after a scored answer: the tally's score as a fraction (0 for a
// lesson that asks nothing) and the state.
export function spliceReport(tally, state) {
  return { subject: REPORT, score: courseScore(tally)?.fraction ?? 0, state: spliceState(state) };
}

// The request for the state, at the start.
export const spliceGetState = (messageId) => ({
  subject: GET_STATE,
  ...(messageId === undefined ? {} : { message_id: messageId }),
});

// The answer to a course page's SPLICE.getState.
export const spliceStateResponse = (messageId, state) => ({
  subject: GET_STATE_RESPONSE,
  ...(messageId === undefined ? {} : { message_id: messageId }),
  state: spliceState(state),
});

// A message id worth echoing: a short string or a whole number.
function messageId(value) {
  if (typeof value === "string" && value.length <= 128) return value;
  if (Number.isSafeInteger(value)) return value;
  return undefined;
}

// Reads a message posted to the page, from anyone: null unless it is one of
//   { subject: "SPLICE.getState", messageId? }
//   { subject: "SPLICE.getState.response", messageId?, state, notes }
//       state null where the course page keeps none or sent one not of the
//       page's shape (notes then say so).
export function readSpliceMessage(data) {
  if (!isRecord(data)) return null;
  const subject = own(data, "subject");
  const id = messageId(own(data, "message_id"));
  const withId = id === undefined ? {} : { messageId: id };
  if (subject === GET_STATE) return { subject, ...withId };
  if (subject !== GET_STATE_RESPONSE) return null;
  const sent = own(data, "state");
  if (sent === undefined || sent === null) return { subject, ...withId, state: null, notes: [] };
  const read = readSpliceState(sent);
  if (read.error) return { subject, ...withId, state: null, notes: [read.error] };
  return { subject, ...withId, state: read.state, notes: read.notes };
}
