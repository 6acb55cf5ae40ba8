#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "game/version.hpp"
#include "mapWatch.hpp"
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

namespace {

class PageMapWatch final : public MapWatch {
 protected:
  void report(const MapStep& step) override {
    showMapStep(step.room, step.firstLine.data(), step.firstLine.size(), step.waysNamed, step.from,
                step.direction, step.died);
  }
};

}  // namespace

extern "C" {

// The whole program, as the terminal's grimdelve --seed N runs it: the same
// generator from the same seed, so the same typed lines play the same game.
EMSCRIPTEN_KEEPALIVE void playGrimdelveInPage(std::uint32_t seed) {
  {
    MersenneRandom random(seed);
    WebConsole console;
    PageMapWatch mapWatch;
    playGrimdelve(console, random, &mapWatch);
  }
  programEnded();
}

// What the page takes from the game rather than saying it again, as one
// JSON object: the version a saved run must match to be replayed, the rule of
// a typed line (what an Esc clears, how much is kept) and the words of the
// ways, in direction order.
EMSCRIPTEN_KEEPALIVE const char* grimdelveFacts() {
  static const std::string facts = [] {
    std::string text = "{\"version\":\"" + std::string(VERSION_NUMBER) + "\"";
    text += ",\"escape\":" + std::to_string(ESCAPE);
    text += ",\"maxTypedLine\":" + std::to_string(MAX_TYPED_LINE);
    text += ",\"directions\":[";
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
      if (d > 1) text += ',';
      text += '"' + std::string(directionWord(d)) + '"';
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
}
