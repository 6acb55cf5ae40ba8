#include "webConsole.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>

// The page's side of the console, in the page's module (Module is the object
// the page handed to the game's instance). The JavaScript here is plain
// functions: the formatter would split an arrow.

EM_JS(void, showOnPage, (const char* text, std::size_t length),
      { Module.showText(new TextDecoder().decode(HEAPU8.subarray(text, text + length))); });

EM_JS(void, clearPage, (), { Module.clearScreen(); });

// The byte length of the next typed line, in UTF-8. When none is waiting the
// game is suspended until the player sends one; a line already queued (a
// paste, a restored run) is taken at once, and then nothing is suspended.
// Either way the call goes through handleSleep, which also ends the rewind
// when the game resumes here.
EM_JS(int, waitForTypedLine, (), {
  function take() {
    Module.typedBytes = Module.takeTypedLine();
    return Module.typedBytes.length;
  }
  return Asyncify.handleSleep(function(wakeUp) {
    if (Module.hasTypedLine()) {
      wakeUp(take());
    } else {
      Module.whenTypedLine(function() { wakeUp(take()); });
    }
  });
});

// Copies the line that waitForTypedLine measured.
EM_JS(void, copyTypedLine, (char* destination), { HEAPU8.set(Module.typedBytes, destination); });

WebConsole::~WebConsole() { flush(); }

void WebConsole::write(std::string_view text) { output_.append(text); }

void WebConsole::writeChar(char c) { output_.push_back(c); }

void WebConsole::endLine() { output_.push_back('\n'); }

void WebConsole::clearScreen() {
  flush();
  clearPage();
}

void WebConsole::flush() {
  if (output_.empty()) return;
  showOnPage(output_.data(), output_.size());
  output_.clear();
}

std::string_view WebConsole::readLine() {
  flush();
  line_.resize(static_cast<std::size_t>(waitForTypedLine()));
  copyTypedLine(line_.data());
  return typedText(line_);
}
