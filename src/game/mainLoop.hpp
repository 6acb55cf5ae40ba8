#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/deathCause.hpp"
#include "screens/endingTexts.hpp"

struct GameState;

// Sees the game state after every step of the game: the setup, each command,
// each encounter and each step of the dragon. For checks that watch a whole
// run from outside, such as the fuzzer and the soak test, and for a record of
// how the player's games ended; the game itself needs none.
class GameObserver {
 public:
  virtual ~GameObserver() = default;
  virtual void afterStep(const GameState& state) = 0;
  // A game has ended in a homecoming, and the screen has shown this ending.
  virtual void endingShown(Ending /*ending*/) {}
  // A game has ended in the player's death, told on the screen and then
  // marked by the tombstone or the line for the empty land.
  virtual void playerDied(DeathCause /*cause*/) {}
};

// The whole program after start-up: the welcome screen once, then games until
// the player declines another. Returns after the farewell line; a closed
// input ends it early by EndOfInput.
void playGrimdelve(Console& console, Random& random, GameObserver* observer = nullptr);
