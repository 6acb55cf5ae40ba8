#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "console/console.hpp"

// The console of a real run: standard input and output of the process.
//
// Output collects in a buffer that goes out before every read, on flush and
// on destruction, so a session through pipes costs about one write per
// prompt. Reads work on raw file descriptors with a buffer of their own, so
// nothing is read ahead of what the game asks for beyond what the pipe holds.
class TerminalConsole final : public Console {
 public:
  TerminalConsole(int inputFd = 0, int outputFd = 1);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  void flush() override;
  char readChar() override;
  void skipLine() override;
  std::optional<std::int16_t> readNumber() override;

 private:
  // The next typed line without its line end, valid until the next read;
  // throws EndOfInput once the input has closed and nothing is left of it.
  std::string_view readLine();
  bool fillInput();

  int inputFd_;
  int outputFd_;
  bool outputIsTerminal_;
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
