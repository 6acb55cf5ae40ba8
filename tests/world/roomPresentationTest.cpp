/*
 * Tests that showExits and showObjectsHere write exactly the expected screen for a room, compared
 * whole through a ScriptedConsole. Each case gets a fresh console, and SCOPED_TRACE names the
 * failing case. The object tests first set objectLocation by hand, so only the chosen objects sit
 * in the room that is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/scriptedConsole.hpp"
#include "support/testSupport.hpp"
#include "world/roomPresentation.hpp"

namespace {

// Each way is followed by a space, the last one too, and then a blank line. The "You may go: "
// line is written even where there is no way out, as the HOME_ROOM case shows.
TEST(ShowExits, ListsEveryWayOutThenAnEmptyLine) {
  const struct {
    RoomId room;
    const char* screen;
  } CASES[] = {
      {3, "You may go: north south west \n\n"},
      {14, "You may go: north east west \n\n"},  // lake crossings look like any exit
      {23, "You may go: up down north south east west \n\n"},
      {45, "You may go: up down north south east west \n\n"},  // self-loops too
      {HOME_ROOM, "You may go: \n\n"},
  };
  // One state serves every case: it is const, so showExits can only read it.
  const GameState s = makeState();
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.room);
    ScriptedConsole console;
    showExits(console, s.exits, c.room);
    EXPECT_EQ(console.screen(), c.screen);
  }
}

// Every name ends in a comma. The first line breaks after three names and each later line after
// five more: eight names break after the 3rd and the 8th, and a ninth starts a third line. An
// empty room reads "nothing".
TEST(ShowObjectsHere, BreaksTheListAfterThreeNamesThenEveryFive) {
  const struct {
    const char* what;
    std::vector<ObjectId> here;
    const char* screen;
  } CASES[] = {
      {"none", {}, "The objects here are: nothing\n\n"},
      {"one", {OBJ_SWORD}, "The objects here are: sword,\n\n"},
      {"three", {OBJ_SWORD, OBJ_SHIELD, OBJ_BAG}, "The objects here are: sword,shield,bag,\n\n"},
      {"four",
       {OBJ_SWORD, OBJ_SHIELD, OBJ_BAG, OBJ_ORB},
       "The objects here are: sword,shield,bag,\nOrb of Wisdom,\n\n"},
      {"eight",
       {1, 2, 3, 4, 5, 6, 7, 8},
       "The objects here are: suit of armor,crown,golden shoes,\n"
       "helmet,purple cape,sword,shield,half a scepter,\n\n"},
      {"nine",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       "The objects here are: suit of armor,crown,golden shoes,\n"
       "helmet,purple cape,sword,shield,half a scepter,\nhalf of scepter,\n\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    GameState s = makeState();
    // Every object is first moved to room 5, so that room 9 holds only the case's list, whatever
    // makeState put there.
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) s.objectLocation[id] = 5;
    for (const ObjectId id : c.here) s.objectLocation[id] = 9;
    ScriptedConsole console;
    showObjectsHere(console, s.objectNames, s.objectLocation, 9);
    EXPECT_EQ(console.screen(), c.screen);
  }
}

// Only objects whose location equals the room are listed; CARRIED and GONE are skipped. The
// renamed OBJ_SCEPTER_A appears under its new name, so names are read from objectNames at call
// time.
TEST(ShowObjectsHere, ListsNeitherCarriedNorGoneObjectsAndUsesCurrentNames) {
  GameState s = makeState();
  s.objectLocation[OBJ_SWORD] = CARRIED;
  s.objectLocation[OBJ_SCEPTER_B] = GONE;
  s.objectLocation[OBJ_GLUE] = GONE;
  s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
  ScriptedConsole console;
  showObjectsHere(console, s.objectNames, s.objectLocation, 4);
  EXPECT_EQ(console.screen(),
            "The objects here are: suit of armor,crown,golden shoes,\n"
            "helmet,purple cape,shield,Scepter of War,inflatable raft,\n"
            "bag,gold coins,ruby,Orb of Wisdom,\n\n");
}

// The treasures are put in room 28 by number but shown through TREASURE_ROOM, so the test also
// holds that the two are the same room and that nothing else starts there.
TEST(ShowObjectsHere, TheHoardAtTheStartHoldsItsThreeTreasures) {
  GameState s = makeState();
  for (const ObjectId treasure : {OBJ_COINS, OBJ_RUBY, OBJ_ORB}) s.objectLocation[treasure] = 28;
  ScriptedConsole console;
  showObjectsHere(console, s.objectNames, s.objectLocation, TREASURE_ROOM);
  EXPECT_EQ(console.screen(), "The objects here are: gold coins,ruby,Orb of Wisdom,\n\n");
}

}  // namespace
