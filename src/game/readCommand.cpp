/*
 * Prompts for a command letter, upper-cases it and looks it up with findCommand, complaining with
 * NOT_A_COMMAND and asking again while nothing matches; the command found is echoed by name on its
 * own line.
 */
#include "game/readCommand.hpp"

#include "console/ask.hpp"
#include "game/commands.hpp"

namespace {

constexpr std::string_view PROMPT = "What do you want to do? ";
constexpr Complaint NOT_A_COMMAND = {"That's not a legal command! Try again.",
                                     BellPlace::BEFORE_TEXT};

}  // namespace

void readCommand(Console& console, WaySet waysShown, char& commandLetter) {
  const Command* command = askUntilTaken(
      console, {QuestionKind::COMMAND, waysShown}, [&] { console.write(PROMPT); },
      [&] { return findCommand(upperCase(console.readChar())); },
      [](const Command* found) { return found == nullptr ? &NOT_A_COMMAND : nullptr; });
  commandLetter = command->letter;
  console.write(command->name);
  console.endLine();
}
