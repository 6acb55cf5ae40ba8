#include "dragon/escapeRoute.hpp"

#include <string_view>

#include "console/ask.hpp"
#include "world/roomPresentation.hpp"

namespace {

constexpr std::string_view WHICH_WAY = "Which way do you want to go? ";
constexpr Complaint NOT_A_DIRECTION = {"Enter a letter indicating a direction please!",
                                       BellPlace::BEFORE_TEXT};
constexpr Complaint NO_WAY_THERE = {"You can't go that way!  Try again.", BellPlace::BEFORE_TEXT};

}  // namespace

char chooseEscapeDirection(Console& console, const ExitMap& exits, RoomId playerRoom) {
  return askUntilTaken(
      console, {QuestionKind::RUN_WAY, waysOutOf(exits, playerRoom)},
      [&] {
        // The ways out are shown again before every asking.
        showExits(console, exits, playerRoom);
        console.write(WHICH_WAY);
      },
      [&] { return upperCase(console.readChar()); },
      [&](char letter) -> const Complaint* {
        const auto position = DIRECTION_LETTERS.find(letter);
        if (position == std::string_view::npos) return &NOT_A_DIRECTION;
        // A lake crossing is a way out like any other; whether the player
        // gets across is for the move to decide.
        if (exits.at(playerRoom, static_cast<Direction>(position + 1)) == NO_EXIT) {
          return &NO_WAY_THERE;
        }
        return nullptr;
      });
}
