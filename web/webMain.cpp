#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "game/version.hpp"
#include "webConsole.hpp"

// Tells the page that the program has said its farewell.
EM_JS(void, programEnded, (), { Module.programEnded(); });

extern "C" {

// The whole program, as the terminal's grimdelve --seed N runs it: the same
// generator from the same seed, so the same typed lines play the same game.
EMSCRIPTEN_KEEPALIVE void playGrimdelveInPage(std::uint32_t seed) {
  {
    MersenneRandom random(seed);
    WebConsole console;
    playGrimdelve(console, random);
  }
  programEnded();
}

// The game's version, which a saved run must match to be replayed.
EMSCRIPTEN_KEEPALIVE const char* grimdelveVersion() {
  static const std::string version(VERSION_NUMBER);
  return version.c_str();
}
}
