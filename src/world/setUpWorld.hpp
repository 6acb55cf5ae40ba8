#pragma once

#include "console/random.hpp"
#include "game/gameState.hpp"

// Lays a new game: the map, the names, the objects scattered at random, the
// treasures at home in the treasure room, the player at the cave and the
// dragon somewhere it may roam. Writes dragonRoom, playerRoom, objectNames,
// exits, objectLocation, dragonKilled and playerDead, and nothing else.
void setUpWorld(Random& random, GameState& state);
