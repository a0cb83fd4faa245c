#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// An open file descriptor as the source of an Input or the sink of an
// Output: one read(2) per block, and one write(2) per flush unless the system
// takes only part of it. A call interrupted by a signal is made again, and a
// partial write goes on with the rest.
//
// Any other failure is kept in `error`, the errno value (0 while nothing has
// failed), and is reported as the end of the input or a refused flush, after
// which Input and Output ask nothing more. What to tell the user is left to
// the owner.
//
// The same code runs on Windows, through the C runtime's <io.h>. There
// standard input is read byte for byte, as on a POSIX system, so that a piped
// session reads the same everywhere; standard output and error stay in text
// mode, where every line ends in CR LF, as a Windows user expects. Ctrl-Z at
// the start of a line typed at a console ends the input, as Ctrl-D does at a
// Unix terminal.

struct DescriptorSource {
  int descriptor;
  int error = 0;

  static DescriptorSource standardInput();

  // An Input::Source; `context` is a DescriptorSource.
  static std::size_t read(void* context, std::span<char> into);
};

struct DescriptorSink {
  int descriptor;
  int error = 0;

  static DescriptorSink standardOutput();
  static DescriptorSink standardError();

  // On Windows any character device counts, NUL as well as a console.
  [[nodiscard]] bool isTerminal() const;

  // An Output::Sink; `context` is a DescriptorSink.
  static bool write(void* context, std::string_view bytes);
};
