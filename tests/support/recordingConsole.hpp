#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

// A scripted console that keeps, beside the screen, what the game tells a
// console that is not a terminal: the question each read was given. Its
// screen is ScriptedConsole's, line for line, so a run recorded here can be
// held against a golden transcript. Whatever breaks the rules of those calls
// (a read told nothing) is kept as a fault, for the test to show.
class RecordingConsole final : public LineConsole {
 public:
  // The next typed line for the question told; throwing EndOfInput ends the
  // run as a closed input does.
  using Typist = std::function<std::string(const Question&)>;

  struct Read {
    Question question;
    std::string prompt;      // the last line on the screen as the read began
    std::size_t screenAt{};  // the screen's length then
  };

  explicit RecordingConsole(Typist typist);
  explicit RecordingConsole(std::vector<std::string> typedLines);

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  void flush() override {}
  void expect(const Question& question) override;

  const std::string& screen() const { return screen_; }
  const std::vector<Read>& reads() const { return reads_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  std::string_view readLine() override;
  void show(std::string_view text);
  bool atLineStart() const { return screen_.empty() || screen_.back() == '\n'; }
  void fault(std::string what);

  Typist typist_;
  std::string screen_;
  std::string line_;
  std::vector<Read> reads_;
  bool told_ = false;
  Question question_;
  std::vector<std::string> faults_;
};
