/*
 * Keeps everything written in one screen string and hands out the typed lines in order. Each line
 * read is echoed onto the screen with its Enter.
 */
#include "scripted/scriptedConsole.hpp"

#include <utility>

ScriptedConsole::ScriptedConsole(std::vector<std::string> typedLines)
    : typedLines_(std::move(typedLines)) {}

void ScriptedConsole::write(std::string_view text) {
  for (const char c : text) writeChar(c);
}

void ScriptedConsole::writeChar(char c) {
  if (c == BELL) {
    screen_ += "<BELL>";
  } else {
    screen_ += c;
  }
}

void ScriptedConsole::endLine() { screen_ += '\n'; }

void ScriptedConsole::clearScreen() { screen_ += "<CLEAR>"; }

std::string_view ScriptedConsole::readLine() {
  if (next_ == typedLines_.size()) {
    // An unfinished last line is ended first, so a transcript that stops at a prompt still ends in
    // a newline.
    if (!screen_.empty() && screen_.back() != '\n') screen_ += '\n';
    throw EndOfInput{};
  }
  const std::string& line = typedLines_[next_++];
  screen_ += line;
  screen_ += '\n';
  // The echo shows the whole line, but only typedText of it is returned.
  return typedText(line);
}
