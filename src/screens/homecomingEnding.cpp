#include "screens/homecomingEnding.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void showHomecomingEnding(Console& /*console*/, const ObjectLocations& /*locations*/,
                          bool /*dragonKilled*/) {}
