#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/terminalSystem.hpp"

// Thrown by a write when the screen can no longer be written: a full disk,
// a reader that has gone, a closed descriptor. Nobody can play on unseen, and
// a run that lost its screen must not end as a success, so the entry point
// catches this, names the cause and exits 1.
struct ScreenLost {
  int error;  // the errno value of the write that failed
};

// The console of a real run: standard input and output of the process.
//
// Output collects in a buffer that goes out before every read and on flush,
// so a session through pipes costs about one write per prompt. Whoever owns
// the console flushes it last: a failure found by a destructor could reach
// nobody, so the destructor lets go of what is left. Reads work on raw file
// descriptors with a buffer of their own, so nothing is read ahead of what
// the game asks for beyond what the pipe holds.
class TerminalConsole final : public LineConsole {
 public:
  // Readies the screen as the system it runs on needs it.
  TerminalConsole(int inputFd = 0, int outputFd = 1);
  // On a screen whose needs are known, such as another system's.
  TerminalConsole(int inputFd, int outputFd, ScreenSetup screen);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  // Throws ScreenLost when the output cannot be written.
  void flush() override;
  // The run is over: the screen is left as the system needs it left.
  void leave();

 private:
  // The next typed line without its line end, valid until the next read;
  // throws EndOfInput once the input has closed and nothing is left of it.
  std::string_view readLine() override;
  bool fillInput();
  void buffer(std::string_view bytes);

  int inputFd_;
  int outputFd_;
  ScreenSetup screen_;
  // The last byte that went out, so that a closed input can end an open
  // line; a read counts as a line end, since the player's Enter ended it.
  char lastSent_ = '\n';
  // A fixed buffer that goes out when full, so a long stretch without a read
  // (the quit flood, a tombstone) never grows it.
  std::array<char, 16 * 1024> output_{};
  std::size_t outputSize_ = 0;
  std::string line_;  // the last line read, its room kept from line to line
  std::array<char, 4096> input_{};
  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  bool inputClosed_ = false;
};

// A whole run on standard input and output: hands play the terminal console
// and gives the exit status. That is what play returns once all of its output
// is out; 0 when the input closes first; 1 when the screen cannot be
// written, with a line on standard error, for instance
// "grimdelve: cannot write the screen: No space left on device".
int runOnTerminal(std::string_view programName, const std::function<int(LineConsole&)>& play);
