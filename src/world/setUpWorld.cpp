#include "world/setUpWorld.hpp"

#include <algorithm>
#include <initializer_list>

#include "world/exitMap.hpp"
#include "world/objects.hpp"

namespace {

bool isOneOf(RoomId room, std::initializer_list<RoomId> rooms) {
  return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}

// A room 3..50: nothing starts at home or in front of the cave.
RoomId drawObjectRoom(Random& random) { return static_cast<RoomId>(randomIndex(random, 48) + 3); }

// The shoes must not start anywhere the player can only reach by already
// wearing them, and the raft nowhere reached only across the lake.
constexpr std::initializer_list<RoomId> SHOES_REFUSED = {27, 26, 14, 30, 32, 6, 40, 28, 42, 41};
constexpr std::initializer_list<RoomId> RAFT_REFUSED = {30, 32, 6, 40, 28, 42, 41};

}  // namespace

// The order of the steps fixes the order of the random draws; a game replays
// exactly from its draws only while it stays so.
void setUpWorld(Random& random, GameState& state) {
  state.dragonKilled = false;
  state.playerDead = false;
  state.playerRoom = START_ROOM;

  do {
    state.dragonRoom = static_cast<RoomId>(randomIndex(random, 47) + 4);
  } while (
      isOneOf(state.dragonRoom, {HOME_ROOM, START_ROOM, 3, BLACK_HOLE_ROOM, SAFE_CORRIDOR_ROOM}));

  state.exits = INITIAL_EXITS;

  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    state.objectNames[id] = INITIAL_OBJECT_NAMES[id - 1];
  }

  for (ObjectId id = 1; id <= OBJ_BAG; ++id) {
    do {
      state.objectLocation[id] = drawObjectRoom(random);
    } while (state.objectLocation[id] == BLACK_HOLE_ROOM);
  }

  // The shoes and the raft are drawn once more, whatever the first draw gave.
  do {
    state.objectLocation[OBJ_SHOES] = drawObjectRoom(random);
  } while (isOneOf(state.objectLocation[OBJ_SHOES], SHOES_REFUSED));
  do {
    state.objectLocation[OBJ_RAFT] = drawObjectRoom(random);
  } while (isOneOf(state.objectLocation[OBJ_RAFT], RAFT_REFUSED));

  for (const ObjectId treasure : {OBJ_COINS, OBJ_RUBY, OBJ_ORB}) {
    state.objectLocation[treasure] = TREASURE_ROOM;
  }
}
