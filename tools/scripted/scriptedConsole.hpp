#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.hpp"

// A console for tests and tools: the typed lines are given up front and the
// screen is kept as one string. Like a terminal, it echoes each typed line
// and its Enter; to keep transcripts readable it shows the bell as <BELL> and
// a clear as <CLEAR>. When the lines run out, a read throws EndOfInput, just
// as a closed input does in a real run.
class ScriptedConsole final : public LineConsole {
 public:
  explicit ScriptedConsole(std::vector<std::string> typedLines = {});

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  void flush() override {}

  const std::string& screen() const { return screen_; }
  std::size_t linesRead() const { return next_; }
  std::size_t linesLeft() const { return typedLines_.size() - next_; }

 private:
  // The next typed line, echoed whole; what counts of it (typedText).
  std::string_view readLine() override;

  std::vector<std::string> typedLines_;
  std::size_t next_ = 0;
  std::string screen_;
};
