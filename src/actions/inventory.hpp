#pragma once

#include "console/console.hpp"
#include "game/gameState.hpp"

// "You have: " and every carried object, worn and held alike, in object order.
void showInventory(Console& console, const ObjectNames& names, const ObjectLocations& locations);
