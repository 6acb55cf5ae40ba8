#include "dragon/attackDragon.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void attackDragon(Console& /*console*/, const ObjectNames& /*names*/,
                  const ObjectLocations& /*locations*/, bool /*holdsScepterOfWar*/,
                  std::int16_t& /*dragonAnger*/, bool& /*dragonKilled*/, bool& /*playerDead*/) {}
