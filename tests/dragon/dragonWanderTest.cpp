#include <gtest/gtest.h>

#include <vector>

#include "dragon/dragonWander.hpp"
#include "support/passages.hpp"

namespace {

constexpr char WANDERED_IN[] = "The dragon has just wandered into the place where you are!\n\n";

// Draws the middle of each position in turn; a list of the wrong length or
// order picks a different room for at least one of them.
TEST(DragonWander, PicksEachCandidateWithOneEqualDraw) {
  const struct {
    RoomId from;
    std::vector<RoomId> candidates;
  } CASES[] = {
      {3, {3, 15, 4}},                    // the start room south is never a candidate
      {45, {45, 47, 46, 45, 13, 4, 45}},  // exits back home weigh as staying
      {14, {14, 32, 30, 26}},             // the lake crossings, as the rooms they name
      {30, {30, 40, 14}},                 // not the black hole; the lake west is room 14
      {20, {20, 44}},                     // not the safe corridor
  };
  for (const auto& c : CASES) {
    const auto count = static_cast<double>(c.candidates.size());
    for (std::size_t position = 0; position < c.candidates.size(); ++position) {
      SCOPED_TRACE(testing::Message() << "from " << c.from << " position " << position);
      GameState s = makeState();
      s.dragonRoom = c.from;
      ScriptedConsole console;
      ScriptedRandom random({(static_cast<double>(position) + 0.5) / count});
      dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                   s.dragonAnger);
      EXPECT_EQ(s.dragonRoom, c.candidates[position]);
      EXPECT_EQ(random.drawsLeft(), 0u);
      EXPECT_EQ(s.dragonAnger, 0);
    }
  }
}

TEST(DragonWander, StaysWhenEveryExitIsBarredOrMissing) {
  GameState s = makeState();
  s.dragonRoom = 50;
  const std::int16_t exits[] = {HOME_ROOM,          -START_ROOM, BLACK_HOLE_ROOM,
                                SAFE_CORRIDOR_ROOM, NO_EXIT,     NO_EXIT};
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) s.exits.at(50, d) = exits[d - 1];
  for (const double draw : {0.0, 0.5, 0.999999}) {
    SCOPED_TRACE(draw);
    ScriptedConsole console;
    ScriptedRandom random({draw});
    dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                 s.dragonAnger);
    EXPECT_EQ(s.dragonRoom, 50);
    EXPECT_EQ(random.drawsLeft(), 0u);  // drawn all the same
    EXPECT_EQ(console.screen(), "");
  }
}

TEST(DragonWander, AnnouncesItselfOnlyInThePlayersRoom) {
  const struct {
    RoomId player;
    double draw;
    const char* screen;
  } CASES[] = {
      {15, 0.5, WANDERED_IN},  // from room 3 into the player's room 15
      {3, 0.0, WANDERED_IN},   // staying where the player is says it again
      {4, 0.5, ""},            // room 15 is not the player's
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.player);
    GameState s = makeState();
    s.dragonRoom = 3;
    s.playerRoom = c.player;
    ScriptedConsole console;
    ScriptedRandom random({c.draw});
    dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                 s.dragonAnger);
    EXPECT_EQ(console.screen(), c.screen);
  }
}

// Room 40's candidates are 40, 28 and 30; room 28's are 28, 40, 41 and 42.
TEST(DragonWander, FumesOverEveryTreasureMissingFromItsHoard) {
  constexpr ObjectLocation ELSEWHERE = 5;
  const struct {
    RoomId from;
    double draw;
    ObjectLocation coins, ruby, orb;
    int added;
  } CASES[] = {
      {40, 0.5, TREASURE_ROOM, TREASURE_ROOM, TREASURE_ROOM, 0},  // the hoard is whole
      {40, 0.5, CARRIED, TREASURE_ROOM, TREASURE_ROOM, 1},        // coins weigh 1
      {40, 0.5, TREASURE_ROOM, ELSEWHERE, TREASURE_ROOM, 2},      // ruby 2, lying elsewhere
      {40, 0.5, TREASURE_ROOM, TREASURE_ROOM, CARRIED, 3},        // the Orb 3
      {40, 0.5, CARRIED, CARRIED, TREASURE_ROOM, 3},              // two missing
      {40, 0.5, CARRIED, ELSEWHERE, CARRIED, 6},                  // all three
      {28, 0.0, CARRIED, ELSEWHERE, CARRIED, 6},                  // staying home counts anew
      {28, 0.3, CARRIED, CARRIED, CARRIED, 0},                    // leaving home does not
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " adding " << c.added);
    GameState s = makeState();
    s.dragonRoom = c.from;
    s.dragonAnger = 10;
    s.objectLocation[OBJ_COINS] = c.coins;
    s.objectLocation[OBJ_RUBY] = c.ruby;
    s.objectLocation[OBJ_ORB] = c.orb;
    ScriptedConsole console;
    ScriptedRandom random({c.draw});
    dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                 s.dragonAnger);
    EXPECT_EQ(s.dragonAnger, 10 + c.added);
  }
}

// A long game of empty-handed returns to the hoard must not wrap the anger
// round to a negative value, which would calm the dragon or fake the end of
// the land.
TEST(DragonWander, TreasureAngerStopsAtTheTopInsteadOfWrapping) {
  for (const std::int16_t start : {std::int16_t{32760}, std::int16_t{32762}, std::int16_t{32767}}) {
    SCOPED_TRACE(start);
    GameState s = makeState();
    s.dragonRoom = TREASURE_ROOM;
    s.dragonAnger = start;
    s.objectLocation[OBJ_COINS] = CARRIED;
    s.objectLocation[OBJ_RUBY] = CARRIED;
    s.objectLocation[OBJ_ORB] = CARRIED;
    ScriptedConsole console;
    ScriptedRandom random({0.0, 0.0, 0.0});
    for (int turn = 0; turn < 3; ++turn) {
      dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                   s.dragonAnger);
    }
    EXPECT_EQ(s.dragonRoom, TREASURE_ROOM);
    EXPECT_EQ(s.dragonAnger, 32767);
  }
}

}  // namespace
