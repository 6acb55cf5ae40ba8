/*
 * Tests getObjects by scripting the player's answers and checking both the whole screen and where
 * each object ends up. stateWith moves the chosen objects into the player's hands or onto the
 * floor of ROOM. get runs getObjects with the answers and fails if any answer is left unasked. The
 * cases fix the offer order, the two wordings of the yes-or-no complaint, the two-hand limit and
 * how taking the bag lifts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/getObjects.hpp"
#include "support/testSupport.hpp"

namespace {

constexpr RoomId ROOM = 9;  // anywhere but the dead end, where makeState leaves the rest

// Objects in neither list stay where makeState put them.
struct Fixture {
  std::vector<ObjectId> carried;
  std::vector<ObjectId> lyingHere;
};

GameState stateWith(const Fixture& f) {
  GameState s = makeState();
  s.playerRoom = ROOM;
  for (const ObjectId id : f.carried) s.objectLocation[id] = CARRIED;
  for (const ObjectId id : f.lyingHere) s.objectLocation[id] = ROOM;
  return s;
}

// Checking linesLeft catches a getObjects that stops asking before the script's answers run out.
std::string get(GameState& s, std::vector<std::string> answers) {
  ScriptedConsole console(std::move(answers));
  getObjects(console, s.objectNames, s.objectLocation, s.playerRoom);
  EXPECT_EQ(console.linesLeft(), 0u) << "every answer should have been asked for";
  return console.screen();
}

TEST(GetObjects, EmptyRoomAsksNothing) {
  GameState s = stateWith({});
  // With nothing lying here, the bell and the message come without any question, so an empty
  // script is enough.
  EXPECT_EQ(get(s, {}), "\n<BELL>There is nothing here to get!\n\n");
}

TEST(GetObjects, OffersWornObjectsFirstThenHeldInObjectOrder) {
  GameState s = stateWith({{}, {OBJ_ORB, OBJ_SWORD, OBJ_HELMET, OBJ_CROWN}});
  // Object number sets the offer order, which puts worn objects 1 to 5 before held ones. Both "y"
  // and "Yes" count as yes.
  EXPECT_EQ(get(s, {"y", "n", "Yes", "y"}),
            "\n"
            "Do you want to get the crown? y\n"
            "You are now wearing the crown.\n"
            "Do you want to get the helmet? n\n"
            "Do you want to get the sword? Yes\n"
            "You are now holding the sword.\n"
            "Do you want to get the Orb of Wisdom? y\n"
            "You are now holding the Orb of Wisdom.\n"
            "\n");
  EXPECT_EQ(s.objectLocation[OBJ_CROWN], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_HELMET], ROOM);
  EXPECT_EQ(s.objectLocation[OBJ_SWORD], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_ORB], CARRIED);
}

TEST(GetObjects, ComplainsDifferentlyForWornAndHeldObjects) {
  GameState s = stateWith({{}, {OBJ_CAPE, OBJ_SHIELD}});
  // An empty answer and an answer with a leading blank are both refused, and the same object is
  // asked again. The bell follows the complaint for a worn object and comes before it for a held
  // one.
  EXPECT_EQ(get(s, {"", "n", " y", "y"}),
            "\n"
            "Do you want to get the purple cape? \n"
            "Respond with yes or no please!<BELL>\n"
            "Do you want to get the purple cape? n\n"
            "Do you want to get the shield?  y\n"
            "<BELL>Respond with yes or no!\n"
            "Do you want to get the shield? y\n"
            "You are now holding the shield.\n"
            "\n");
}

TEST(GetObjects, TwoHandsAreFullUntilTheBagIsTaken) {
  // Every object lying here is answered yes.
  const struct {
    const char* what;
    Fixture before;
    std::vector<ObjectId> taken;
    std::vector<ObjectId> refused;
  } CASES[] = {
      {"two held already: no more held, but worn things still go on",
       {{OBJ_SWORD, OBJ_SHIELD}, {OBJ_CROWN, OBJ_GLUE}},
       {OBJ_CROWN},
       {OBJ_GLUE}},
      {"worn objects take no hands",
       {{OBJ_ARMOR, OBJ_SHOES}, {OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE}},
       {OBJ_SWORD, OBJ_SHIELD},
       {OBJ_GLUE}},
      {"the limit holds for what comes before the bag, then lifts",
       {{}, {OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE, OBJ_BAG, OBJ_COINS, OBJ_ORB}},
       {OBJ_SWORD, OBJ_SHIELD, OBJ_BAG, OBJ_COINS, OBJ_ORB},
       {OBJ_GLUE}},
      {"the bag fits into full hands",
       {{OBJ_SWORD, OBJ_SHIELD}, {OBJ_RAFT, OBJ_BAG, OBJ_RUBY}},
       {OBJ_BAG, OBJ_RUBY},
       {OBJ_RAFT}},
      {"with the bag carried, every held object goes in",
       {{OBJ_BAG}, {6, 7, 8, 9, 10, 11, 13, 14, 15}},
       {6, 7, 8, 9, 10, 11, 13, 14, 15},
       {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    GameState s = stateWith(c.before);
    // Each object lying here gets one yes. In the third case the sword and shield fill both hands,
    // the glue is refused, the bag is taken, and the coins and the Orb after it are taken too.
    const std::string screen = get(s, std::vector<std::string>(c.before.lyingHere.size(), "y"));
    for (const ObjectId id : c.taken) {
      EXPECT_EQ(s.objectLocation[id], CARRIED) << s.objectNames[id];
    }
    for (const ObjectId id : c.refused) {
      // Refused objects stay here, to be offered by the next GET.
      EXPECT_EQ(s.objectLocation[id], ROOM) << s.objectNames[id];
      EXPECT_NE(screen.find("Do you want to get the " + s.objectNames[id] +
                            "? y\nYou can't hold any more!<BELL>\n"),
                std::string::npos)
          << screen;
    }
    // Counting every refusal on the screen shows that no object beyond the listed ones was turned
    // away.
    std::size_t refusals = 0;
    for (std::size_t at = screen.find("You can't"); at != std::string::npos;
         at = screen.find("You can't", at + 1)) {
      ++refusals;
    }
    EXPECT_EQ(refusals, c.refused.size()) << screen;
  }
}

TEST(GetObjects, RefusingTheBagKeepsTheHandLimit) {
  GameState s = stateWith({{OBJ_SWORD}, {OBJ_SHIELD, OBJ_BAG, OBJ_RUBY}});
  // Only a carried bag lifts the limit: with the bag refused, the sword and shield fill both hands
  // and the ruby is turned away.
  EXPECT_EQ(get(s, {"y", "n", "y"}),
            "\n"
            "Do you want to get the shield? y\n"
            "You are now holding the shield.\n"
            "Do you want to get the bag? n\n"
            "Do you want to get the ruby? y\n"
            "You can't hold any more!<BELL>\n"
            "\n");
  EXPECT_EQ(s.objectLocation[OBJ_RUBY], ROOM);
}

TEST(GetObjects, NamesTheRepairedScepterByItsNewName) {
  GameState s = stateWith({{}, {OBJ_SCEPTER_A}});
  s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
  s.objectLocation[OBJ_SCEPTER_B] = GONE;  // gone things lie nowhere, so are never offered
  s.objectLocation[OBJ_GLUE] = GONE;
  EXPECT_EQ(get(s, {"y"}),
            "\n"
            "Do you want to get the Scepter of War? y\n"
            "You are now holding the Scepter of War.\n"
            "\n");
}

}  // namespace
