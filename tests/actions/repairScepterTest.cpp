/*
 * Checks repairScepter against the three things carrying glue and the scepter's halves can lead
 * to. Without glue there is a bell complaint and no state change. With the glue and both halves,
 * the first half is renamed and kept while the second half and the glue become GONE. With the glue
 * and fewer than two halves, the player dies GLUED_DOWN after a five-line passage, with objects
 * and names untouched. The repair helper runs one attempt on a fresh ScriptedConsole and returns
 * its screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/inventory.hpp"
#include "actions/repairScepter.hpp"
#include "support/passages.hpp"
#include "support/testSupport.hpp"

namespace {

// The bell comes before the text in this complaint.
const std::string NO_GLUE = "\n<BELL>You can't fix anything without glue!\n\n";
const std::string REPAIRED =
    "\n"
    "The magic glue repairs the scepter so completely\n"
    "that it looks like it has never been broken.\n"
    "\n";

// Only the objects' whereabouts are set; the player's room is left as makeState gives it.
GameState carrying(const std::vector<ObjectId>& carried) {
  GameState s = makeState();
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  return s;
}

std::string repair(GameState& s) {
  ScriptedConsole console;
  repairScepter(console, s.objectNames, s.objectLocation, s.playerDead);
  return console.screen();
}

TEST(RepairScepter, WithoutGlueNothingHappens) {
  const struct {
    const char* what;
    std::vector<ObjectId> carried;
  } CASES[] = {
      {"nothing at all", {}},
      {"both halves", {OBJ_SCEPTER_A, OBJ_SCEPTER_B}},
      {"one half", {OBJ_SCEPTER_A}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    GameState s = carrying(c.carried);
    // A copy taken before the attempt, so the object locations and names can be compared as whole
    // lists afterwards.
    const GameState before = s;
    EXPECT_EQ(repair(s), NO_GLUE);
    EXPECT_FALSE(s.playerDead);
    EXPECT_EQ(s.objectLocation.items, before.objectLocation.items);
    EXPECT_EQ(s.objectNames.items, before.objectNames.items);
  }
}

TEST(RepairScepter, GlueAndBothHalvesMakeTheScepterOfWar) {
  // The sword is carried too, so the inventory shows the renamed scepter beside another object.
  GameState s = carrying({OBJ_SCEPTER_A, OBJ_SCEPTER_B, OBJ_GLUE, OBJ_SWORD});
  EXPECT_EQ(repair(s), REPAIRED);
  EXPECT_FALSE(s.playerDead);
  EXPECT_EQ(s.objectNames[OBJ_SCEPTER_A], "Scepter of War");
  EXPECT_EQ(s.objectLocation[OBJ_SCEPTER_A], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_SCEPTER_B], GONE);
  EXPECT_EQ(s.objectLocation[OBJ_GLUE], GONE);
  // The repaired first half is what counts as holding the Scepter of War once it is renamed and
  // carried.
  EXPECT_TRUE(holdsScepterOfWar(s.objectLocation));

  ScriptedConsole inventory;
  showInventory(inventory, s.objectNames, s.objectLocation);
  // The inventory lists carried objects in object order, each followed by a bar; the second half
  // no longer appears.
  EXPECT_EQ(inventory.screen(), "\nYou have: sword|Scepter of War|\n\n");

  // The glue is used up, so a second repair finds none.
  EXPECT_EQ(repair(s), NO_GLUE);
  EXPECT_FALSE(s.playerDead);
  // The failed second attempt keeps the new name.
  EXPECT_EQ(s.objectNames[OBJ_SCEPTER_A], "Scepter of War");
}

TEST(RepairScepter, GlueWithoutBothHalvesGluesThePlayerToDeath) {
  const struct {
    const char* what;
    std::vector<ObjectId> carried;
  } CASES[] = {
      {"neither half", {OBJ_GLUE}},
      {"only half a scepter", {OBJ_GLUE, OBJ_SCEPTER_A}},
      {"only half of scepter", {OBJ_GLUE, OBJ_SCEPTER_B}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    GameState s = carrying(c.carried);
    const GameState before = s;
    const std::string screen = repair(s);
    // Every one of these cases ends in death, whether the player has no half or only one.
    EXPECT_EQ(s.playerDead.cause(), DeathCause::GLUED_DOWN);
    ASSERT_EQ(screen.front(), '\n');
    // The passage is checked only by its shape: five lines, then the empty line.
    expectPassageThenEmptyLine(std::string_view(screen).substr(1), 5);
    // Nothing is used up or renamed by the accident.
    EXPECT_EQ(s.objectLocation.items, before.objectLocation.items);
    EXPECT_EQ(s.objectNames.items, before.objectNames.items);
  }
}

}  // namespace
