#include "actions/help.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void showHelp(Console& /*console*/) {}
