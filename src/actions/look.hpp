#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"

// Lists the objects here again and, with the Orb of Wisdom, shows a vision.
void look(Console& console, Random& random, const ObjectNames& names,
          const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom,
          DragonKilled dragonKilled, const ExitMap& exits);

// Picks one of the four visions by one shared draw.
void showOrbVision(Console& console, Random& random, const ObjectNames& names,
                   const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom,
                   DragonKilled dragonKilled, const ExitMap& exits);

// A room one way out of the player's room, every way alike, a lake crossing
// included: its description and the way that leads there.
void showExitVision(Console& console, Random& random, const ExitMap& exits, RoomId playerRoom);

// The room of an object lying elsewhere, every such object alike, and the
// object's name; a room with more objects comes up more often.
void showObjectVision(Console& console, Random& random, const ObjectNames& names,
                      const ObjectLocations& locations, RoomId playerRoom);

// The dragon's room, wherever he is; no draw.
void showDragonVision(Console& console, RoomId dragonRoom);

// The Scepter of War at work: one line and no room; no draw.
void showScepterVision(Console& console);
