#include "world/setUpWorld.hpp"

#include "world/exitMap.hpp"
#include "world/objects.hpp"
#include "world/roomRules.hpp"

namespace {

// A room 3..50: nothing starts at home or in front of the cave.
RoomId drawObjectRoom(Random& random) { return static_cast<RoomId>(randomIndex(random, 48) + 3); }

}  // namespace

// The order of the steps fixes the order of the random draws; a game replays
// exactly from its draws only while it stays so.
void setUpWorld(Random& random, GameState& state) {
  state.dragonKilled = false;
  state.playerDead = PlayerDead{};
  state.playerRoom = START_ROOM;

  // A room 4..50, so of the barred rooms only the black hole and the
  // corridor can come up.
  do {
    state.dragonRoom = static_cast<RoomId>(randomIndex(random, 47) + 4);
  } while (isOneOf(state.dragonRoom, DRAGON_BARRED_ROOMS));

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
  } while (isOneOf(state.objectLocation[OBJ_SHOES], SHOES_NEVER_START));
  do {
    state.objectLocation[OBJ_RAFT] = drawObjectRoom(random);
  } while (isOneOf(state.objectLocation[OBJ_RAFT], RAFT_NEVER_START));

  for (const ObjectId treasure : {OBJ_COINS, OBJ_RUBY, OBJ_ORB}) {
    state.objectLocation[treasure] = TREASURE_ROOM;
  }
}
