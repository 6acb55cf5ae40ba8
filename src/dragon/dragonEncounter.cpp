#include "dragon/dragonEncounter.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void dragonEncounter(Console& /*console*/, Random& /*random*/, const ExitMap& /*exits*/,
                     const ObjectNames& /*names*/, const ObjectLocations& /*locations*/,
                     RoomId /*dragonRoom*/, RoomId& /*playerRoom*/, std::int16_t& /*dragonAnger*/,
                     bool& /*dragonKilled*/, bool& /*playerDead*/) {}
