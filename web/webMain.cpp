#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"
#include "game/savedGameJson.hpp"
#include "game/version.hpp"
#include "mapWatch.hpp"
#include "pageText.hpp"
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

// The text an export answers with, kept for the page to read until the
// next: the page needs no free, and reads it with its length.
std::string answerText;

const char* answer(std::string text) {
  answerText = std::move(text);
  return answerText.c_str();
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
// JSON object: the version a saved run must match to be replayed, the words
// of the ways, in direction order, and the names of the homecoming endings,
// in the order of the table of endings, for the page's record of those found.
EMSCRIPTEN_KEEPALIVE const char* grimdelveFacts() {
  static const std::string facts = [] {
    std::string text = "{\"version\":";
    appendJsonString(text, VERSION_NUMBER);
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
    return text + "]}";
  }();
  return facts.c_str();
}

// The seed that a text of the page's address names (UTF-8, length bytes),
// by the rule of the command line's --seed; -1 when it names none.
EMSCRIPTEN_KEEPALIVE double grimdelveSeed(const char* text, std::size_t length) {
  const std::optional<std::uint32_t> seed = parseSeed({text, length});
  return seed ? static_cast<double>(*seed) : -1.0;
}

// The saved game's file, the same file that grimdelve --game keeps (see
// savedGame.hpp), written and read here so that the page and the terminal
// agree on every byte and every refusal. Typed lines cross as the page's
// strings (pageText.hpp): handed over as UTF-16 code units with their
// counts, handed back as JSON strings.

// The text of a file of this version for the game of the seed: count typed
// lines, their code units one after another at text, the count of each at
// lengths. Lines should be as the game read them; one that cannot be
// (longer than 255 bytes, or with an Esc) is cut as the game would have cut
// it, so that the file always reads back. The page reads it as UTF-8 text
// of answerLength() bytes at the address returned.
EMSCRIPTEN_KEEPALIVE const char* grimdelveEncodeSavedGame(std::uint32_t seed, const char16_t* text,
                                                          const std::uint32_t* lengths,
                                                          std::size_t count) {
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines.emplace_back(typedText(bytesOfPageText({text, lengths[i]})));
    text += lengths[i];
  }
  return answer(encodeSavedGame({std::string(VERSION_NUMBER), seed, std::move(lines)}));
}

// What a file holds, as JSON: {"seed":42,"lines":["n","g"]} for a game that
// this version can go on with, or {"problem":"..."}, the one sentence that
// the terminal gives too, naming the file by the UTF-8 fileName of
// nameLength bytes. The file's length bytes are handed over as they are
// (they may hold zeros), so that a byte of no character is judged as the
// terminal judges it, and comes back in its line as the page keeps it.
EMSCRIPTEN_KEEPALIVE const char* grimdelveDecodeSavedGame(const char* bytes, std::size_t length,
                                                          const char* fileName,
                                                          std::size_t nameLength) {
  const SavedGameReading reading = readSavedGame({bytes, length}, {fileName, nameLength});
  std::string json;
  if (!reading.game) {
    json = "{\"problem\":";
    appendJsonString(json, reading.problem);
    return answer(json + "}");
  }
  json = "{\"seed\":" + std::to_string(reading.game->seed) + ",\"lines\":[";
  for (std::size_t i = 0; i < reading.game->typedLines.size(); ++i) {
    if (i > 0) json += ',';
    appendPageJsonString(json, reading.game->typedLines[i]);
  }
  return answer(json + "]}");
}

// The sentence for a file whose game ends (the program says its farewell)
// before its typed line of this index, from 0, is read: the lines after it
// can never be reached, and the terminal refuses such a file in these words.
EMSCRIPTEN_KEEPALIVE const char* grimdelveUnreachableLineProblem(const char* fileName,
                                                                 std::size_t nameLength,
                                                                 std::size_t typedLine) {
  return answer(unreachableLineProblem({fileName, nameLength}, typedLine));
}

// What the game keeps of a line the player typed, as the page's string in
// JSON: the line of length code units at text, as the console cuts it.
EMSCRIPTEN_KEEPALIVE const char* grimdelveTypedLine(const char16_t* text, std::size_t length) {
  std::string json;
  appendPageJsonString(json, typedText(bytesOfPageText({text, length})));
  return answer(json);
}

// The length in bytes of the text that the last export answering in text
// gave; that text stays until the next such export.
EMSCRIPTEN_KEEPALIVE std::size_t grimdelveAnswerLength() { return answerText.size(); }
}
