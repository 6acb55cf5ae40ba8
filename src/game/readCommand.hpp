#pragma once

#include "console/console.hpp"

// Asks until one of the thirteen command letters is typed, names the command
// back and leaves its upper-case letter in commandLetter.
void readCommand(Console& console, char& commandLetter);
