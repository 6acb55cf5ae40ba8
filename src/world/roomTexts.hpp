#pragma once

#include <span>
#include <string_view>

#include "console/console.hpp"
#include "game/gameState.hpp"

// The lines of a room's text; empty for a number outside 1..ROOM_COUNT.
std::span<const std::string_view> roomText(RoomId room);

// Writes the room's text and one empty line after it.
void describeRoom(Console& console, RoomId room);
