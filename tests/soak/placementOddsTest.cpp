// Where set-up puts things, over many games with the game's own generator on
// a fixed seed: never in a forbidden room, and spread evenly over every
// allowed one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "console/random.hpp"
#include "game/gameState.hpp"
#include "world/roomRules.hpp"
#include "world/setUpWorld.hpp"

namespace {

constexpr int GAMES = 94'000;  // 2,000 a room for the 47 rooms most objects may start in

std::vector<RoomId> roomsExcept(int first, std::span<const RoomId> refused) {
  std::vector<RoomId> rooms;
  for (int room = first; room <= ROOM_COUNT; ++room) {
    if (!isOneOf(static_cast<RoomId>(room), refused)) {
      rooms.push_back(static_cast<RoomId>(room));
    }
  }
  return rooms;
}

TEST(PlacementOdds, EveryAllowedRoomEquallyOftenAndNoOtherEver) {
  // counts[what][room]: what 1..15 are the objects, 0 the dragon.
  std::array<std::array<int, ROOM_COUNT + 1>, OBJECT_COUNT + 1> counts{};
  MersenneRandom random(20240611);
  GameState s;
  for (int game = 0; game < GAMES; ++game) {
    setUpWorld(random, s);
    ++counts[0][s.dragonRoom];
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      ASSERT_GE(s.objectLocation[id], 1) << "object " << id << " starts carried or gone";
      ++counts[id][s.objectLocation[id]];
    }
  }

  constexpr RoomId NOT_THE_BLACK_HOLE[] = {BLACK_HOLE_ROOM};
  const std::vector<RoomId> ANYWHERE = roomsExcept(3, NOT_THE_BLACK_HOLE);
  const std::vector<RoomId> SHOES = roomsExcept(3, SHOES_NEVER_START);
  const std::vector<RoomId> RAFT = roomsExcept(3, RAFT_NEVER_START);
  const std::vector<RoomId> DRAGON = roomsExcept(4, DRAGON_BARRED_ROOMS);
  const std::vector<RoomId> TREASURY = {TREASURE_ROOM};
  struct Case {
    const char* what;
    int index;
    const std::vector<RoomId>* allowed;
  };
  const Case CASES[] = {
      {"the dragon", 0, &DRAGON},
      {"suit of armor", OBJ_ARMOR, &ANYWHERE},
      {"crown", OBJ_CROWN, &ANYWHERE},
      {"golden shoes", OBJ_SHOES, &SHOES},
      {"helmet", OBJ_HELMET, &ANYWHERE},
      {"purple cape", OBJ_CAPE, &ANYWHERE},
      {"sword", OBJ_SWORD, &ANYWHERE},
      {"shield", OBJ_SHIELD, &ANYWHERE},
      {"half a scepter", OBJ_SCEPTER_A, &ANYWHERE},
      {"half of scepter", OBJ_SCEPTER_B, &ANYWHERE},
      {"glue", OBJ_GLUE, &ANYWHERE},
      {"inflatable raft", OBJ_RAFT, &RAFT},
      {"bag", OBJ_BAG, &ANYWHERE},
      {"gold coins", OBJ_COINS, &TREASURY},
      {"ruby", OBJ_RUBY, &TREASURY},
      {"Orb of Wisdom", OBJ_ORB, &TREASURY},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    const std::vector<RoomId>& allowed = *c.allowed;
    // Each allowed room is a binomial count; five standard deviations is
    // beyond what a fair draw ever gives across these few hundred rooms, and
    // well inside what one wrongly refused or favoured room would shift.
    const double p = 1.0 / static_cast<double>(allowed.size());
    const double expected = GAMES * p;
    const double tolerance = 5 * std::sqrt(GAMES * p * (1 - p));
    for (int room = 1; room <= ROOM_COUNT; ++room) {
      const int n = counts[c.index][room];
      if (std::find(allowed.begin(), allowed.end(), room) == allowed.end()) {
        EXPECT_EQ(n, 0) << "room " << room << " is forbidden";
      } else {
        EXPECT_NEAR(n, expected, tolerance) << "room " << room;
      }
    }
  }
}

}  // namespace
