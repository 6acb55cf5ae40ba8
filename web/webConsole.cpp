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
  question_ = question;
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
  // A line the page gives at once (a restored run's) is read without telling
  // the question: the page shows only those it waits on, after the
  // question's own text.
  if (!pageCalls::lineAtOnce(line_)) {
    if (question_) pageCalls::expect(pageQuestionJson(*question_));
    pageCalls::nextLine(line_);
  }
  question_.reset();
  return typedText(line_);
}
