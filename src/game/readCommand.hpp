#pragma once

#include "console/console.hpp"

// Asks until one of the thirteen command letters is typed, names the command
// back and leaves its upper-case letter in commandLetter. waysShown, the ways
// the room's line names, only tells the console; every letter is taken.
void readCommand(Console& console, WaySet waysShown, char& commandLetter);
