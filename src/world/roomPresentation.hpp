#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// "You may go: " and the word of every direction with a way out.
void showExits(Console& console, const ExitMap& exits, RoomId room);

// "The objects here are: " and the name of every object lying in the room.
void showObjectsHere(Console& console, const ObjectNames& names, const ObjectLocations& locations,
                     RoomId room);
