#include "dragon/escapeRoute.hpp"

#include <string_view>

#include "world/roomPresentation.hpp"

namespace {

constexpr std::string_view WHICH_WAY = "Which way do you want to go? ";
constexpr std::string_view NOT_A_DIRECTION = "Enter a letter indicating a direction please!";
constexpr std::string_view NO_WAY_THERE = "You can't go that way!  Try again.";

}  // namespace

char chooseEscapeDirection(Console& console, const ExitMap& exits, RoomId playerRoom) {
  for (;;) {
    showExits(console, exits, playerRoom);
    console.write(WHICH_WAY);
    const char letter = upperCase(console.readChar());
    const auto position = DIRECTION_LETTERS.find(letter);
    // A lake crossing is a way out like any other; whether the player gets
    // across is for the move to decide.
    const bool hasExit = position != std::string_view::npos &&
                         exits.at(playerRoom, static_cast<Direction>(position + 1)) != NO_EXIT;
    if (hasExit) return letter;
    console.writeChar(BELL);
    console.write(position == std::string_view::npos ? NOT_A_DIRECTION : NO_WAY_THERE);
    console.endLine();
  }
}
