#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/gameState.hpp"
#include "scripted/scriptedConsole.hpp"
#include "scripted/scriptedRandom.hpp"

// A game as setUpWorld lays it, but with nothing left to chance: the player
// at the cave, the dragon in its bedroom, and every object in the dead end
// (room 4) until a test puts it somewhere else.
GameState makeState();

// What describeRoom writes for the room, for building expected screens
// without copying room texts into tests.
std::string roomScreen(RoomId room);

// The screen cut into its lines (without their line ends); a screen that
// ends with a line end has no empty last piece.
std::vector<std::string> splitLines(std::string_view screen);

// How many columns a line takes on the terminal: UTF-8 characters, not bytes.
std::size_t columns(std::string_view line);

// The contents of a file, or the test fails.
std::string readFile(const std::string& path);
