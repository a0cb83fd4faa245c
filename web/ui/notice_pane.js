// The page's two lines of news: the message under the bar, an alert for
// what went wrong (a link that could not be read, a session refused), and
// the status line under the session's buttons, which a screen reader
// reads out as it changes.

const $ = (id) => document.getElementById(id);

export class NoticePane {
  constructor() {
    this.message = $("message");
    this.status = $("status");
  }

  show(state) {
    this.message.textContent = state.message;
    this.message.hidden = state.message === "";
    this.status.textContent = state.status;
  }
}
