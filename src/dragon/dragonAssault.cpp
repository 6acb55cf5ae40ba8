#include "dragon/dragonAssault.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void dragonAssault(Console& /*console*/, Random& /*random*/, const ObjectLocations& /*locations*/,
                   std::int16_t& /*dragonAnger*/, bool& /*playerDead*/) {}
