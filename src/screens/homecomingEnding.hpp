#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"
#include "screens/endingTexts.hpp"

// What became of a player who walked home, from what they carry and whether
// the dragon is dead; gives the ending it showed.
Ending showHomecomingEnding(Console& console, const ObjectLocations& locations,
                            DragonKilled dragonKilled);
