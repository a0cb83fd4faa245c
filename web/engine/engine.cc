// The playground's engine: the console program's own command loop, pool and
// list, run on a whole session held in memory, recording every state it
// passes through.
//
// JavaScript writes the session's input into the input area and calls run.
// The program then runs on it exactly as on a pipe, its output landing in the
// output area, and a step is recorded each time it is about to read a word or
// an integer, and right after each collection. A step holds the ten records,
// the cursor, the head, the operation count, and how far the input and the
// output had got. Steps are kept column by column, so that JavaScript reads
// each field as one typed array.
//
// Actions, the elementary things the pool and the list do between two steps
// (pool/action.h), are many times more than steps: a run only counts them.
// JavaScript then asks for those of a few steps, and the engine replays that
// part alone, resuming from the state recorded at the read before it,
// recording each action with the pool as the action left it, where it
// happened in the source, and the calls that led there.
//
// All storage is static and sized by the limits below, so the module's memory
// never grows: a run that would pass a limit is stopped at the next read and
// refused whole, never cut short silently.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/command_loop.h"
#include "io/input.h"
#include "io/output.h"
#include "list/pooled_list.h"
#include "pool/action.h"
#include "pool/record_pool.h"

namespace {

// Room for the benchmark's 100,000-command session (600 KiB in, 13 MiB out,
// some 220,000 steps) with some to spare; all of it together stays under
// 64 MiB.
constexpr std::uint32_t INPUT_LIMIT = 1U << 20;
constexpr std::uint32_t OUTPUT_LIMIT = 16U << 20;
constexpr std::uint32_t STEP_LIMIT = 400000;
// A step has at most about a hundred actions (a sort of ten records), so
// this holds a command of several hundred keys; a longer part is cut at a
// step, never inside one.
constexpr std::uint32_t ACTION_LIMIT = 1U << 16;
// Distinct places in the source and chains of calls: a few dozen of each.
constexpr std::uint32_t SITE_LIMIT = 255;
constexpr std::uint32_t PATH_LIMIT = 255;
constexpr std::uint32_t FRAME_LIMIT = 16;

enum class StepKind : std::uint8_t { word = 0, integer = 1, collection = 2 };

// How a run ended. The first three are the program's own ends; the others
// name the limit that a refused session passed.
enum class Outcome : std::int32_t {
  quit = 0,
  endOfInputAtWord = 1,
  endOfInputAtInteger = 2,
  inputLimit = 3,
  outputLimit = 4,
  stepLimit = 5,
};

struct Steps {
  std::uint32_t count;
  std::array<std::uint8_t, STEP_LIMIT> kind;
  std::array<std::int8_t, STEP_LIMIT> cursor;  // a slot, 0 to POOL_RECORDS
  std::array<std::int8_t, STEP_LIMIT> head;
  // At most one operation per integer read, so never more than the steps.
  std::array<std::uint32_t, STEP_LIMIT> operationCount;
  std::array<std::uint32_t, STEP_LIMIT> inputEnd;   // bytes consumed
  std::array<std::uint32_t, STEP_LIMIT> outputEnd;  // bytes written
  // POOL_RECORDS entries per step, in slot order.
  std::array<std::int32_t, STEP_LIMIT * POOL_RECORDS> key;
  std::array<std::int8_t, STEP_LIMIT * POOL_RECORDS> next;
  std::array<std::int8_t, STEP_LIMIT * POOL_RECORDS> mm;
  // How many actions come after the step, before the next one.
  std::array<std::uint16_t, STEP_LIMIT> actions;
};

// The actions of the part last replayed, column by column as steps are, and
// the tables their sites and paths index, which only ever grow: a site or a
// path keeps its number across runs.
struct Actions {
  std::uint32_t count;
  std::array<std::uint8_t, ACTION_LIMIT> kind;
  std::array<std::uint8_t, ACTION_LIMIT> field;
  std::array<std::uint32_t, ACTION_LIMIT> step;  // the step it comes after
  std::array<std::int8_t, ACTION_LIMIT> record;
  std::array<std::int8_t, ACTION_LIMIT * 3> operands;
  std::array<std::uint8_t, ACTION_LIMIT> site;
  std::array<std::uint8_t, ACTION_LIMIT> path;
  std::array<std::int8_t, ACTION_LIMIT> cursor;
  std::array<std::int8_t, ACTION_LIMIT> head;
  std::array<std::int32_t, ACTION_LIMIT * POOL_RECORDS> key;
  std::array<std::int8_t, ACTION_LIMIT * POOL_RECORDS> next;
  std::array<std::int8_t, ACTION_LIMIT * POOL_RECORDS> mm;
};

// Places in the source: those of actions, and the first lines of the
// functions they are in. File and function are NUL-terminated strings in
// the module's memory.
struct Sites {
  std::uint32_t count;
  std::array<const char*, SITE_LIMIT> file;
  std::array<const char*, SITE_LIMIT> function;
  std::array<std::int32_t, SITE_LIMIT> line;
};

// Chains of calls as a tree: path 0 is no call at all; every other path is
// its parent and one more call, of the function whose first line is `site`,
// the `ordinal`th call that the parent's function made of functions that
// tell actions (0 for the outermost, which is called from elsewhere).
struct Paths {
  std::uint32_t count;
  std::array<std::uint8_t, PATH_LIMIT> parent;
  std::array<std::uint8_t, PATH_LIMIT> site;
  std::array<std::uint8_t, PATH_LIMIT> ordinal;
};

// The areas JavaScript reads and writes, and the buffers of the program's
// Input and Output, which are as large as the console program's.
std::array<char, INPUT_LIMIT> inputArea;
std::array<char, OUTPUT_LIMIT> outputArea;
std::array<char, 65536> inputBuffer;
std::array<char, 4096> outputBuffer;
Steps steps;
Actions actions;
Sites sites{1, {}, {}, {}};
Paths paths{1, {}, {}, {}};
// The length of the session last run, which stays in the input area.
std::uint32_t sessionLength = 0;

// The session's bytes, handed to the Input in blocks as a pipe would; a
// replay puts a command word in front of them.
struct SessionSource {
  std::span<const char> rest;
  std::span<const char> prefix = {};

  static std::size_t read(void* context, std::span<char> into) {
    auto* self = static_cast<SessionSource*>(context);
    std::span<const char>& from = self->prefix.empty() ? self->rest : self->prefix;
    const std::size_t n = std::min(into.size(), from.size());
    std::copy_n(from.data(), n, into.data());
    from = from.subspan(n);
    return n;
  }
};

// White space as the program's input reads it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where a replay's output goes: nowhere. The run before it kept the output.
struct Discard {
  static bool write(void* /*context*/, std::string_view /*bytes*/) { return true; }
};

// Collects the output in the output area; refuses a flush that would pass
// the limit, which ends the run at the next read.
struct OutputArea {
  std::uint32_t length = 0;
  bool overflowed = false;

  static bool write(void* context, std::string_view bytes) {
    auto* self = static_cast<OutputArea*>(context);
    if (bytes.size() > OUTPUT_LIMIT - self->length) {
      self->overflowed = true;
      return false;
    }
    std::copy_n(bytes.data(), bytes.size(), outputArea.data() + self->length);
    self->length += static_cast<std::uint32_t>(bytes.size());
    return true;
  }
};

// The state of the pool and the list, in slot order, as a step or an action
// keeps it.
struct Snapshot {
  std::array<std::int32_t, POOL_RECORDS> key;
  std::array<std::int8_t, POOL_RECORDS> next;
  std::array<std::int8_t, POOL_RECORDS> mm;
  std::int8_t cursor;
  std::int8_t head;
};

Snapshot snapshotOf(const RecordPool& pool, const PooledList& list) {
  Snapshot s{};
  for (std::int32_t slot = 0; slot < POOL_RECORDS; ++slot) {
    const RecordAddress a = addressOfSlot(slot);
    const auto at = static_cast<std::size_t>(slot);
    s.key[at] = pool.keyOf(a);
    s.next[at] = static_cast<std::int8_t>(pool.nextOf(a));
    s.mm[at] = static_cast<std::int8_t>(pool.isInUse(a) ? MM_IN_USE : MM_FREE);
  }
  s.cursor = static_cast<std::int8_t>(pool.cursor());
  s.head = static_cast<std::int8_t>(list.head());
  return s;
}

// Writes `s` into row `n` of a set of columns, steps' or actions'.
template <typename Columns>
void store(Columns& columns, std::uint32_t n, const Snapshot& s) {
  columns.cursor[n] = s.cursor;
  columns.head[n] = s.head;
  const std::size_t at = std::size_t{n} * POOL_RECORDS;
  std::copy(s.key.begin(), s.key.end(), columns.key.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(s.next.begin(), s.next.end(), columns.next.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(s.mm.begin(), s.mm.end(), columns.mm.begin() + static_cast<std::ptrdiff_t>(at));
}

// Whether row `n` of the steps holds `s`.
bool stepHolds(std::uint32_t n, const Snapshot& s) {
  const std::size_t at = std::size_t{n} * POOL_RECORDS;
  return steps.cursor[n] == s.cursor && steps.head[n] == s.head &&
         std::equal(s.key.begin(), s.key.end(),
                    steps.key.begin() + static_cast<std::ptrdiff_t>(at)) &&
         std::equal(s.next.begin(), s.next.end(),
                    steps.next.begin() + static_cast<std::ptrdiff_t>(at)) &&
         std::equal(s.mm.begin(), s.mm.end(), steps.mm.begin() + static_cast<std::ptrdiff_t>(at));
}

std::uint8_t siteNumber(const ActionSite& site) {
  for (std::uint32_t i = 1; i < sites.count; ++i) {
    if (sites.line[i] == site.line && sites.file[i] == site.file &&
        sites.function[i] == site.function) {
      return static_cast<std::uint8_t>(i);
    }
  }
  if (sites.count == SITE_LIMIT) {
    return 0;
  }
  sites.file[sites.count] = site.file;
  sites.function[sites.count] = site.function;
  sites.line[sites.count] = site.line;
  return static_cast<std::uint8_t>(sites.count++);
}

std::uint8_t pathNumber(std::uint8_t parent, std::uint8_t site, std::uint8_t ordinal) {
  for (std::uint32_t i = 1; i < paths.count; ++i) {
    if (paths.parent[i] == parent && paths.site[i] == site && paths.ordinal[i] == ordinal) {
      return static_cast<std::uint8_t>(i);
    }
  }
  if (paths.count == PATH_LIMIT) {
    return 0;
  }
  paths.parent[paths.count] = parent;
  paths.site[paths.count] = site;
  paths.ordinal[paths.count] = ordinal;
  return static_cast<std::uint8_t>(paths.count++);
}

// Writes a step each time the input or the pool tells it something, and
// counts the actions in between.
class Recorder {
 public:
  Recorder(const RecordPool& pool, const PooledList& list, const Input& in, const Output& out,
           const OutputArea& written)
      : pool_(pool), list_(list), in_(in), out_(out), written_(written) {}

  static bool onRead(void* context, Input::ReadKind kind) {
    return static_cast<Recorder*>(context)->record(
        kind == Input::ReadKind::word ? StepKind::word : StepKind::integer);
  }
  static void onCollection(void* context) {
    static_cast<Recorder*>(context)->record(StepKind::collection);
  }
  static void onAction(void* /*context*/, const Action& /*action*/) {
    ++steps.actions[steps.count - 1];
  }

  // The kind of the last read, which is where an ended input was found.
  [[nodiscard]] StepKind lastReadKind() const { return lastReadKind_; }
  [[nodiscard]] bool overflowed() const { return overflowed_; }

 private:
  // False once there is no room: the run must stop there.
  bool record(StepKind kind) {
    if (steps.count == STEP_LIMIT) {
      overflowed_ = true;
      return false;
    }
    if (kind != StepKind::collection) {
      lastReadKind_ = kind;
    }
    const std::uint32_t n = steps.count++;
    steps.kind[n] = static_cast<std::uint8_t>(kind);
    steps.operationCount[n] = static_cast<std::uint32_t>(list_.operationCount());
    steps.inputEnd[n] = static_cast<std::uint32_t>(in_.consumed());
    // A collection may come while a line is still pending: it counts as
    // written, since the program has written it.
    steps.outputEnd[n] = written_.length + static_cast<std::uint32_t>(out_.pending());
    steps.actions[n] = 0;
    store(steps, n, snapshotOf(pool_, list_));
    return true;
  }

  const RecordPool& pool_;
  const PooledList& list_;
  const Input& in_;
  const Output& out_;
  const OutputArea& written_;
  StepKind lastReadKind_ = StepKind::word;
  // Set when a step found no room, even one after a collection, which can
  // not stop the run itself: the next read does.
  bool overflowed_ = false;
};

// Replays a part of the last run from the read step `start`, counting the
// steps as the run did, and records the actions that come after steps
// `from` to `to` - 1. Every step it passes must hold what the run recorded;
// a replay that differs is a bug, which it reports.
class Replayer {
 public:
  Replayer(const RecordPool& pool, const PooledList& list, std::uint32_t start, std::uint32_t first,
           std::uint32_t from, std::uint32_t to)
      : pool_(pool), list_(list), start_(start), current_(first), from_(from), to_(to) {
    actions.count = 0;
  }

  static bool onRead(void* context, Input::ReadKind /*kind*/) {
    return static_cast<Replayer*>(context)->step();
  }
  static void onCollection(void* context) { static_cast<Replayer*>(context)->step(); }
  static void onAction(void* context, const Action& action) {
    static_cast<Replayer*>(context)->act(action);
  }
  static void onEnter(void* context, const ActionSite& site) {
    static_cast<Replayer*>(context)->enter(site);
  }
  static void onLeave(void* context) { static_cast<Replayer*>(context)->leave(); }

  // The step before which every action was recorded: `to`, or the step of
  // the first action that found no room.
  [[nodiscard]] std::uint32_t recordedTo() const { return recordedTo_; }
  [[nodiscard]] bool diverged() const { return diverged_; }
  void finish() { flush(); }

 private:
  // False at step `to`, which ends the replay.
  bool step() {
    flush();
    ++current_;
    if (current_ >= start_ && !stepHolds(current_, snapshotOf(pool_, list_))) {
      diverged_ = true;
    }
    return current_ < to_;
  }

  void act(const Action& action) {
    flush();
    if (current_ < from_ || current_ >= recordedTo_) {
      return;
    }
    if (actions.count == ACTION_LIMIT) {
      recordedTo_ = current_;
      // Whatever this step had recorded goes too: steps are whole or absent.
      while (actions.count > 0 && actions.step[actions.count - 1] == current_) {
        --actions.count;
      }
      return;
    }
    const std::uint32_t n = actions.count++;
    actions.kind[n] = static_cast<std::uint8_t>(action.kind);
    actions.field[n] = static_cast<std::uint8_t>(action.field);
    actions.step[n] = current_;
    actions.record[n] = static_cast<std::int8_t>(action.record);
    for (std::size_t i = 0; i < action.operands.size(); ++i) {
      actions.operands[std::size_t{n} * 3 + i] = static_cast<std::int8_t>(action.operands[i]);
    }
    actions.site[n] = siteNumber(action.site);
    actions.path[n] = depth_ == 0 ? 0 : frames_[depth_ - 1].path;
    pending_ = n;
    isPending_ = true;
    if (!writes(action.kind)) {
      flush();
    }
  }

  void enter(const ActionSite& site) {
    flush();
    if (depth_ == FRAME_LIMIT) {
      ++lost_;
      return;
    }
    std::uint8_t parent = 0;
    std::uint8_t ordinal = 0;
    if (depth_ > 0) {
      Frame& caller = frames_[depth_ - 1];
      parent = caller.path;
      ordinal = caller.calls++;
    }
    frames_[depth_++] = Frame{pathNumber(parent, siteNumber(site), ordinal), 0};
  }

  void leave() {
    flush();
    if (lost_ > 0) {
      --lost_;
    } else if (depth_ > 0) {
      --depth_;
    }
  }

  // The pool as the last action left it, now that something else happens.
  void flush() {
    if (isPending_) {
      store(actions, pending_, snapshotOf(pool_, list_));
      isPending_ = false;
    }
  }

  struct Frame {
    std::uint8_t path;
    std::uint8_t calls;
  };

  const RecordPool& pool_;
  const PooledList& list_;
  std::uint32_t start_;
  std::uint32_t current_;
  std::uint32_t from_;
  std::uint32_t to_;
  std::uint32_t recordedTo_ = to_;
  bool diverged_ = false;
  std::uint32_t pending_ = 0;
  bool isPending_ = false;
  std::array<Frame, FRAME_LIMIT> frames_{};
  std::uint32_t depth_ = 0;
  std::uint32_t lost_ = 0;
};

OutputArea written;

}  // namespace

// Assertions stay on, as in the console program; a failed one is a bug, and
// the module has nothing to report it with but a trap.
extern "C" void __assert_fail(const char* /*expression*/, const char* /*file*/, int /*line*/,
                              const char* /*function*/) {  // NOLINT
  __builtin_trap();
}

#define EXPORT(name) extern "C" __attribute__((export_name(#name)))

EXPORT(inputArea) char* exportedInputArea() { return inputArea.data(); }
EXPORT(inputLimit) std::uint32_t exportedInputLimit() { return INPUT_LIMIT; }
EXPORT(outputLimit) std::uint32_t exportedOutputLimit() { return OUTPUT_LIMIT; }
EXPORT(stepLimit) std::uint32_t exportedStepLimit() { return STEP_LIMIT; }

// Runs the program on the first `length` bytes of the input area; returns an
// Outcome.
EXPORT(run) std::int32_t run(std::uint32_t length) {
  steps.count = 0;
  actions.count = 0;
  sessionLength = 0;
  written = OutputArea{};
  if (length > INPUT_LIMIT) {
    return static_cast<std::int32_t>(Outcome::inputLimit);
  }
  SessionSource source{std::span<const char>(inputArea.data(), length)};
  Output out(&OutputArea::write, &written, outputBuffer);
  Input in(&SessionSource::read, &source, inputBuffer, out);
  RecordPool pool;
  PooledList list(pool);
  CommandLoop loop(pool, list, in, out);
  Recorder recorder(pool, list, in, out, written);
  in.watchReads(&Recorder::onRead, &recorder);
  pool.watchCollections(&Recorder::onCollection, &recorder);
  pool.watchActions(ActionWatcher{&Recorder::onAction, nullptr, nullptr, nullptr});

  loop.run();
  out.flush();
  sessionLength = length;

  Outcome outcome = Outcome::quit;
  if (written.overflowed) {
    outcome = Outcome::outputLimit;
  } else if (recorder.overflowed()) {
    outcome = Outcome::stepLimit;
  } else if (loop.inputEnded()) {
    outcome = recorder.lastReadKind() == StepKind::word ? Outcome::endOfInputAtWord
                                                        : Outcome::endOfInputAtInteger;
  }
  return static_cast<std::int32_t>(outcome);
}

// Replays the last run's steps `from` to `to` - 1 and records the actions
// that come after them. Returns the step before which every action was
// recorded: `to`, or less where the actions found no room; -1 when the
// replay did not pass through the steps the run recorded, -2 when the steps
// asked for are not those of the last run.
EXPORT(actions) std::int32_t replayActions(std::uint32_t from, std::uint32_t to) {
  actions.count = 0;
  if (from >= to || to > steps.count) {
    return -2;
  }
  // A step after a collection resumes from the read before the collection.
  std::uint32_t start = from;
  while (start > 0 && steps.kind[start] == static_cast<std::uint8_t>(StepKind::collection)) {
    --start;
  }
  // At a command word the loop holds nothing but the pool and the list. At
  // an integer it is inside a command, which a replay enters again by
  // reading that command's word first: that read stands for the step before.
  std::array<char, 2> command = {' ', ' '};
  std::uint32_t first = start - 1;
  if (steps.kind[start] == static_cast<std::uint8_t>(StepKind::integer)) {
    std::uint32_t word = start;
    while (steps.kind[word] != static_cast<std::uint8_t>(StepKind::word)) {
      --word;
    }
    std::uint32_t at = steps.inputEnd[word];
    while (at < sessionLength && isSpace(inputArea[at])) {
      ++at;
    }
    command[0] = inputArea[at];
    first = start - 2;
  }
  std::array<Record, POOL_RECORDS> records{};
  for (std::size_t slot = 0; slot < records.size(); ++slot) {
    const std::size_t at = std::size_t{start} * POOL_RECORDS + slot;
    records[slot] = Record{steps.key[at], steps.next[at], steps.mm[at]};
  }

  SessionSource source{
      std::span<const char>(inputArea.data(), sessionLength).subspan(steps.inputEnd[start])};
  if (command[0] != ' ') {
    source.prefix = command;
  }
  Output out(&Discard::write, nullptr, outputBuffer);
  Input in(&SessionSource::read, &source, inputBuffer, out);
  RecordPool pool;
  pool.restore(records, steps.cursor[start]);
  PooledList list(pool);
  list.restore(steps.head[start], steps.operationCount[start]);
  CommandLoop loop(pool, list, in, out);
  Replayer replayer(pool, list, start, first, from, to);
  in.watchReads(&Replayer::onRead, &replayer);
  pool.watchCollections(&Replayer::onCollection, &replayer);
  pool.watchActions(
      ActionWatcher{&Replayer::onAction, &Replayer::onEnter, &Replayer::onLeave, &replayer});
  loop.run();
  // The last action of the run's last step is still waiting for the pool.
  replayer.finish();
  if (replayer.diverged()) {
    return -1;
  }
  return static_cast<std::int32_t>(replayer.recordedTo());
}

EXPORT(outputArea) const char* exportedOutputArea() { return outputArea.data(); }
EXPORT(outputLength) std::uint32_t outputLength() { return written.length; }
EXPORT(stepCount) std::uint32_t stepCount() { return steps.count; }
EXPORT(stepKind) const std::uint8_t* stepKind() { return steps.kind.data(); }
EXPORT(stepCursor) const std::int8_t* stepCursor() { return steps.cursor.data(); }
EXPORT(stepHead) const std::int8_t* stepHead() { return steps.head.data(); }
EXPORT(stepOperationCount) const std::uint32_t* stepOperationCount() {
  return steps.operationCount.data();
}
EXPORT(stepInputEnd) const std::uint32_t* stepInputEnd() { return steps.inputEnd.data(); }
EXPORT(stepOutputEnd) const std::uint32_t* stepOutputEnd() { return steps.outputEnd.data(); }
EXPORT(stepKey) const std::int32_t* stepKey() { return steps.key.data(); }
EXPORT(stepNext) const std::int8_t* stepNext() { return steps.next.data(); }
EXPORT(stepMark) const std::int8_t* stepMark() { return steps.mm.data(); }
EXPORT(stepActions) const std::uint16_t* stepActions() { return steps.actions.data(); }

EXPORT(actionLimit) std::uint32_t exportedActionLimit() { return ACTION_LIMIT; }
EXPORT(actionCount) std::uint32_t actionCount() { return actions.count; }
EXPORT(actionKind) const std::uint8_t* actionKind() { return actions.kind.data(); }
EXPORT(actionField) const std::uint8_t* actionField() { return actions.field.data(); }
EXPORT(actionStep) const std::uint32_t* actionStep() { return actions.step.data(); }
EXPORT(actionRecord) const std::int8_t* actionRecord() { return actions.record.data(); }
EXPORT(actionOperands) const std::int8_t* actionOperands() { return actions.operands.data(); }
EXPORT(actionSite) const std::uint8_t* actionSite() { return actions.site.data(); }
EXPORT(actionPath) const std::uint8_t* actionPath() { return actions.path.data(); }
EXPORT(actionCursor) const std::int8_t* actionCursor() { return actions.cursor.data(); }
EXPORT(actionHead) const std::int8_t* actionHead() { return actions.head.data(); }
EXPORT(actionKey) const std::int32_t* actionKey() { return actions.key.data(); }
EXPORT(actionNext) const std::int8_t* actionNext() { return actions.next.data(); }
EXPORT(actionMark) const std::int8_t* actionMark() { return actions.mm.data(); }

EXPORT(siteCount) std::uint32_t siteCount() { return sites.count; }
EXPORT(siteFile) const char* const* siteFile() { return sites.file.data(); }
EXPORT(siteFunction) const char* const* siteFunction() { return sites.function.data(); }
EXPORT(siteLine) const std::int32_t* siteLine() { return sites.line.data(); }
EXPORT(pathCount) std::uint32_t pathCount() { return paths.count; }
EXPORT(pathParent) const std::uint8_t* pathParent() { return paths.parent.data(); }
EXPORT(pathSite) const std::uint8_t* pathSite() { return paths.site.data(); }
EXPORT(pathOrdinal) const std::uint8_t* pathOrdinal() { return paths.ordinal.data(); }
