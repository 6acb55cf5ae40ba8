#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// Offers every carried object for dropping in the room; a player who drops
// the bag with more than two other things in hand must shed some.
void tossObjects(Console& console, const ObjectNames& names, ObjectLocations& locations,
                 RoomId playerRoom);
