#pragma once

#include <string_view>

#include "console/console.hpp"

// Asks until one of the thirteen command letters is typed, names the command
// back and leaves its upper-case letter in commandLetter.
void readCommand(Console& console, char& commandLetter);

// The name written back for a command letter, or an empty view for a letter
// that is no command.
std::string_view commandName(char letter);
