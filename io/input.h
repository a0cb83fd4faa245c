#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "io/output.h"

// Formatted reading of text input: words and decimal integers separated by
// white space (blank, tab, line feed, vertical tab, form feed, carriage
// return).
//
// Input arrives in blocks through a buffer that the owner supplies, so reading
// costs one call of the source per block, never one per character, and no
// word is ever held whole: however long a word is, memory stays the same.
// Every read first flushes the tied output, so whatever was written before it
// (a prompt above all) is visible while the program waits. Once the source
// has reported its end, it is not asked again: a terminal's end-of-file ends
// the input. Once the tied output has failed, the input has ended too: no one
// would see what reading on leads to.
class Input {
 public:
  // Fills `into` with the next bytes and returns how many; 0 at the end of
  // the input, and when it can not be read. `context` is the pointer given to
  // the constructor.
  using Source = std::size_t (*)(void* context, std::span<char> into);

  enum class Status { integer, notAnInteger, endOfInput };
  enum class ReadKind { word, integer };

  struct IntegerRead {
    Status status;
    std::int32_t value = 0;  // meaningful only with Status::integer
  };

  Input(Source source, void* context, std::span<char> buffer, Output& tied);

  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Skips white space and reads the next word. Stores as much of it as fits
  // in `word` with a terminating NUL after it and discards the rest of the
  // word, so a long word never spills into the next read. At the end of the
  // input `word` is left empty and the result is false.
  // REQUIRES: !word.empty()
  [[nodiscard]] bool readWord(std::span<char> word);

  // Skips white space and reads an optional sign followed directly by decimal
  // digits, in the range of std::int32_t. The first character after the
  // digits stays unread. A word without digits after the sign, or with a value
  // out of range, is discarded up to the next white space and reported as
  // Status::notAnInteger.
  [[nodiscard]] IntegerRead readInteger();

#ifdef POOLED_LIST_WATCHERS
  // Told at the start of every read, once the tied output is flushed and
  // before white space is skipped: the moment the program waits. Returning
  // false ends the input there, as if the source had ended; that is how a
  // watcher with no room left (the playground's recorder) stops a run. Only
  // a build that defines POOLED_LIST_WATCHERS has watchers (pool/action.h);
  // a null watcher stops the watching.
  using ReadWatcher = bool (*)(void* context, ReadKind kind);
  void watchReads(ReadWatcher watcher, void* context) {
    watcher_ = watcher;
    watcherContext_ = context;
  }
#endif

  // Bytes taken from the source that the reads have gone past, so far;
  // bytes still waiting in the buffer are not counted.
  [[nodiscard]] std::uint64_t consumed() const {
    return delivered_ - static_cast<std::uint64_t>(end_ - next_);
  }

 private:
  static constexpr int END = -1;

  int peek() { return next_ != end_ ? static_cast<unsigned char>(*next_) : peekAfterRefill(); }
  int peekAfterRefill();
  // Flushes the tied output, tells the watcher, then skips white space.
  [[gnu::always_inline]] inline int startRead(ReadKind kind);
#ifdef POOLED_LIST_WATCHERS
  [[gnu::noinline, gnu::cold]] bool watcherStops(ReadKind kind);
#endif
  int skipSpace();
  void discardWord();

  Source source_;
  void* context_;
  std::span<char> buffer_;  // owned by the caller, outlives this object
  const char* next_ = nullptr;
  const char* end_ = nullptr;    // unread bytes are [next_, end_)
  bool ended_ = false;           // the source has reported its end
  std::uint64_t delivered_ = 0;  // bytes the source has handed over in all
  Output& tied_;
#ifdef POOLED_LIST_WATCHERS
  ReadWatcher watcher_ = nullptr;
  void* watcherContext_ = nullptr;
#endif
};
