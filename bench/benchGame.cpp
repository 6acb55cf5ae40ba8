// The game exactly as src/main.cpp starts it, but with the benchmark's fixed
// seed instead of the clock, so that a long scripted session replays the
// same path every time.

#include "bench/benchSeed.hpp"
#include "console/random.hpp"
#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"

int main() {
  MersenneRandom random(BENCH_SEED);
  return runOnTerminal("grimdelve-bench-game", [&random](Console& console) {
    playGrimdelve(console, random);
    return 0;
  });
}
