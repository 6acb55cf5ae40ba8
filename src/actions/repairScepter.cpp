#include "actions/repairScepter.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void repairScepter(Console& /*console*/, ObjectNames& /*names*/, ObjectLocations& /*locations*/,
                   bool& /*playerDead*/) {}
