#pragma once

#include <array>
#include <cstdint>

#include "pool/record.h"

// Actions: the elementary things the pool and the list do, one at a time,
// told to a watcher so that the playground can show its algorithms at work,
// each beside the line of this source that does it.
//
// Watchers exist only in a build that defines POOLED_LIST_WATCHERS: the
// playground's engine, and the tests of the watchers. Everywhere else
// POOL_ACTION and POOL_FRAME expand to nothing and the pool and the input
// carry no watcher at all, so the console program is compiled as if none of
// this were written: a watcher that is merely unset would still cost a test
// at every action, and the pool an extra call in its scan's inner loop.

// What an action did. `record` and `field` say what it touched.
enum class ActionKind : std::uint8_t {
  // The scan looks at the record under the cursor: in use, it passes it;
  // free, it claims it. Either way the cursor has moved on.
  scanPasses = 0,
  scanClaims = 1,
  // The cursor is past the last record: this scan found nothing.
  scanRunsOff = 2,
  // The collection: every mark set to free; one record of the chain from
  // the head marked in use; the cursor back at record 0.
  collectionClears = 3,
  collectionMarks = 4,
  collectionRewinds = 5,
  // Insertion writes the key and the link of the record handed out, then
  // moves the head to it; or finds no record at all.
  insertWritesKey = 6,
  insertWritesNext = 7,
  insertMovesHead = 8,
  insertFails = 9,
  // Delete compares one record's key; unlinks the record found by moving the
  // head or rewriting the link of the record before it; or reaches the end.
  deleteCompares = 10,
  deleteMovesHead = 11,
  deleteRelinks = 12,
  deleteMisses = 13,
  // The sort cuts a run in two; a merge takes the first record of the
  // merged run, then links each record it takes after the last, then links
  // what is left of the other run; the sorted chain becomes the list.
  sortSplits = 14,
  mergeTakesFirst = 15,
  mergeTakes = 16,
  mergeAppendsRest = 17,
  sortMovesHead = 18,
};

// Whether the statement of an action writes anything. One that only looks
// (a test, a return) leaves the pool as it found it, and the statements after
// it may change the pool before anything else is told: the scan moves its
// cursor on before it looks at the next record.
constexpr bool writes(ActionKind kind) {
  switch (kind) {
    case ActionKind::scanPasses:
    case ActionKind::scanRunsOff:
    case ActionKind::insertFails:
    case ActionKind::deleteCompares:
    case ActionKind::deleteMisses:
    case ActionKind::mergeTakesFirst:
      return false;
    default:
      return true;
  }
}

enum class ActionField : std::uint8_t {
  none = 0,
  key = 1,
  next = 2,
  mark = 3,
  head = 4,
  cursor = 5
};

// Where an action happened: the line of the statement that does it.
struct ActionSite {
  const char* file;
  const char* function;
  std::int32_t line;
};

struct Action {
  ActionKind kind;
  ActionField field;
  // The record touched; NIL where only the head or the cursor was.
  RecordAddress record;
  // What else the action tells, by kind, NIL where unused. A split: the
  // heads of the two runs it leaves. A merge: the heads of what is left of
  // the two runs and the head of the merged run so far. Delete: the record
  // it unlinks.
  std::array<RecordAddress, 3> operands;
  ActionSite site;
};

// Told of every action, and of entering and leaving each function that
// tells any, so that it knows the calls that led to an action. Any pointer
// may be null.
struct ActionWatcher {
  void (*act)(void* context, const Action& action) = nullptr;
  void (*enter)(void* context, const ActionSite& site) = nullptr;
  void (*leave)(void* context) = nullptr;
  void* context = nullptr;
};

#ifdef POOLED_LIST_WATCHERS

// Tells the watcher of `pool` about the function it is in, for its whole
// body; `site.line` is the first line of that body.
class ActionFrame {
 public:
  ActionFrame(const ActionWatcher& watcher, const ActionSite& site) : watcher_(watcher) {
    if (watcher_.enter != nullptr) {
      watcher_.enter(watcher_.context, site);
    }
  }
  ~ActionFrame() {
    if (watcher_.leave != nullptr) {
      watcher_.leave(watcher_.context);
    }
  }
  ActionFrame(const ActionFrame&) = delete;
  ActionFrame& operator=(const ActionFrame&) = delete;

 private:
  const ActionWatcher& watcher_;
};

// Written on the line before the statement that does the action, so the site
// is that statement's first line, however it wraps. Where the statement
// writes, the watcher sees the pool as the statement leaves it once anything
// else is told: the next action, a frame, or a step of its own.
#define POOL_ACTION(pool, kind, field, record, ...)                 \
  (pool).tellAction(ActionKind::kind, ActionField::field, (record), \
                    ActionSite{__FILE__, __func__, __LINE__ + 1} __VA_OPT__(, ) __VA_ARGS__)
// The same, told only when `condition` holds.
#define POOL_ACTION_IF(condition, ...) \
  ((condition) ? POOL_ACTION(__VA_ARGS__) : static_cast<void>(0))
// Written on the line after a one-line statement that did the action, where
// the action's operands are what that statement worked out: the site is
// that statement's line.
#define POOL_ACTION_DONE(pool, kind, field, record, ...)            \
  (pool).tellAction(ActionKind::kind, ActionField::field, (record), \
                    ActionSite{__FILE__, __func__, __LINE__ - 1} __VA_OPT__(, ) __VA_ARGS__)
#define POOL_FRAME(pool) \
  const ActionFrame actionFrame((pool).actionWatcher(), ActionSite{__FILE__, __func__, __LINE__})

#else

#define POOL_ACTION(...) static_cast<void>(0)
#define POOL_ACTION_IF(...) static_cast<void>(0)
#define POOL_ACTION_DONE(...) static_cast<void>(0)
#define POOL_FRAME(pool) static_cast<void>(0)

#endif
