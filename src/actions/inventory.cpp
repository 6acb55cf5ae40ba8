#include "actions/inventory.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void showInventory(Console& /*console*/, const ObjectNames& /*names*/,
                   const ObjectLocations& /*locations*/) {}
