#include "actions/look.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void look(Console& /*console*/, Random& /*random*/, const ObjectNames& /*names*/,
          const ObjectLocations& /*locations*/, RoomId /*playerRoom*/, RoomId /*dragonRoom*/,
          bool /*dragonKilled*/, const ExitMap& /*exits*/) {}
