#include "actions/tossObjects.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void tossObjects(Console& /*console*/, const ObjectNames& /*names*/, ObjectLocations& /*locations*/,
                 RoomId /*playerRoom*/) {}
