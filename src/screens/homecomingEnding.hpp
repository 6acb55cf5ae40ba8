#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// What became of a player who walked home, from what they carry and whether
// the dragon is dead.
void showHomecomingEnding(Console& console, const ObjectLocations& locations,
                          DragonKilled dragonKilled);
