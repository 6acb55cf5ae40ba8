#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// Two hands hold this many objects; the bag holds everything.
inline constexpr int HAND_LIMIT = 2;
inline constexpr int BAG_LIMIT = 15;

// The held objects (6 to 15) carried now; worn ones take no hands.
int heldObjectsCarried(const ObjectLocations& locations);

// Offers every object lying in the room, worn ones first, and takes those the
// player wants within the carrying limit.
void getObjects(Console& console, const ObjectNames& names, ObjectLocations& locations,
                RoomId playerRoom);
