// Windows only: what a user types at a console, read through the console's
// own input. The test needs a console; under Wine it gets one from a
// terminal (cmake/wine.sh --console).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

// Without min and max as macros, which would break the standard headers
// (MinGW's C++ library asks for that already; Visual Studio's does not).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/descriptor.h"

namespace {

// The console's input, open as a descriptor, into which the test types as
// the keyboard would: one key press per character, Enter for '\r', and
// Ctrl-Z for '\x1a'.
class ConsoleInput {
 public:
  ConsoleInput() {
    HANDLE handle = open();
    // Windows makes one for a test started without (from mintty, say);
    // Wine without a terminal can not.
    if (handle == INVALID_HANDLE_VALUE && AllocConsole()) {
      handle = open();
    }
    if (handle != INVALID_HANDLE_VALUE) {
      descriptor_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY);
      handle_ = handle;
    }
  }
  ~ConsoleInput() {
    if (descriptor_ >= 0) {
      _close(descriptor_);
    }
  }
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  [[nodiscard]] int descriptor() const { return descriptor_; }

  bool type(std::string_view keys) {
    for (const char key : keys) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      KEY_EVENT_RECORD& press = record.Event.KeyEvent;
      press.bKeyDown = TRUE;
      press.wRepeatCount = 1;
      press.uChar.AsciiChar = key;
      if (key == '\r') {
        press.wVirtualKeyCode = VK_RETURN;
      } else if (key == '\x1a') {
        press.wVirtualKeyCode = 'Z';
        press.dwControlKeyState = LEFT_CTRL_PRESSED;
      } else {
        press.wVirtualKeyCode = LOBYTE(VkKeyScanA(key));
      }
      DWORD written = 0;
      if (!WriteConsoleInputA(handle_, &record, 1, &written) || written != 1) {
        return false;
      }
    }
    return true;
  }

 private:
  static HANDLE open() {
    return CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  int descriptor_ = -1;
};

TEST(DescriptorSourceAtAConsole, CtrlZAtTheStartOfALineEndsTheInput) {
  ConsoleInput console;
  ASSERT_GE(console.descriptor(), 0) << "the test has no console";
  // A console hands over one line per read, its CR LF as typed.
  ASSERT_TRUE(console.type("5 x\x1a\r"));
  ASSERT_TRUE(console.type("-1\r"));
  ASSERT_TRUE(console.type("\x1a\r"));

  DescriptorSource source{console.descriptor()};
  std::array<char, 64> into{};
  std::size_t n = DescriptorSource::read(&source, into);
  EXPECT_EQ(std::string(into.data(), n), "5 x\x1a\r\n") << "inside a line Ctrl-Z is a byte";
  n = DescriptorSource::read(&source, into);
  EXPECT_EQ(std::string(into.data(), n), "-1\r\n");
  EXPECT_EQ(DescriptorSource::read(&source, into), 0u) << "Ctrl-Z then Enter is the end";
  EXPECT_EQ(source.error, 0) << "the end is no error";
}

}  // namespace
