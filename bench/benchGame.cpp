// The game exactly as src/main.cpp starts it, but with the benchmark's fixed
// seed instead of the clock, so that a long scripted session replays the
// same path every time.

#include "bench/benchSeed.hpp"
#include "console/random.hpp"
#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"

int main() {
  MersenneRandom random(BENCH_SEED);
  TerminalConsole console;
  try {
    playGrimdelve(console, random);
  } catch (const EndOfInput&) {
    // As in the game: a closed input ends the run quietly.
  }
  return 0;
}
