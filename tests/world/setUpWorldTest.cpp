/*
 * Drives setUpWorld with scripted draws, each chosen to land on a given room. The tests check
 * where the dragon and the objects end up, which fields the setup resets, and that every draw is
 * used. The draw order is fixed: the dragon first, then objects 1 to 12, then fresh draws for the
 * shoes and the raft. A refused room costs one extra draw at that point in the order.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "scripted/scriptedRandom.hpp"
#include "world/exitMap.hpp"
#include "world/objects.hpp"
#include "world/roomRules.hpp"
#include "world/setUpWorld.hpp"

namespace {

// The draw that lands on a room: objects take randomIndex(48) + 3, the
// dragon randomIndex(47) + 4. The middle of the room's slice is used.
double objectDraw(int room) { return (room - 3 + 0.5) / 48; }
// Each room owns a slice 1/47 (or 1/48) wide. For example, dragonDraw(20) = 16.5/47, the middle of
// slice 16, and 16 + 4 gives room 20.
double dragonDraw(int room) { return (room - 4 + 0.5) / 47; }

// Draws for a whole setup: the dragon, objects 1 to 12, then the shoes and
// the raft again.
std::vector<double> setupDraws(int dragon, const std::vector<int>& objects, int shoes, int raft) {
  // The dragon's draw always comes first.
  std::vector<double> draws = {dragonDraw(dragon)};
  for (const int room : objects) draws.push_back(objectDraw(room));
  // These come after all twelve, and each replaces the shoes' or the raft's own draw among the
  // twelve.
  draws.push_back(objectDraw(shoes));
  draws.push_back(objectDraw(raft));
  return draws;
}

// One room per object 1 to 12, in object order; each is kept as drawn, so objectLocation[id] must
// equal TWELVE_ROOMS[id - 1].
const std::vector<int> TWELVE_ROOMS = {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16};

TEST(SetUpWorld, PlacesEverythingInDrawOrder) {
  // The state is filled with leftovers first, so the checks show what setUpWorld resets and what
  // it leaves alone.
  GameState s;
  s.dragonKilled = true;
  s.playerDead = DeathCause::DROWNED;
  s.dragonAnger = 77;
  s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
  ScriptedRandom random(setupDraws(20, TWELVE_ROOMS, 29, 31));
  setUpWorld(random, s);

  // Fifteen draws in all: one for the dragon, twelve for the objects, and two for the shoes and
  // the raft.
  EXPECT_EQ(random.drawsLeft(), 0u);
  EXPECT_EQ(s.dragonRoom, 20);
  EXPECT_EQ(s.playerRoom, START_ROOM);
  EXPECT_FALSE(s.dragonKilled);
  EXPECT_FALSE(s.playerDead);
  EXPECT_EQ(s.dragonAnger, 77) << "the main loop, not the setup, calms the dragon";
  // Objects 1 to OBJ_BAG are the drawn ones; past them come the treasures, which are placed
  // without a draw.
  for (ObjectId id = 1; id <= OBJ_BAG; ++id) {
    if (id == OBJ_SHOES || id == OBJ_RAFT) continue;
    EXPECT_EQ(s.objectLocation[id], TWELVE_ROOMS[id - 1]) << id;
  }
  EXPECT_EQ(s.objectLocation[OBJ_SHOES], 29) << "the first draw for the shoes is replaced";
  EXPECT_EQ(s.objectLocation[OBJ_RAFT], 31) << "and so is the raft's";
  for (const ObjectId treasure : {OBJ_COINS, OBJ_RUBY, OBJ_ORB}) {
    EXPECT_EQ(s.objectLocation[treasure], TREASURE_ROOM);
  }
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    EXPECT_EQ(s.objectNames[id], INITIAL_OBJECT_NAMES[id - 1]);
  }
  // The exit map is reset to the initial map as well.
  EXPECT_EQ(s.exits.rows, INITIAL_EXITS.rows);
}

// With the largest draw, 47 slices give index 46, so the dragon lands in 46 + 4 = 50; 48 slices
// give 47, so an object lands in 47 + 3 = 50. With 0 the dragon lands in 4 and every object in 3.
// None of these rooms is refused, so fifteen draws are enough.
TEST(SetUpWorld, SmallestAndLargestDrawsStayInRange) {
  const double largest = 4294967295.0 / 4294967296.0;  // the largest the generator gives
  for (const double r : {0.0, largest}) {
    SCOPED_TRACE(r);
    GameState s;
    ScriptedRandom random(std::vector<double>(15, r));
    setUpWorld(random, s);
    EXPECT_EQ(random.drawsLeft(), 0u);
    EXPECT_EQ(s.dragonRoom, r == 0.0 ? 4 : 50);
    for (ObjectId id = 1; id <= OBJ_BAG; ++id) EXPECT_EQ(s.objectLocation[id], r == 0.0 ? 3 : 50);
  }
}

TEST(SetUpWorld, DrawsTheDragonAgainOutOfTheBlackHoleAndTheCorridor) {
  for (const int refused : {BLACK_HOLE_ROOM, SAFE_CORRIDOR_ROOM}) {
    GameState s;
    std::vector<double> draws = setupDraws(refused, TWELVE_ROOMS, 29, 31);
    // After the refused first draw come a second refusal and then room 44, so the dragon is drawn
    // again until a room is accepted, as often as needed.
    draws.insert(draws.begin() + 1, {dragonDraw(refused), dragonDraw(44)});
    ScriptedRandom random(draws);
    setUpWorld(random, s);
    EXPECT_EQ(s.dragonRoom, 44);
    EXPECT_EQ(random.drawsLeft(), 0u);
  }
}

// Each object is drawn again for as long as it lands in the black hole.
TEST(SetUpWorld, DrawsAnObjectAgainOutOfTheBlackHole) {
  GameState s;
  std::vector<double> draws = setupDraws(20, TWELVE_ROOMS, 29, 31);
  // The sword (object 6) is the seventh draw; it falls into the black hole twice.
  draws.insert(draws.begin() + 6, {objectDraw(BLACK_HOLE_ROOM), objectDraw(BLACK_HOLE_ROOM)});
  ScriptedRandom random(draws);
  setUpWorld(random, s);
  EXPECT_EQ(s.objectLocation[OBJ_SWORD], TWELVE_ROOMS[OBJ_SWORD - 1]);
  EXPECT_EQ(random.drawsLeft(), 0u);
}

TEST(SetUpWorld, KeepsTheShoesAndTheRaftOutOfTheirForbiddenRooms) {
  const struct {
    ObjectId object;
    std::span<const RoomId> refused;
    // Where the refused draw goes, counted from the end. With [..., shoes 3, raft 3], inserting at
    // end - 2 gives the shoes refused then 3; inserting at end - 1 does the same for the raft.
    int drawsAfter;  // the raft's draw comes after the shoes'
  } CASES[] = {
      {OBJ_SHOES, SHOES_NEVER_START, 2},
      {OBJ_RAFT, RAFT_NEVER_START, 1},
  };
  for (const auto& c : CASES) {
    for (const int refused : c.refused) {
      SCOPED_TRACE(testing::Message() << "object " << c.object << " drawn into " << refused);
      GameState s;
      std::vector<double> draws = setupDraws(20, TWELVE_ROOMS, 3, 3);
      draws.insert(draws.end() - c.drawsAfter, objectDraw(refused));
      ScriptedRandom random(draws);
      setUpWorld(random, s);
      EXPECT_EQ(s.objectLocation[c.object], 3);
      EXPECT_EQ(random.drawsLeft(), 0u);
    }
  }
}

// Two generators with the same seed must build the same world, names included.
TEST(SetUpWorld, SameDrawsGiveTheSameWorld) {
  GameState first;
  GameState second;
  MersenneRandom a(12345);
  MersenneRandom b(12345);
  setUpWorld(a, first);
  setUpWorld(b, second);
  EXPECT_EQ(first.dragonRoom, second.dragonRoom);
  EXPECT_EQ(first.objectLocation.items, second.objectLocation.items);
  EXPECT_EQ(first.objectNames.items, second.objectNames.items);
}

}  // namespace
