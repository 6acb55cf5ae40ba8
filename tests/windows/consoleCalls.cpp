// consoleCalls REPORT
//
// Drives the terminal's calls on Windows (console/terminalSystem.hpp) on the
// console it is given, as the game's console drives them, and checks with
// the console's own calls what each one left there: the clear by the
// console's calls, a typed line read back, and a read and a write once the
// console's handles are gone. Writes one line a check to REPORT, starting
// "ok: " or "FAIL: ". A test helper for Windows, built with the game's own
// cross compiler against the game's library.

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/terminalSystem.hpp"

namespace {

constexpr int KEYBOARD = 0;
constexpr int SCREEN = 1;

std::FILE* report = nullptr;

void check(bool ok, const std::string& what) {
  std::fprintf(report, "%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
}

void write(std::string_view text) { writeOutput(SCREEN, text.data(), text.size()); }

// Every cell of the screen's buffer blank, and the cursor at the top left.
void checkClear() {
  write("A line that the clear must take away.\nAnd a second one.\n");
  clearBySystem(SCREEN);
  const HANDLE screen = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) {
    check(false, "the screen's buffer cannot be read");
    return;
  }
  int marked = 0;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), {0, y}, &read);
    for (DWORD x = 0; x < read; ++x) marked += row[x] != L' ';
  }
  check(marked == 0, "the clear left " + std::to_string(marked) + " of " +
                         std::to_string(info.dwSize.X * info.dwSize.Y) + " cells marked");
  check(info.dwCursorPosition.X == 0 && info.dwCursorPosition.Y == 0,
        "the clear put the cursor at column " + std::to_string(info.dwCursorPosition.X) + ", row " +
            std::to_string(info.dwCursorPosition.Y));
}

void checkTypedLine() {
  write("Type north: ");
  char buffer[4096];
  const std::string_view typed(buffer, readInput(KEYBOARD, buffer, sizeof buffer));
  std::string shown;  // on one line of the report
  for (const char c : typed) shown += c == '\n' ? "\\n" : std::string(1, c);
  check(typed == "north\n", "the typed line read back as \"" + shown + "\"");
}

// A console that has gone: a read gives the end of the input, not an
// interrupt, and a write the error that ends the run.
void checkGone() {
  CloseHandle(GetStdHandle(STD_INPUT_HANDLE));
  CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
  char buffer[64];
  check(readInput(KEYBOARD, buffer, sizeof buffer) == 0, "a read of a closed console gave 0");
  check(writeOutput(SCREEN, "x", 1) == EIO, "a write to a closed console gave EIO");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: consoleCalls REPORT\n", stderr);
    return 2;
  }
  report = std::fopen(argv[1], "w");
  if (report == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const ScreenSetup screen = prepareTerminal(KEYBOARD, SCREEN);
  check(screen.clear != ClearBy::NOTHING, "the screen was taken for a console");
  checkClear();
  checkTypedLine();
  leaveTerminal(KEYBOARD, SCREEN);
  checkGone();
  std::fclose(report);
  return 0;
}
