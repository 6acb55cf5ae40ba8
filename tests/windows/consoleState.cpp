// consoleState REPORT [--input-mode HEX] [--output-mode HEX] [--code-page N] PROGRAM [ARGUMENT...]
//
// Runs PROGRAM on this console, as a shell would, and appends to REPORT the
// console's modes and code pages before and after it and its exit status:
// what a program leaves behind in the console it shares with the shell. The
// options first set the console as an earlier program might have left it.
// A test helper for Windows, built with the game's own cross compiler.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void report(std::FILE* file, const char* when) {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &inputMode);
  GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &outputMode);
  std::fprintf(file,
               "%s: input mode 0x%lX, output mode 0x%lX, output code page %u, input code page %u\n",
               when, inputMode, outputMode, GetConsoleOutputCP(), GetConsoleCP());
}

// Ctrl-C goes to every process on the console; what it does is the
// program's to decide, so this one lets it pass and waits.
BOOL WINAPI letProgramHandle(DWORD /*event*/) { return TRUE; }

int usage() {
  std::fputs(
      "Usage: consoleState REPORT [--input-mode HEX] [--output-mode HEX] [--code-page N] "
      "PROGRAM [ARGUMENT...]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const char* reportPath = argv[1];
  int next = 2;
  for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
    const std::string option = argv[next];
    const unsigned long value = std::strtoul(argv[next + 1], nullptr, 0);
    bool done = false;
    if (option == "--input-mode") {
      done = SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), value) != 0;
    } else if (option == "--output-mode") {
      done = SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), value) != 0;
    } else if (option == "--code-page") {
      done = SetConsoleOutputCP(value) != 0 && SetConsoleCP(value) != 0;
    } else {
      return usage();
    }
    if (!done) {
      std::fprintf(stderr, "consoleState: the console refused %s %s\n", argv[next], argv[next + 1]);
      return 1;
    }
  }
  if (next >= argc) return usage();

  std::string commandLine;
  for (int i = next; i < argc; ++i) {
    if (i > next) commandLine += ' ';
    commandLine += '"';
    commandLine += argv[i];
    commandLine += '"';
  }

  std::FILE* file = std::fopen(reportPath, "a");
  if (file == nullptr) {
    std::perror(reportPath);
    return 1;
  }
  report(file, "before");
  SetConsoleCtrlHandler(letProgramHandle, TRUE);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(file, "cannot start %s: error %lu\n", argv[next], GetLastError());
    std::fclose(file);
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::fprintf(file, "exit status 0x%08lX\n", status);
  report(file, "after");
  std::fclose(file);
  return 0;
}
