#pragma once

#include "console/console.hpp"
#include "console/random.hpp"

// The whole program after start-up: the welcome screen once, then games until
// the player declines another. Returns after the farewell line; a closed
// input ends it early by EndOfInput.
void playGrimdelve(Console& console, Random& random);
