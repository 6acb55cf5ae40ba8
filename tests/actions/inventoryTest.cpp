/*
 * Tests showInventory, which lists the carried objects in object order, each followed by "|". Four
 * names go beside the "You have: " header and five on each later line. inventoryOf starts from
 * makeState, marks the given objects as carried and returns the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/inventory.hpp"
#include "support/testSupport.hpp"

namespace {

std::string inventoryOf(const std::vector<ObjectId>& carried) {
  GameState s = makeState();
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  ScriptedConsole console;
  showInventory(console, s.objectNames, s.objectLocation);
  return console.screen();
}

// The order of the carried list does not matter: the fifteen objects listed backwards still come
// out as objects 1 to 15. A line end follows only a full line, so four or nine names add no extra
// one before the closing empty line.
TEST(ShowInventory, PutsFourNamesBesideTheHeaderAndFiveOnEachLineAfter) {
  const struct {
    const char* what;
    std::vector<ObjectId> carried;
    const char* screen;
  } CASES[] = {
      {"nothing carried", {}, "\nYou have: nothing\n\n"},
      {"one object keeps its separator", {OBJ_SWORD}, "\nYou have: sword|\n\n"},
      {"four fill the first line, no extra line end",
       {OBJ_RAFT, OBJ_CROWN, OBJ_ORB, OBJ_SWORD},
       "\nYou have: crown|sword|inflatable raft|Orb of Wisdom|\n\n"},
      {"the fifth stands alone on the second line",
       {OBJ_ARMOR, OBJ_CROWN, OBJ_SHOES, OBJ_HELMET, OBJ_CAPE},
       "\nYou have: suit of armor|crown|golden shoes|helmet|\npurple cape|\n\n"},
      {"nine end the second line exactly",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       "\nYou have: suit of armor|crown|golden shoes|helmet|\n"
       "purple cape|sword|shield|half a scepter|half of scepter|\n\n"},
      {"all fifteen: four, five, five and one",
       {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       "\nYou have: suit of armor|crown|golden shoes|helmet|\n"
       "purple cape|sword|shield|half a scepter|half of scepter|\n"
       "glue|inflatable raft|bag|gold coins|ruby|\n"
       "Orb of Wisdom|\n\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(inventoryOf(c.carried), c.screen);
  }
}

TEST(ShowInventory, ListsNeitherGoneObjectsNorThoseLyingInTheRoom) {
  GameState s = makeState();
  s.playerRoom = 4;  // the other objects lie right here, still not carried
  s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
  s.objectLocation[OBJ_SCEPTER_A] = CARRIED;
  s.objectLocation[OBJ_SCEPTER_B] = GONE;
  s.objectLocation[OBJ_GLUE] = GONE;
  ScriptedConsole console;
  showInventory(console, s.objectNames, s.objectLocation);
  // Only CARRIED counts. The objects lying in the player's room and the gone half and glue are
  // left out, and the renamed scepter shows its new name.
  EXPECT_EQ(console.screen(), "\nYou have: Scepter of War|\n\n");
}

}  // namespace
