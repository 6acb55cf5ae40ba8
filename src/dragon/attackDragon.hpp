#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "game/gameState.hpp"

// One line of the weapon menu.
struct WeaponOption {
  std::string label;          // "your bare hands." or "the " + name + "."
  std::int16_t objectId = 0;  // 0 for bare hands, else a held object
};

// Offers the weapons at hand and strikes with the one chosen.
void attackDragon(Console& console, const ObjectNames& names, const ObjectLocations& locations,
                  bool holdsScepterOfWar, std::int16_t& dragonAnger, DragonKilled& dragonKilled,
                  PlayerDead& playerDead);
