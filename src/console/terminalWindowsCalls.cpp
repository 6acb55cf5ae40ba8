// The terminal console's system calls on Windows. A pipe or a file is read
// and written through the C runtime's descriptors, as on every other system.
// A console is driven by WindowsConsoleSession, which this file hands the
// console's own calls: it writes UTF-16, so no code page is ever changed,
// and it keeps the modes the game needs only while the game runs.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "console/console.hpp"
#include "console/terminalSystem.hpp"
#include "console/terminalWindowsSession.hpp"

static_assert(MODE_PROCESSED_INPUT == ENABLE_PROCESSED_INPUT);
static_assert(MODE_LINE_INPUT == ENABLE_LINE_INPUT);
static_assert(MODE_ECHO_INPUT == ENABLE_ECHO_INPUT);
static_assert(MODE_VIRTUAL_TERMINAL_INPUT == ENABLE_VIRTUAL_TERMINAL_INPUT);
static_assert(MODE_PROCESSED_OUTPUT == ENABLE_PROCESSED_OUTPUT);
static_assert(MODE_WRAP_AT_EOL_OUTPUT == ENABLE_WRAP_AT_EOL_OUTPUT);
static_assert(MODE_VIRTUAL_TERMINAL_PROCESSING == ENABLE_VIRTUAL_TERMINAL_PROCESSING);
static_assert(MODE_NO_AUTO_RETURN == DISABLE_NEWLINE_AUTO_RETURN);
static_assert(EVENT_CTRL_C == CTRL_C_EVENT && EVENT_CTRL_BREAK == CTRL_BREAK_EVENT);
static_assert(EVENT_CLOSE == CTRL_CLOSE_EVENT && EVENT_LOGOFF == CTRL_LOGOFF_EVENT &&
              EVENT_SHUTDOWN == CTRL_SHUTDOWN_EVENT);
static_assert(INTERRUPTED_EXIT_STATUS == STATUS_CONTROL_C_EXIT);
static_assert(sizeof(char16_t) == sizeof(WCHAR));

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

class Win32ConsoleCalls final : public WindowsConsoleCalls {
 public:
  void attach(int inputFd, int outputFd) {
    keyboard_ = handleOf(inputFd);
    screen_ = handleOf(outputFd);
  }

  bool getMode(ConsoleStream stream, std::uint32_t& mode) override {
    const HANDLE handle = handleFor(stream);
    DWORD found = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &found)) return false;
    mode = found;
    return true;
  }

  bool setMode(ConsoleStream stream, std::uint32_t mode) override {
    return SetConsoleMode(handleFor(stream), mode) != 0;
  }

  std::uint32_t outputCodePage() override { return GetConsoleOutputCP(); }

  std::uint32_t systemCodePage() override { return GetOEMCP(); }

  std::u16string fontName() override {
    CONSOLE_FONT_INFOEX font{};
    font.cbSize = sizeof font;
    std::u16string name;
    if (!GetCurrentConsoleFontEx(screen_, FALSE, &font)) return name;
    for (const WCHAR unit : font.FaceName) {
      if (unit == 0) break;
      name += static_cast<char16_t>(unit);
    }
    return name;
  }

  bool cursor(std::uint32_t& column, std::uint32_t& width) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return false;
    column = static_cast<std::uint32_t>(info.dwCursorPosition.X);
    width = static_cast<std::uint32_t>(info.dwSize.X);
    return true;
  }

  std::uint32_t attachedProcesses() override {
    // The count comes back whatever the room for the identifiers.
    DWORD ids[2];
    return GetConsoleProcessList(ids, 2);
  }

  bool write(const char16_t* text, std::uint32_t length, std::uint32_t& written) override {
    DWORD n = 0;
    const BOOL ok = WriteConsoleW(screen_, text, length, &n, nullptr);
    written = n;
    return ok != 0;
  }

  ConsoleRead read(char16_t* buffer, std::uint32_t size) override {
    DWORD n = 0;
    // Ctrl-C and Ctrl-Break end a console read early, with this error and
    // nothing read.
    SetLastError(ERROR_SUCCESS);
    const BOOL ok = ReadConsoleW(keyboard_, buffer, size, &n, nullptr);
    if (n == 0 && GetLastError() == ERROR_OPERATION_ABORTED) return {0, true};
    return {ok ? static_cast<std::uint32_t>(n) : 0, false};
  }

  void discardTyped() override { FlushConsoleInputBuffer(keyboard_); }

  void clear() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(screen_, L' ', cells, home, &done);
    FillConsoleOutputAttribute(screen_, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(screen_, home);
  }

  void exitProcess(std::uint32_t status) override { ExitProcess(status); }

 private:
  HANDLE handleFor(ConsoleStream stream) const {
    return stream == ConsoleStream::KEYBOARD ? keyboard_ : screen_;
  }

  HANDLE keyboard_ = INVALID_HANDLE_VALUE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

// The console's Ctrl-C handler runs on a thread of its own and takes no
// argument, so this is the one place that the run's state lives outside the
// game. The process has one standard input and output, and one run.
Win32ConsoleCalls consoleCalls;
WindowsConsoleSession session(consoleCalls);
int keyboardFd = -1;
int screenFd = -1;

bool onKeyboard(int fd) { return fd == keyboardFd && session.keyboardIsConsole(); }
bool onScreen(int fd) { return fd == screenFd && session.screenIsConsole(); }

BOOL WINAPI endOnConsoleEvent(DWORD event) {
  session.interrupt(event);
  return TRUE;
}

}  // namespace

ScreenSetup prepareTerminal(int inputFd, int outputFd) {
  // The game's own line reading takes CR LF and a stray Ctrl-Z as every
  // other system gives them, so the C runtime's text mode stays out of the
  // input. The output keeps it: a pipe or a file gets Windows line ends.
  _setmode(inputFd, _O_BINARY);
  keyboardFd = inputFd;
  screenFd = outputFd;
  consoleCalls.attach(inputFd, outputFd);
  const ScreenSetup screen = session.prepare();
  if (session.keyboardIsConsole() || session.screenIsConsole()) {
    SetConsoleCtrlHandler(endOnConsoleEvent, TRUE);
  }
  return screen;
}

void leaveTerminal(int /*inputFd*/, int /*outputFd*/) { session.finish(); }

void clearBySystem(int outputFd) {
  if (onScreen(outputFd)) session.clear();
}

std::size_t readInput(int fd, char* buffer, std::size_t size) {
  if (onKeyboard(fd)) return session.read(buffer, size);
  const int n = _read(fd, buffer, static_cast<unsigned>(size));
  // A closed descriptor or a read error: a player who can type no more.
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

int writeOutput(int fd, const char* bytes, std::size_t size) {
  if (onScreen(fd)) return session.write({bytes, size});
  while (size > 0) {
    const int n = _write(fd, bytes, static_cast<unsigned>(size));
    if (n < 0) return errno;
    if (n == 0) return EIO;  // no progress and no cause: do not spin on it
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
