#include "game/readCommand.hpp"

#include <array>

namespace {

struct Command {
  char letter;
  std::string_view name;
};

// In the order the letter is tested.
constexpr std::array<Command, 13> COMMANDS = {{
    {'U', "GO UP"},
    {'D', "GO DOWN"},
    {'N', "GO NORTH"},
    {'S', "GO SOUTH"},
    {'E', "GO EAST"},
    {'W', "GO WEST"},
    {'I', "TAKE INVENTORY"},
    {'G', "GET OBJECT"},
    {'T', "TOSS OBJECT"},
    {'R', "REPAIR OBJECT"},
    {'L', "LOOK"},
    {'Q', "QUIT"},
    {'H', "HELP ME!"},
}};

constexpr std::string_view PROMPT = "What do you want to do? ";
constexpr std::string_view NOT_A_COMMAND = "That's not a legal command! Try again.";

}  // namespace

std::string_view commandName(char letter) {
  for (const Command& command : COMMANDS) {
    if (command.letter == letter) return command.name;
  }
  return {};
}

void readCommand(Console& console, char& commandLetter) {
  for (;;) {
    console.write(PROMPT);
    commandLetter = upperCase(console.readChar());
    const std::string_view name = commandName(commandLetter);
    if (!name.empty()) {
      console.write(name);
      console.endLine();
      return;
    }
    console.writeChar(BELL);
    console.write(NOT_A_COMMAND);
    console.endLine();
  }
}
