#pragma once

#include <string_view>

#include "console/console.hpp"
#include "game/gameState.hpp"

// The word for a direction, "up" to "west", as the ways out and the Orb's
// visions name it.
std::string_view directionWord(Direction direction);

// Every direction with a way out of the room, a lake crossing included.
WaySet waysOutOf(const ExitMap& exits, RoomId room);

// "You may go: " and the word of every direction with a way out.
void showExits(Console& console, const ExitMap& exits, RoomId room);

// "The objects here are: " and the name of every object lying in the room.
void showObjectsHere(Console& console, const ObjectNames& names, const ObjectLocations& locations,
                     RoomId room);
