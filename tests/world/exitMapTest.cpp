#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include "world/exitMap.hpp"

// Every property here is computed from the table itself, so a mistyped entry
// shows up as a changed count rather than hiding in a copy of the table.
namespace {

struct Exit {
  RoomId from;
  Direction direction;
  int to;  // as written: negative for a lake crossing
};

std::vector<Exit> allExits() {
  std::vector<Exit> exits;
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
      if (INITIAL_EXITS.at(room, d) != NO_EXIT)
        exits.push_back({room, d, INITIAL_EXITS.at(room, d)});
    }
  }
  return exits;
}

bool leadsTo(RoomId from, RoomId to) {
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    if (std::abs(INITIAL_EXITS.at(from, d)) == to) return true;
  }
  return false;
}

std::set<int> roomsLeadingInto(RoomId room) {
  std::set<int> from;
  for (const Exit& e : allExits()) {
    if (std::abs(e.to) == room) from.insert(e.from);
  }
  return from;
}

TEST(ExitMap, Has128ExitsAllLeadingToRealRooms) {
  const auto exits = allExits();
  EXPECT_EQ(exits.size(), 128u);
  for (const Exit& e : exits) {
    EXPECT_GE(std::abs(e.to), 1);
    EXPECT_LE(std::abs(e.to), ROOM_COUNT);
  }
}

TEST(ExitMap, HasExactlyTheFourLakeCrossings) {
  std::set<std::tuple<int, int, int>> crossings;
  for (const Exit& e : allExits()) {
    if (e.to < 0) crossings.insert({e.from, e.direction, e.to});
  }
  const std::set<std::tuple<int, int, int>> expected = {
      {14, 3, -32}, {14, 5, -30}, {30, 6, -14}, {32, 4, -14}};
  EXPECT_EQ(crossings, expected);
}

TEST(ExitMap, Has26OneWayExits) {
  int oneWay = 0;
  for (const Exit& e : allExits()) {
    if (!leadsTo(static_cast<RoomId>(std::abs(e.to)), e.from)) ++oneWay;
  }
  EXPECT_EQ(oneWay, 26);
  // Among them the ones the rules lean on.
  EXPECT_FALSE(leadsTo(HOME_ROOM, START_ROOM));
  EXPECT_FALSE(leadsTo(BLACK_HOLE_ROOM, 30));
  EXPECT_FALSE(leadsTo(4, 45));
}

TEST(ExitMap, OnlyTheMazesLeadBackIntoThemselves) {
  std::set<std::pair<int, int>> selfLoops;
  for (const Exit& e : allExits()) {
    if (std::abs(e.to) == e.from) selfLoops.insert({e.from, e.direction});
  }
  const std::set<std::pair<int, int>> expected = {{45, 3}, {45, 6}, {47, 1}, {47, 2}};
  EXPECT_EQ(selfLoops, expected);
}

TEST(ExitMap, HomeAndTheBlackHoleHaveNoWayOut) {
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    bool hasExit = false;
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d)
      hasExit |= INITIAL_EXITS.at(room, d) != NO_EXIT;
    EXPECT_EQ(hasExit, room != HOME_ROOM && room != BLACK_HOLE_ROOM) << "room " << room;
  }
}

TEST(ExitMap, GuardsTheLakeShoreAndTheSauna) {
  EXPECT_EQ(roomsLeadingInto(14), (std::set<int>{26, 30, 32}));
  EXPECT_EQ(roomsLeadingInto(26), (std::set<int>{14, 27}));
  EXPECT_EQ(roomsLeadingInto(BLACK_HOLE_ROOM), (std::set<int>{30}));
  EXPECT_EQ(roomsLeadingInto(HOME_ROOM), (std::set<int>{START_ROOM}));
}

}  // namespace

// The page's map tells the way of a flight from the dragon by the two rooms
// alone, which holds only while no room has two ways into one other room.
TEST(ExitMap, NoRoomHasTwoWaysIntoTheSameOtherRoom) {
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    std::set<int> reached;
    for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
      const int to = std::abs(INITIAL_EXITS.at(room, d));
      if (to == NO_EXIT || to == room) continue;
      EXPECT_TRUE(reached.insert(to).second) << "room " << room << " has two ways into " << to;
    }
  }
}
