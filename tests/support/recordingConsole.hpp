#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

// A scripted console that keeps, beside the screen, what the game tells a
// console that is not a terminal: the question each read was given, and
// which lines it marked as passages. Its screen is ScriptedConsole's, line
// for line, so a run recorded here can be held against a golden transcript.
// Whatever breaks the rules of those calls (a read told nothing, a passage
// inside a passage or around a read) is kept as a fault, for the test to
// show.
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
  void beginPassage() override;
  void endPassage() override;

  const std::string& screen() const { return screen_; }
  const std::vector<Read>& reads() const { return reads_; }
  // Each passage as its lines, without their line ends.
  const std::vector<std::vector<std::string>>& passages() const { return passages_; }
  // Also any passage still open at the end of the run.
  std::vector<std::string> faults() const;

 private:
  std::string_view readLine() override;
  void show(std::string_view text);
  // At the left of a row: after a line end or a clear.
  bool atLineStart() const {
    return screen_.empty() || screen_.back() == '\n' || screen_.ends_with("<CLEAR>");
  }
  void fault(std::string what);

  Typist typist_;
  std::string screen_;
  std::string line_;
  std::vector<Read> reads_;
  bool told_ = false;
  Question question_;
  bool inPassage_ = false;
  std::size_t passageStart_ = 0;  // where on the screen the open passage began
  std::vector<std::vector<std::string>> passages_;
  std::vector<std::string> faults_;
};
