#include "webConsole.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>

// The page's side of the console: the hooks of the one object, Module.page,
// that the page hands the game's instance (consoleFor in grimdelve.js).

EM_JS(void, showOnPage, (const char* text, std::size_t length),
      { Module.page.showText(UTF8ToString(text, length)); });

EM_JS(void, clearPage, (), { Module.page.clearScreen(); });

// The next line the player sends, in UTF-8 on the game's heap, for the
// caller to free. The game is suspended here (Asyncify) until the page has
// one; a line already waiting (a paste, a restored run) comes at once.
EM_ASYNC_JS(char*, nextTypedLine, (), { return allocateUTF8(await Module.page.nextLine()); });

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
  char* typed = nextTypedLine();
  line_.assign(typed);
  std::free(typed);
  return typedText(line_);
}
