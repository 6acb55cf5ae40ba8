#include "dragon/dragonWander.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void dragonWander(Console& /*console*/, Random& /*random*/, const ExitMap& /*exits*/,
                  const ObjectLocations& /*locations*/, RoomId /*playerRoom*/,
                  RoomId& /*dragonRoom*/, std::int16_t& /*dragonAnger*/) {}
