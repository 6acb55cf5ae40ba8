#include "mapWatch.hpp"

#include <cstdlib>

#include "world/roomPresentation.hpp"
#include "world/roomTexts.hpp"

namespace {

std::uint8_t waysNamed(const GameState& s) {
  // The same rule as the screen's: no list of ways at home or in death.
  if (s.playerDead || s.playerRoom == HOME_ROOM) return 0;
  return waysOutOf(s.exits, s.playerRoom);
}

// The way from one room into another. No room has two ways into the same
// other room, so the rooms alone tell the way of a flight from the dragon,
// which leaves no letter in the game state.
Direction wayBetween(const ExitMap& exits, RoomId from, RoomId to) {
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    if (std::abs(exits.at(from, d)) == to) return d;
  }
  return 0;
}

}  // namespace

void MapWatch::afterStep(const GameState& s) {
  MapStep step{.room = s.playerRoom, .firstLine = roomText(s.playerRoom).front()};
  step.waysNamed = waysNamed(s);

  // Only the step just after a command has that command's letter to go by:
  // the later steps of its turn still hold it.
  Direction typed = 0;
  if (s.commandsRead != commandsRead_) {
    commandsRead_ = s.commandsRead;
    const auto position = DIRECTION_LETTERS.find(s.commandLetter);
    if (position != std::string_view::npos) typed = static_cast<Direction>(position + 1);
  }

  if (s.commandsRead == 0) {
    step.newGame = true;
  } else if (s.playerRoom != room_) {
    step.from = room_;
    step.direction = typed != 0 ? typed : wayBetween(s.exits, room_, s.playerRoom);
  } else if (typed != 0 && s.exits.at(s.playerRoom, typed) == s.playerRoom) {
    step.from = room_;  // a passage that comes back into the room
    step.direction = typed;
  }
  step.died = s.playerDead && !dead_;
  room_ = s.playerRoom;
  dead_ = s.playerDead;

  if (step.newGame || step.from != 0 || step.died) report(step);
}
