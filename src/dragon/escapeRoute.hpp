#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// Shows the ways out and asks until the player names a direction with an
// exit; returns its upper-case letter. Moves nothing.
char chooseEscapeDirection(Console& console, const ExitMap& exits, RoomId playerRoom);
