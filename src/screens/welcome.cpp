#include "screens/welcome.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
void showWelcome(Console& /*console*/) {}
