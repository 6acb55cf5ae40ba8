#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/random.hpp"
#include "game/deathCause.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"
#include "game/savedGameJson.hpp"
#include "game/version.hpp"
#include "mapWatch.hpp"
#include "screens/endingTexts.hpp"
#include "webConsole.hpp"
#include "world/roomPresentation.hpp"

// Tells the page that the program has said its farewell.
EM_JS(void, programEnded, (), { Module.page.programEnded(); });

// Tells the page's map of a step; the room's line is read only if the map
// wants it, since a restored run takes many steps through rooms it knows.
// clang-format off
EM_JS(void, showMapStep,
      (int room, const char* line, std::size_t length, int waysNamed, int from, int direction,
       bool died), {
  Module.page.mapStep({
    room: room, waysNamed: waysNamed, from: from, direction: direction, died: died,
    firstLine: function() { return UTF8ToString(line, length); }
  });
});
// clang-format on

// Tells the page how a game ended, once its text is on the screen, for the
// record of endings found and ways died: Module.page.endingReached(name) with
// the homecoming ending's name as the game's table of endings has it
// ("Beloved king" ... "Coward's exile", seventeen in all), and
// Module.page.died(cause) with the way the player died ("Drowned in the
// lake", "Roasted by the dragon", ...: deathCauseName). The names are the
// record's keys, the same in every version. They come for every game the
// program plays, a restored run's replayed games too: the page tells a game
// played here from a replayed one. A page without the hook is not told.
// clang-format off
EM_JS(void, reportEnding, (const char* name, std::size_t length), {
  if (Module.page.endingReached) Module.page.endingReached(UTF8ToString(name, length));
});
EM_JS(void, reportDeath, (const char* cause, std::size_t length), {
  if (Module.page.died) Module.page.died(UTF8ToString(cause, length));
});
// clang-format on

namespace {

// Watches the game for the page: its map, and how each game ends.
class PageWatch final : public MapWatch {
 public:
  void endingShown(Ending ending) override {
    const std::string_view name = endingText(ending).name;
    reportEnding(name.data(), name.size());
  }
  void playerDied(DeathCause cause) override {
    const std::string_view name = deathCauseName(cause);
    reportDeath(name.data(), name.size());
  }

 protected:
  void report(const MapStep& step) override {
    showMapStep(step.room, step.firstLine.data(), step.firstLine.size(), step.waysNamed, step.from,
                step.direction, step.died);
  }
};

// A text handed to the page: a copy on the heap, ended by a zero, for the
// page to read (UTF8ToString) and free (_free).
char* copyForPage(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace

extern "C" {

// The whole program, as the terminal's grimdelve --seed N runs it: the same
// generator from the same seed, so the same typed lines play the same game.
EMSCRIPTEN_KEEPALIVE void playGrimdelveInPage(std::uint32_t seed) {
  {
    MersenneRandom random(seed);
    WebConsole console;
    PageWatch watch;
    playGrimdelve(console, random, &watch);
  }
  programEnded();
}

// What the page takes from the game rather than saying it again, as one
// JSON object: the version a saved run must match to be replayed, the rule of
// a typed line (what an Esc clears, how much is kept), the words of the
// ways, in direction order, the names of the homecoming endings, in the
// order of the table of endings, and the names of the ways of dying, for
// the page's record of those found.
EMSCRIPTEN_KEEPALIVE const char* grimdelveFacts() {
  static const std::string facts = [] {
    std::string text = "{\"version\":";
    appendJsonString(text, VERSION_NUMBER);
    text += ",\"escape\":" + std::to_string(ESCAPE);
    text += ",\"maxTypedLine\":" + std::to_string(MAX_TYPED_LINE);
    text += ",\"directions\":[";
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
      if (d > 1) text += ',';
      appendJsonString(text, directionWord(d));
    }
    text += "],\"endings\":[";
    for (int e = 0; e < ENDING_COUNT; ++e) {
      if (e > 0) text += ',';
      appendJsonString(text, endingText(static_cast<Ending>(e)).name);
    }
    text += "],\"deaths\":[";
    // Every way after NONE, in order: the first without a name is past the last.
    for (int c = static_cast<int>(DeathCause::NONE) + 1;; ++c) {
      const std::string_view name = deathCauseName(static_cast<DeathCause>(c));
      if (name.empty()) break;
      if (text.back() != '[') text += ',';
      appendJsonString(text, name);
    }
    return text + "]}";
  }();
  return facts.c_str();
}

// The seed that a text of the page's address names, by the rule of the
// command line's --seed; -1 when it names none.
EMSCRIPTEN_KEEPALIVE double grimdelveSeed(const char* text) {
  const std::optional<std::uint32_t> seed = parseSeed(text);
  return seed ? static_cast<double>(*seed) : -1.0;
}

// The saved game's file, the same file that grimdelve --game keeps (see
// savedGame.hpp), written and read here so that the page and the terminal
// agree on every byte and every refusal. Each result is a string on the
// game's heap for the page to read with UTF8ToString and then _free.

// The text of a file of this version for the game of the seed, with the
// typed lines as JSON.stringify(lines) gives them, handed over by
// allocateUTF8. Lines should be as the game read them; one that cannot be
// (longer than 255 bytes, or with an Esc) is cut as the game would have cut
// it, so that the file always reads back. An empty text when the lines are
// no JSON array of strings.
EMSCRIPTEN_KEEPALIVE char* grimdelveEncodeSavedGame(std::uint32_t seed, const char* linesJson) {
  std::optional<std::vector<std::string>> lines = stringsFromJson(linesJson);
  if (!lines) return copyForPage("");
  for (std::string& line : *lines) {
    if (line.size() > MAX_TYPED_LINE || line.find(ESCAPE) != std::string::npos)
      line = std::string(typedText(line));
  }
  return copyForPage(encodeSavedGame({std::string(VERSION_NUMBER), seed, std::move(*lines)}));
}

// What a file holds, as JSON: {"seed":42,"lines":["n","g"]} for a game that
// this version can go on with, or {"problem":"..."}, the one sentence that
// the terminal gives too, naming the file by fileName. The file's bytes are
// handed over as they are (length of them at bytes, which may hold zeros,
// for instance by _malloc and HEAPU8.set), so that a byte of no character is
// judged as the terminal judges it.
EMSCRIPTEN_KEEPALIVE char* grimdelveDecodeSavedGame(const char* bytes, std::size_t length,
                                                    const char* fileName) {
  return copyForPage(savedGameReadingJson(readSavedGame({bytes, length}, fileName)));
}

// The sentence for a file whose game ends (the program says its farewell)
// before its typed line of this index, from 0, is read: the lines after it
// can never be reached, and the terminal refuses such a file in these words.
EMSCRIPTEN_KEEPALIVE char* grimdelveUnreachableLineProblem(const char* fileName,
                                                           std::size_t typedLine) {
  return copyForPage(unreachableLineProblem(fileName, typedLine));
}
}
