#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "world/exitMap.hpp"
#include "world/roomRules.hpp"

// The room lists follow from the map: each is checked against what a walk
// through the caves can reach, so a list and the map cannot drift apart.
namespace {

struct Gear {
  bool shoes;  // the burning sands can be crossed
  bool raft;   // the lake crossings can be taken
};

// Every room a living player can enter from the cave's doorstep with this
// gear. The black hole kills and the kingdom ends the game, so neither leads
// on; the sands kill without the shoes.
std::set<RoomId> reachable(Gear gear) {
  std::set<RoomId> seen = {START_ROOM};
  std::vector<RoomId> open = {START_ROOM};
  while (!open.empty()) {
    const RoomId room = open.back();
    open.pop_back();
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
      const int exit = INITIAL_EXITS.at(room, d);
      if (exit == NO_EXIT || (exit < 0 && !gear.raft)) continue;
      const auto to = static_cast<RoomId>(exit < 0 ? -exit : exit);
      if (to == BURNING_SANDS_ROOM && !gear.shoes) continue;
      if (!seen.insert(to).second) continue;
      if (to != BLACK_HOLE_ROOM && to != HOME_ROOM) open.push_back(to);
    }
  }
  return seen;
}

// The rooms out of reach with this gear, the black hole (where nothing may
// start) and the warp at 41, which the lists keep out on purpose.
std::set<RoomId> outOfReachWith(Gear gear) {
  const std::set<RoomId> reached = reachable(gear);
  std::set<RoomId> rooms = {BLACK_HOLE_ROOM, 41};
  for (RoomId room = 3; room <= ROOM_COUNT; ++room) {
    if (!reached.contains(room)) rooms.insert(room);
  }
  return rooms;
}

TEST(RoomRules, TheShoesNeverStartWhereOnlyTheShoesLead) {
  EXPECT_EQ(std::set<RoomId>(SHOES_NEVER_START.begin(), SHOES_NEVER_START.end()),
            outOfReachWith({.shoes = false, .raft = false}));
}

TEST(RoomRules, TheRaftNeverStartsWhereOnlyTheRaftLeads) {
  EXPECT_EQ(std::set<RoomId>(RAFT_NEVER_START.begin(), RAFT_NEVER_START.end()),
            outOfReachWith({.shoes = true, .raft = false}));
}

TEST(RoomRules, WithTheShoesAndTheRaftEveryRoomCanBeEntered) {
  const std::set<RoomId> reached = reachable({.shoes = true, .raft = true});
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    EXPECT_TRUE(reached.contains(room)) << "room " << room;
  }
}

TEST(RoomRules, TheWarpAt41CanBeWalkedInto) {
  // What the lists' comments say: no rule of the map keeps the shoes or the
  // raft out of it.
  EXPECT_TRUE(reachable({.shoes = false, .raft = false}).contains(41));
}

}  // namespace
