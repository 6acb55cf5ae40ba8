#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// One step in the direction of the letter (U, D, N, S, E or W): refuses a
// wall, drowns a player who swims without the raft, kills in the black hole
// and on the burning sands without the shoes, and shows the room entered.
// Changes only playerRoom and playerDead.
void movePlayer(Console& console, char directionLetter, const ExitMap& exits,
                const ObjectNames& names, const ObjectLocations& locations, RoomId dragonRoom,
                DragonKilled dragonKilled, RoomId& playerRoom, PlayerDead& playerDead);
