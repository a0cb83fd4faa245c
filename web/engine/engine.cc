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
// All storage is static and sized by the limits below, so the module's memory
// never grows: a run that would pass a limit is stopped at the next read and
// refused whole, never cut short silently.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/command_loop.h"
#include "io/input.h"
#include "io/output.h"
#include "list/pooled_list.h"
#include "pool/record_pool.h"

namespace {

// Room for the benchmark's 100,000-command session (600 KiB in, 13 MiB out,
// some 220,000 steps) with some to spare; all of it together stays under
// 64 MiB.
constexpr std::uint32_t INPUT_LIMIT = 1U << 20;
constexpr std::uint32_t OUTPUT_LIMIT = 16U << 20;
constexpr std::uint32_t STEP_LIMIT = 400000;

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
};

// The areas JavaScript reads and writes, and the buffers of the program's
// Input and Output, which are as large as the console program's.
std::array<char, INPUT_LIMIT> inputArea;
std::array<char, OUTPUT_LIMIT> outputArea;
std::array<char, 65536> inputBuffer;
std::array<char, 4096> outputBuffer;
Steps steps;

// The session's bytes, handed to the Input in blocks as a pipe would.
struct SessionSource {
  std::span<const char> rest;

  static std::size_t read(void* context, std::span<char> into) {
    auto* self = static_cast<SessionSource*>(context);
    const std::size_t n = std::min(into.size(), self->rest.size());
    std::copy_n(self->rest.data(), n, into.data());
    self->rest = self->rest.subspan(n);
    return n;
  }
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

// Writes a step each time the input or the pool tells it something.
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
    steps.cursor[n] = static_cast<std::int8_t>(pool_.cursor());
    steps.head[n] = static_cast<std::int8_t>(list_.head());
    steps.operationCount[n] = static_cast<std::uint32_t>(list_.operationCount());
    steps.inputEnd[n] = static_cast<std::uint32_t>(in_.consumed());
    // A collection may come while a line is still pending: it counts as
    // written, since the program has written it.
    steps.outputEnd[n] = written_.length + static_cast<std::uint32_t>(out_.pending());
    for (std::int32_t slot = 0; slot < POOL_RECORDS; ++slot) {
      const RecordAddress a = addressOfSlot(slot);
      const std::size_t at = std::size_t{n} * POOL_RECORDS + static_cast<std::size_t>(slot);
      steps.key[at] = pool_.keyOf(a);
      steps.next[at] = static_cast<std::int8_t>(pool_.nextOf(a));
      steps.mm[at] = static_cast<std::int8_t>(pool_.isInUse(a) ? MM_IN_USE : MM_FREE);
    }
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

  loop.run();
  out.flush();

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
