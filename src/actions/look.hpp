#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"

// Lists the objects here again and, with the Orb of Wisdom, shows a vision.
void look(Console& console, Random& random, const ObjectNames& names,
          const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom, bool dragonKilled,
          const ExitMap& exits);

// Picks one of the four visions by one shared draw.
void showOrbVision(Console& console, Random& random, const ObjectNames& names,
                   const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom,
                   bool dragonKilled, const ExitMap& exits);

void showExitVision(Console& console, Random& random, const ExitMap& exits, RoomId playerRoom);
void showObjectVision(Console& console, Random& random, const ObjectNames& names,
                      const ObjectLocations& locations, RoomId playerRoom);
void showDragonVision(Console& console, RoomId dragonRoom);
void showScepterVision(Console& console);
