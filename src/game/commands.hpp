#pragma once

#include <array>
#include <string_view>

// Everything the game knows of a command but what it does, one row each:
// readCommand takes the letter and writes the name back, the main loop asks
// whether the command gives the dragon its step, and the help screen lists
// the word. The main loop's dispatch calls each command's operation.
struct Command {
  char letter;                // typed in either case; the first letter of the word
  std::string_view name;      // written back on the line below the typed one
  std::string_view helpWord;  // on the help screen's list of commands
  bool costsTime;             // the dragon takes a step after it
};

// In the order the letter is tested. The six directions come first, in the
// order of DIRECTION_LETTERS.
// clang-format off
inline constexpr std::array<Command, 13> COMMANDS = {{
    // letter  name written back   help word    costs time
    {'U',      "GO UP",            "Up",        true},
    {'D',      "GO DOWN",          "Down",      true},
    {'N',      "GO NORTH",         "North",     true},
    {'S',      "GO SOUTH",         "South",     true},
    {'E',      "GO EAST",          "East",      true},
    {'W',      "GO WEST",          "West",      true},
    {'I',      "TAKE INVENTORY",   "Inventory", true},
    {'G',      "GET OBJECT",       "Get",       true},
    {'T',      "TOSS OBJECT",      "Toss",      true},
    {'R',      "REPAIR OBJECT",    "Repair",    true},
    {'L',      "LOOK",             "Look",      true},
    {'Q',      "QUIT",             "Quit",      true},  // the game ends before the dragon moves
    {'H',      "HELP ME!",         "Help",      false},
}};
// clang-format on

// The command of an upper-case letter, or nullptr for a letter that is none.
constexpr const Command* findCommand(char letter) {
  for (const Command& command : COMMANDS) {
    if (command.letter == letter) return &command;
  }
  return nullptr;
}
