/*
 * Moves the player one way out of the current room and reports the result. A missing exit rings
 * the bell; a negative exit is a lake crossing that drowns a player without the raft; otherwise
 * the player enters the room, where the black hole or, without shoes, the burning sands can kill.
 * The caller sees the outcome only through playerRoom and playerDead.
 */
#include "actions/movePlayer.hpp"

#include <cstdlib>
#include <string_view>

#include "world/roomPresentation.hpp"
#include "world/roomTexts.hpp"

namespace {

constexpr std::string_view NO_WAY = "You can't go that way!";
constexpr std::string_view BLUNDER = "You have just blundered into the place where the dragon is!";

constexpr std::string_view DROWNING[] = {
    "You wade into the lake and start to swim for the far shore.",
    "Halfway across, a whirlpool takes hold of you and drags you down.",
    "The foul water closes over your head, and you drown.",
};

constexpr std::string_view BURNING_SANDS[] = {
    "The sand burns straight through the soles of your feet.",
    "A fire takes hold inside you and spreads up through your legs,",
    "your belly and your chest until it consumes you from within.",
    "All that is left of you is an empty skin on the sand.",
};

}  // namespace

void movePlayer(Console& console, char directionLetter, const ExitMap& exits,
                const ObjectNames& names, const ObjectLocations& locations, RoomId dragonRoom,
                DragonKilled dragonKilled, RoomId& playerRoom, PlayerDead& playerDead) {
  console.endLine();
  // Directions are numbered from 1, so the letter's index in DIRECTION_LETTERS is shifted by one;
  // the letter must be one of them.
  const auto direction = static_cast<Direction>(DIRECTION_LETTERS.find(directionLetter) + 1);
  const std::int16_t exit = exits.at(playerRoom, direction);

  if (exit == NO_EXIT) {
    console.writeChar(BELL);
    console.write(NO_WAY);
    console.endLine();
  } else if (exit < 0 && !isCarried(locations, OBJ_RAFT)) {
    // The player never leaves the shore: the room stays the one left.
    writeLines(console, DROWNING);
    playerDead = DeathCause::DROWNED;
  } else {
    // The absolute value turns a lake crossing taken with the raft into its far room.
    playerRoom = static_cast<RoomId>(std::abs(exit));
    describeRoom(console, playerRoom);
    // Its description tells the death.
    if (playerRoom == BLACK_HOLE_ROOM) playerDead = DeathCause::BLACK_HOLE;
    if (playerRoom == BURNING_SANDS_ROOM && !isCarried(locations, OBJ_SHOES)) {
      writeLines(console, BURNING_SANDS);
      playerDead = DeathCause::BURNING_SANDS;
    }
    // A dead player, or one arriving home, gets no exits, objects or dragon warning.
    if (!playerDead && playerRoom != HOME_ROOM) {
      showExits(console, exits, playerRoom);
      showObjectsHere(console, names, locations, playerRoom);
      if (!dragonKilled && dragonRoom == playerRoom) {
        console.write(BLUNDER);
        console.endLine();
      }
    }
  }
  console.endLine();
}
