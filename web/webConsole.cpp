#include "webConsole.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pageQuestion.hpp"
#include "pageText.hpp"

// The page's side of the console: the hooks of the one object, Module.page,
// that the page hands the game's instance (hooksFor in page/play.js).
//
// Module.page.showText(text, passages)
//   Everything the game wrote since the last call, exactly the terminal's
//   bytes, in one piece before each read and each clear. passages lists the
//   passages in it, in order, as [{start, end}, ...], offsets into text as
//   text.slice takes them (often []). A passage is whole lines of prose, at
//   most 65 columns each, that the game broke only to fit its console: a
//   narrower screen may join them into one paragraph. start is where its
//   first line begins, end just past its last line's "\n"; passages never
//   nest nor touch a read or a clear. Two passages may follow each other with
//   no line between: two paragraphs. Everything outside them is meant line by
//   line: the tombstone, the ways, the objects, the questions, the help.
//
// Module.page.expect(question)   (called only if the page defines it)
//   At every read, each asking again after a refusal included: after the
//   showText that ends with the question's text, and before nextLine. The
//   question as JSON text, as pageQuestionJson (pageQuestion.hpp) writes it,
//   for the page to parse only for a question the player is to answer (a
//   restored run asks thousands the page never shows):
//     {kind, answers: [{line, label, way}, ...]}
//   kind is 'command', 'yesNo', 'dragon', 'runWay', 'weapon', 'continue' or
//   'freeLine' (the welcome's question, which takes any line). Each answer is
//   a button: line is exactly the line it sends, as if typed (a letter, a
//   number, or '' for Enter); label its name ('North', 'Inventory', 'Yes',
//   'Attack', 'your bare hands.', 'Continue'); way is true for a way out of
//   the room. A command offers the ways the room's "You may go:" line names,
//   then Inventory, Get, Toss, Repair, Look, Help and Quit; a weapon offers
//   '1', '2'... labelled as the menu shows them.

// clang-format off
EM_JS(void, showOnPage,
      (const char* text, std::size_t length, const std::uint32_t* bounds, std::size_t count), {
  const passages = [];
  for (let i = 0; i < count; i += 1) {
    passages.push({ start: HEAPU32[(bounds >> 2) + 2 * i], end: HEAPU32[(bounds >> 2) + 2 * i + 1] });
  }
  Module.page.showText(UTF8ToString(text, length), passages);
});

EM_JS(void, tellPageQuestion, (const char* json, std::size_t length), {
  if (Module.page.expect) Module.page.expect(UTF8ToString(json, length));
});
// clang-format on

EM_JS(void, clearPage, (), { Module.page.clearScreen(); });

// The next line the player sends, as the UTF-16 code units of the page's
// string (see pageText.hpp) on the game's heap, for the caller to free, and
// how many there are at *length: every unit counts, a zero too. The game is
// suspended here (Asyncify) until the page has one; a line already waiting
// (a paste, a restored run) comes at once. Null when the page has none to
// give (its promise failed) or the heap has no room.
// clang-format off
EM_ASYNC_JS(char16_t*, nextTypedLine, (std::size_t* length), {
  let line;
  try {
    line = await Module.page.nextLine();
  } catch (error) {
    console.warn("GRIMDELVE's page had no line to give:", error);
    return 0;
  }
  const at = _malloc(Math.max(2 * line.length, 1));
  if (at === 0) return 0;
  for (let i = 0; i < line.length; i += 1) HEAPU16[(at >> 1) + i] = line.charCodeAt(i);
  HEAPU32[length >> 2] = line.length;
  return at;
});
// clang-format on

WebConsole::~WebConsole() { flush(); }

void WebConsole::write(std::string_view text) { output_.write(text); }

void WebConsole::writeChar(char c) { output_.writeChar(c); }

void WebConsole::endLine() { output_.writeChar('\n'); }

void WebConsole::clearScreen() {
  flush();
  clearPage();
}

void WebConsole::flush() {
  if (output_.empty()) return;
  const std::vector<std::uint32_t> bounds = output_.passageBounds();
  showOnPage(output_.text().data(), output_.text().size(), bounds.data(), bounds.size() / 2);
  output_.clear();
}

void WebConsole::expect(const Question& question) {
  // The question's own text goes first, so the page has it when it is told.
  flush();
  const std::string json = pageQuestionJson(question);
  tellPageQuestion(json.data(), json.size());
}

void WebConsole::beginPassage() { output_.beginPassage(); }

void WebConsole::endPassage() { output_.endPassage(); }

std::string_view WebConsole::readLine() {
  flush();
  std::size_t length = 0;
  char16_t* typed = nextTypedLine(&length);
  // A line the game cannot have is a fault of this game, which the page
  // hears of from the call that started it (game.js's runGame); left
  // waiting, the game would never be heard of again.
  if (typed == nullptr) std::abort();
  line_ = bytesOfPageText({typed, length});
  std::free(typed);
  return typedText(line_);
}
