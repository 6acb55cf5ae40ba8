#include "screens/tombstone.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void showTombstone(Console& /*console*/) {}
