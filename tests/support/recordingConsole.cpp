/*
 * Records every byte the game writes into one screen string, with bells and clears spelled out as
 * markers. It also checks the call protocol: each read needs exactly one question told by expect
 * before it, and passages must begin and end at the left of a row, never around a read or a clear.
 * Breaches pile up as faults instead of stopping the run. readLine keeps the prompt and question,
 * asks the typist for a line, echoes it onto the screen and returns it through typedText.
 */
#include "support/recordingConsole.hpp"

#include <utility>

#include "support/testSupport.hpp"

RecordingConsole::RecordingConsole(Typist typist) : typist_(std::move(typist)) {}

RecordingConsole::RecordingConsole(std::vector<std::string> typedLines)
    : typist_([lines = std::move(typedLines), next = std::size_t{0}](const Question&) mutable {
        if (next == lines.size()) throw EndOfInput{};
        return lines[next++];
      }) {}

void RecordingConsole::show(std::string_view text) { screen_ += text; }

void RecordingConsole::write(std::string_view text) {
  for (const char c : text) writeChar(c);
}

void RecordingConsole::writeChar(char c) { show(c == BELL ? "<BELL>" : std::string(1, c)); }

void RecordingConsole::endLine() { show("\n"); }

void RecordingConsole::clearScreen() {
  if (inPassage_) fault("a clear inside a passage");
  show("<CLEAR>");
}

void RecordingConsole::expect(const Question& question) {
  if (told_) fault("two questions told before one read");
  if (inPassage_) fault("a question told inside a passage");
  told_ = true;
  question_ = question;
}

void RecordingConsole::beginPassage() {
  if (inPassage_) fault("a passage begun inside a passage");
  if (!atLineStart()) fault("a passage begun in the middle of a line");
  inPassage_ = true;
  passageStart_ = screen_.size();
}

void RecordingConsole::endPassage() {
  if (!inPassage_) {
    fault("a passage ended that was never begun");
    return;
  }
  if (!atLineStart()) fault("a passage ended in the middle of a line");
  inPassage_ = false;
  // The passage ended at a line start, so its final line end leaves no empty last element.
  std::vector<std::string> lines = splitLines(std::string_view(screen_).substr(passageStart_));
  if (lines.empty()) fault("an empty passage");
  passages_.push_back(std::move(lines));
}

std::string_view RecordingConsole::readLine() {
  if (inPassage_) fault("a read inside a passage");
  if (!told_) fault("a read told nothing before it");

  // The question is the line the cursor is on, or the last whole line when
  // the question ended its own line; a clear before it is no part of it.
  const std::size_t lineStart =
      screen_.size() < 2 ? std::string::npos : screen_.rfind('\n', screen_.size() - 2);
  std::string prompt = screen_.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  if (!prompt.empty() && prompt.back() == '\n') prompt.pop_back();
  constexpr std::string_view CLEAR = "<CLEAR>";
  if (const std::size_t clear = prompt.rfind(CLEAR); clear != std::string::npos) {
    prompt.erase(0, clear + CLEAR.size());
  }
  // A read told nothing is still recorded, with a default question.
  reads_.push_back({told_ ? question_ : Question{}, std::move(prompt), screen_.size()});
  told_ = false;

  try {
    line_ = typist_(reads_.back().question);
  } catch (const EndOfInput&) {
    // Ends the row first, so the screen finishes at a line start when the run stops.
    if (!atLineStart()) show("\n");
    throw;
  }
  show(line_);
  show("\n");
  return typedText(line_);
}

void RecordingConsole::fault(std::string what) { faults_.push_back(std::move(what)); }

std::vector<std::string> RecordingConsole::faults() const {
  std::vector<std::string> all = faults_;
  if (inPassage_) all.emplace_back("a passage never ended");
  return all;
}
