#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// Glues the two halves into the Scepter of War, or glues the player to the
// floor when a half is missing.
void repairScepter(Console& console, ObjectNames& names, ObjectLocations& locations,
                   PlayerDead& playerDead);
