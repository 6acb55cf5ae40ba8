#include "actions/getObjects.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void getObjects(Console& /*console*/, const ObjectNames& /*names*/, ObjectLocations& /*locations*/,
                RoomId /*playerRoom*/) {}
