#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"

// The dragon's step after a turn: it stays or takes one of its exits, says so
// when it comes to the player, and fumes over treasures missing from its hoard.
void dragonWander(Console& console, Random& random, const ExitMap& exits,
                  const ObjectLocations& locations, RoomId playerRoom, RoomId& dragonRoom,
                  std::int16_t& dragonAnger);
