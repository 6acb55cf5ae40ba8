// The terminal console's system calls on Windows. Input and output go
// through the C runtime's descriptors, as on every other system; only a
// Windows console needs more: it shows UTF-8 and reads escape codes only when
// the program asks it to, and keeps what it was asked after the program ends.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "console/console.hpp"
#include "console/terminalSystem.hpp"

namespace {

// The PC character set's full block: code page 437 and its kin keep it at
// byte 219, which is what an old console shows.
constexpr std::string_view CODE_PAGE_FULL_BLOCK = "\xDB";

// Ctrl-Z at the start of a line, then Enter: how Windows users end input.
constexpr char END_OF_INPUT_KEY = 26;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The console's own settings from before the game, to put back when the
// program ends. A console outlives the program, and the shell that started
// it would be left with the game's code page and modes. The console's Ctrl-C
// handler runs on a thread of its own and takes no argument, so this is the
// one place that the run's state lives outside the game.
struct SavedConsole {
  HANDLE screen = INVALID_HANDLE_VALUE;
  UINT codePage = 0;
  DWORD mode = 0;
  bool changed = false;
};
SavedConsole saved;

void restoreConsole() {
  if (!saved.changed) return;
  saved.changed = false;
  SetConsoleOutputCP(saved.codePage);
  SetConsoleMode(saved.screen, saved.mode);
}

// Ctrl-C, Ctrl-Break or a closed console window: put the console back, then
// let the system end the program as it would have.
BOOL WINAPI restoreOnInterrupt(DWORD /*event*/) {
  restoreConsole();
  return FALSE;
}

}  // namespace

ScreenSetup prepareTerminal(int inputFd, int outputFd) {
  // The game's own line reading takes CR LF and a stray Ctrl-Z as every
  // other system gives them, so the C runtime's text mode stays out of the
  // input. The output keeps it: a pipe or a file gets Windows line ends.
  _setmode(inputFd, _O_BINARY);

  const HANDLE screen = handleOf(outputFd);
  if (!isConsole(screen)) return {ClearBy::NOTHING, FULL_BLOCK};
  if (!saved.changed) {
    saved.screen = screen;
    saved.codePage = GetConsoleOutputCP();
    GetConsoleMode(screen, &saved.mode);
    saved.changed = true;
    std::atexit(restoreConsole);
    SetConsoleCtrlHandler(restoreOnInterrupt, TRUE);
  }
  // A console before Windows 10 refuses the virtual-terminal mode, and may
  // refuse UTF-8 too; then it gets what it has always shown.
  const bool utf8 = SetConsoleOutputCP(CP_UTF8) != 0;
  const bool escapeCodes =
      SetConsoleMode(screen, saved.mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  if (utf8 && escapeCodes) return {ClearBy::ESCAPE_CODES, FULL_BLOCK};
  restoreConsole();
  return {ClearBy::SYSTEM, CODE_PAGE_FULL_BLOCK};
}

void clearBySystem(int outputFd) {
  const HANDLE screen = handleOf(outputFd);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home = {0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(screen, ' ', cells, home, &done);
  FillConsoleOutputAttribute(screen, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(screen, home);
}

std::size_t readInput(int fd, char* buffer, std::size_t size) {
  const int n = _read(fd, buffer, static_cast<unsigned>(size));
  // A console hands over one typed line per read, so a Ctrl-Z at the start
  // of what came is one at the start of a line.
  if (n > 0 && buffer[0] == END_OF_INPUT_KEY && isConsole(handleOf(fd))) return 0;
  // A closed descriptor or a read error: a player who can type no more.
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

int writeOutput(int fd, const char* bytes, std::size_t size) {
  // The C runtime may turn what goes to a console into characters of a code
  // page of its own choosing, so the bytes go to a console as they are, in
  // the code page set above; a console's own line feed starts a new line.
  const HANDLE screen = handleOf(fd);
  if (isConsole(screen)) {
    while (size > 0) {
      DWORD n = 0;
      if (!WriteFile(screen, bytes, static_cast<DWORD>(size), &n, nullptr)) return EIO;
      if (n == 0) return EIO;
      bytes += n;
      size -= n;
    }
    return 0;
  }
  while (size > 0) {
    const int n = _write(fd, bytes, static_cast<unsigned>(size));
    if (n < 0) return errno;
    if (n == 0) return EIO;  // no progress and no cause: do not spin on it
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
