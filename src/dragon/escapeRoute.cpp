#include "dragon/escapeRoute.hpp"

// PLACEHOLDER: replaced by the real operation before this lands.
char chooseEscapeDirection(Console& /*console*/, const ExitMap& /*exits*/, RoomId /*playerRoom*/) {
  return 'U';
}
