#include "dragon/dragonWander.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include "world/roomRules.hpp"

namespace {

constexpr std::string_view WANDERED_IN =
    "The dragon has just wandered into the place where you are!";

// The room it stands in, then at most one room per direction.
constexpr int MAX_CANDIDATES = 1 + DIRECTION_COUNT;

// The hoard's treasures; each one missing weighs its number minus 12.
constexpr std::array<ObjectId, 3> TREASURES = {OBJ_COINS, OBJ_RUBY, OBJ_ORB};
constexpr ObjectId TREASURE_WEIGHT_BASE = OBJ_COINS - 1;

}  // namespace

void dragonWander(Console& console, Random& random, const ExitMap& exits,
                  const ObjectLocations& locations, RoomId playerRoom, RoomId& dragonRoom,
                  std::int16_t& dragonAnger) {
  // Staying is the first candidate; every usable exit adds one more, so an
  // exit back into its own room or two exits to one room weigh double.
  std::array<RoomId, MAX_CANDIDATES> candidates{};
  int count = 0;
  candidates[count++] = dragonRoom;
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    // The dragon swims: a lake crossing is simply the room it names.
    const auto room = static_cast<RoomId>(std::abs(exits.at(dragonRoom, d)));
    if (room != NO_EXIT && !isOneOf(room, DRAGON_BARRED_ROOMS)) candidates[count++] = room;
  }
  dragonRoom = candidates[randomIndex(random, count)];

  if (dragonRoom == playerRoom) {
    console.write(WANDERED_IN);
    // The line feed before the line end leaves an empty line under it.
    console.writeChar('\n');
    console.endLine();
  }

  // Counted anew on every turn it spends at home, wherever the treasure is:
  // in the player's hands or lying in some other room.
  if (dragonRoom == TREASURE_ROOM) {
    for (const ObjectId treasure : TREASURES) {
      if (locations[treasure] != TREASURE_ROOM) {
        raiseAnger(dragonAnger, treasure - TREASURE_WEIGHT_BASE);
      }
    }
  }
}
