#include "console/console.hpp"
#include "console/random.hpp"
#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"

// The text-mode switch and "direct writes off" of the old PC console have no
// counterpart on a modern terminal, so start-up is only the seed.
int main() {
  MersenneRandom random(seedFromClock());
  TerminalConsole console;
  try {
    playGrimdelve(console, random);
  } catch (const EndOfInput&) {
    // The player can type no more; the console has closed the open line.
  }
  return 0;
}
