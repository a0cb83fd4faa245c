#include "io/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>

// Microsoft's C runtime has no <unistd.h>: its <io.h> has the same calls
// under names with an underscore, counting in int. MinGW compiles this branch
// too, so that the program tested under Wine runs the code that Visual
// Studio builds.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdlib>  // _doserrno

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;
// Windows' ERROR_BROKEN_PIPE, ERROR_NO_DATA and ERROR_PIPE_NOT_CONNECTED:
// the reader has gone.
constexpr unsigned long PIPE_ENDED = 109;
constexpr unsigned long PIPE_CLOSING = 232;
constexpr unsigned long PIPE_UNCONNECTED = 233;

int systemRead(int descriptor, char* into, std::size_t size) {
  return ::_read(descriptor, into, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int systemWrite(int descriptor, const char* bytes, std::size_t size) {
  const int n =
      ::_write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
  // The C runtime calls a reader that has gone an invalid argument; say what
  // a POSIX system says.
  if (n < 0 && errno == EINVAL &&
      (_doserrno == PIPE_ENDED || _doserrno == PIPE_CLOSING || _doserrno == PIPE_UNCONNECTED)) {
    errno = EPIPE;
  }
  return n;
}

bool systemIsTerminal(int descriptor) { return ::_isatty(descriptor) != 0; }

// A console hands over a line at a time; one that starts with Ctrl-Z is the
// end of the input, whether or not the system has already made it one.
bool endsInput(int descriptor, const char* block, int size) {
  return size > 0 && block[0] == '\x1a' && systemIsTerminal(descriptor);
}

void readAsBytes(int descriptor) { ::_setmode(descriptor, _O_BINARY); }

}  // namespace
#else
#include <unistd.h>

namespace {

constexpr int STANDARD_INPUT = STDIN_FILENO;
constexpr int STANDARD_OUTPUT = STDOUT_FILENO;
constexpr int STANDARD_ERROR = STDERR_FILENO;

ssize_t systemRead(int descriptor, char* into, std::size_t size) {
  return ::read(descriptor, into, size);
}

ssize_t systemWrite(int descriptor, const char* bytes, std::size_t size) {
  return ::write(descriptor, bytes, size);
}

bool systemIsTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

// The terminal itself turns Ctrl-D into the end of the input.
bool endsInput(int /*descriptor*/, const char* /*block*/, ssize_t /*size*/) { return false; }

void readAsBytes(int /*descriptor*/) {}

}  // namespace
#endif

DescriptorSource DescriptorSource::standardInput() {
  readAsBytes(STANDARD_INPUT);
  return DescriptorSource{STANDARD_INPUT};
}

std::size_t DescriptorSource::read(void* context, std::span<char> into) {
  auto& self = *static_cast<DescriptorSource*>(context);
  for (;;) {
    const auto n = systemRead(self.descriptor, into.data(), into.size());
    if (n >= 0) {
      return endsInput(self.descriptor, into.data(), n) ? 0 : static_cast<std::size_t>(n);
    }
    if (errno != EINTR) {
      self.error = errno;
      return 0;
    }
  }
}

DescriptorSink DescriptorSink::standardOutput() { return DescriptorSink{STANDARD_OUTPUT}; }

DescriptorSink DescriptorSink::standardError() { return DescriptorSink{STANDARD_ERROR}; }

bool DescriptorSink::isTerminal() const { return systemIsTerminal(descriptor); }

bool DescriptorSink::write(void* context, std::string_view bytes) {
  auto& self = *static_cast<DescriptorSink*>(context);
  while (!bytes.empty()) {
    const auto n = systemWrite(self.descriptor, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      // No progress and no reason: asking again could go on for ever.
      self.error = EIO;
      return false;
    } else if (errno != EINTR) {
      self.error = errno;
      return false;
    }
  }
  return true;
}
