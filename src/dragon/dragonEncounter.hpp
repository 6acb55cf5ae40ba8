#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"

// The player and the living dragon in one room: attack, run or ignore, and
// the dragon's answer, until someone gets away or dies.
void dragonEncounter(Console& console, Random& random, const ExitMap& exits,
                     const ObjectNames& names, const ObjectLocations& locations, RoomId dragonRoom,
                     RoomId& playerRoom, std::int16_t& dragonAnger, DragonKilled& dragonKilled,
                     PlayerDead& playerDead);
