#include "webConsole.hpp"

#include "pageCalls.hpp"
#include "pageQuestion.hpp"
#include "pageText.hpp"

WebConsole::~WebConsole() { flush(); }

void WebConsole::write(std::string_view text) { output_.write(text); }

void WebConsole::writeChar(char c) { output_.writeChar(c); }

void WebConsole::endLine() { output_.writeChar('\n'); }

void WebConsole::clearScreen() {
  flush();
  if (replay_ == nullptr) pageCalls::clearScreen();
}

void WebConsole::flush() {
  if (output_.empty()) return;
  if (replay_ == nullptr) pageCalls::showText(output_);
  output_.clear();
}

void WebConsole::expect(const Question& question) {
  if (replay_ != nullptr) return;
  // The question's own text goes first, so the page has it when it is told.
  flush();
  pageCalls::expect(pageQuestionJson(question));
}

void WebConsole::beginPassage() { output_.beginPassage(); }

void WebConsole::endPassage() { output_.endPassage(); }

void WebConsole::beginDrawing(std::string_view words) { output_.beginDrawing(words); }

void WebConsole::endDrawing() { output_.endDrawing(); }

std::string_view WebConsole::readLine() {
  flush();
  if (replay_ != nullptr) {
    const std::optional<std::string_view> typed = replay_->reader.nextTypedLine();
    if (!typed) {
      pageCalls::linesRanOut(*replay_);
      return {};  // never reached: the game waits for good
    }
    replay_->lines += ',';
    appendPageJsonString(replay_->lines, *typed);
    return *typed;
  }
  pageCalls::nextLine(line_);
  return typedText(line_);
}
