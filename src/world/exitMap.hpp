#pragma once

#include "game/gameState.hpp"

// The map that every game is laid on.
extern const ExitMap INITIAL_EXITS;
