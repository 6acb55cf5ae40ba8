/*
 * Checks tossObjects, which offers each carried object in object order whatever order it was
 * carried in, and drops each yes into the player's room. The toss helper feeds scripted answers
 * and fails if any are left unread. Dropping the bag with more than two objects in hand starts a
 * shedding round that asks about each held object. The round always runs to its end and repeats
 * with the complaint until at most two remain. The worn crown is offered but never counted or
 * asked about in shedding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/tossObjects.hpp"
#include "support/testSupport.hpp"

namespace {

constexpr RoomId ROOM = 33;  // dropped objects must land here, not in the dead end

// The player is placed in ROOM, so a dropped object's location shows where it landed.
GameState carrying(const std::vector<ObjectId>& carried) {
  GameState s = makeState();
  s.playerRoom = ROOM;
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  return s;
}

// The answers are moved into the console, which hands them out one per question.
std::string toss(GameState& s, std::vector<std::string> answers) {
  ScriptedConsole console(std::move(answers));
  tossObjects(console, s.objectNames, s.objectLocation, s.playerRoom);
  // A leftover answer means fewer questions were asked than the script expects.
  EXPECT_EQ(console.linesLeft(), 0u) << "every answer should have been asked for";
  return console.screen();
}

TEST(TossObjects, NothingCarriedAsksNothing) {
  GameState s = carrying({});
  // With nothing carried, only the bell-after complaint appears and no question is asked.
  EXPECT_EQ(toss(s, {}), "\nYou don't have anything to throw away!<BELL>\n\n");
}

TEST(TossObjects, OffersEveryCarriedObjectInObjectOrderAndDropsItHere) {
  GameState s = carrying({OBJ_SWORD, OBJ_CROWN, OBJ_ORB});
  // The refused "what" gets its complaint and the same object is asked again. Objects appear as
  // crown, sword, Orb, whatever order they were carried in.
  EXPECT_EQ(toss(s, {"y", "what", "N", "yes"}),
            "\n"
            "Do you want to get rid of the crown? y\n"
            "Do you want to get rid of the sword? what\n"
            "Answer yes or no please!<BELL>\n"
            "Do you want to get rid of the sword? N\n"
            "Do you want to get rid of the Orb of Wisdom? yes\n"
            "\n");
  // Each yes lands in the player's room and each no stays carried.
  EXPECT_EQ(s.objectLocation[OBJ_CROWN], ROOM);
  EXPECT_EQ(s.objectLocation[OBJ_SWORD], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_ORB], ROOM);
}

TEST(TossObjects, DroppingTheBagWithFullHandsAsksAboutEveryHeldObject) {
  // The crown is worn: offered with the rest, but no part of the shedding.
  GameState s = carrying({OBJ_CROWN, OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE, OBJ_BAG});
  // After the bag is dropped, three objects are in hand: sword, shield and glue. The empty answer
  // draws this round's own complaint and repeats the shield question. The glue is still asked
  // after the sword leaves two.
  EXPECT_EQ(toss(s, {"n", "n", "n", "n", "y", "y", "", "n", "n"}),
            "\n"
            "Do you want to get rid of the crown? n\n"
            "Do you want to get rid of the sword? n\n"
            "Do you want to get rid of the shield? n\n"
            "Do you want to get rid of the glue? n\n"
            "Do you want to get rid of the bag? y\n"
            "You can't hold as much as you now have!<BELL>\n"
            "Will you get rid of the sword? y\n"
            "Will you get rid of the shield? \n"
            "Answer yes or no!<BELL>\n"
            "Will you get rid of the shield? n\n"
            "Will you get rid of the glue? n\n"
            "\n");
  EXPECT_EQ(s.objectLocation[OBJ_BAG], ROOM);
  EXPECT_EQ(s.objectLocation[OBJ_SWORD], ROOM);
  EXPECT_EQ(s.objectLocation[OBJ_SHIELD], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_GLUE], CARRIED);
  EXPECT_EQ(s.objectLocation[OBJ_CROWN], CARRIED);
}

// The first case: three noes leave three in hand, so the complaint and the full round come back.
// The shield's yes leaves two, the glue is still asked, and no third round follows. The second
// case: three yeses empty the hands.
TEST(TossObjects, ShedsUntilNoMoreThanTwoHeldObjectsRemain) {
  const std::string OFFER_PASS =
      "\n"
      "Do you want to get rid of the sword? n\n"
      "Do you want to get rid of the shield? n\n"
      "Do you want to get rid of the glue? n\n"
      "Do you want to get rid of the bag? y\n";
  const std::string COMPLAINT = "You can't hold as much as you now have!<BELL>\n";
  const struct {
    const char* what;
    std::vector<std::string> shedAnswers;
    std::string shedScreen;
    std::vector<ObjectId> left;
  } CASES[] = {
      {"no to all three: the complaint and all three questions again",
       {"n", "n", "n", "n", "y", "n"},
       COMPLAINT +
           "Will you get rid of the sword? n\n"
           "Will you get rid of the shield? n\n"
           "Will you get rid of the glue? n\n" +
           COMPLAINT +
           "Will you get rid of the sword? n\n"
           "Will you get rid of the shield? y\n"
           "Will you get rid of the glue? n\n",
       {OBJ_SWORD, OBJ_GLUE}},
      {"the round goes on after enough are gone",
       {"y", "y", "y"},
       COMPLAINT + "Will you get rid of the sword? y\n"
                   "Will you get rid of the shield? y\n"
                   "Will you get rid of the glue? y\n",
       {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    // Every case begins with the same offer pass: no to the sword, shield and glue, yes to the
    // bag.
    GameState s = carrying({OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE, OBJ_BAG});
    std::vector<std::string> answers = {"n", "n", "n", "y"};
    answers.insert(answers.end(), c.shedAnswers.begin(), c.shedAnswers.end());
    // After the shedding comes the command's closing empty line.
    EXPECT_EQ(toss(s, answers), OFFER_PASS + c.shedScreen + "\n");
    for (const ObjectId id : {OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE}) {
      const bool kept = std::find(c.left.begin(), c.left.end(), id) != c.left.end();
      // An object listed in left must still be carried, and every other one must lie in ROOM.
      EXPECT_EQ(s.objectLocation[id], kept ? CARRIED : ROOM) << s.objectNames[id];
    }
  }
}

TEST(TossObjects, DroppingTheBagWithTwoInHandIsAllowed) {
  // Only the sword and the raft are counted as in hand once the bag goes, so no shedding follows.
  GameState s = carrying({OBJ_SWORD, OBJ_RAFT, OBJ_BAG, OBJ_HELMET});
  EXPECT_EQ(toss(s, {"n", "n", "n", "y"}),
            "\n"
            "Do you want to get rid of the helmet? n\n"
            "Do you want to get rid of the sword? n\n"
            "Do you want to get rid of the inflatable raft? n\n"
            "Do you want to get rid of the bag? y\n"
            "\n");
}

TEST(TossObjects, KeepingTheBagKeepsEverythingInIt) {
  // The glue is dropped and the bag kept, so the three other objects raise no complaint.
  GameState s = carrying({OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE, OBJ_RAFT, OBJ_BAG});
  EXPECT_EQ(toss(s, {"n", "n", "y", "n", "n"}),
            "\n"
            "Do you want to get rid of the sword? n\n"
            "Do you want to get rid of the shield? n\n"
            "Do you want to get rid of the glue? y\n"
            "Do you want to get rid of the inflatable raft? n\n"
            "Do you want to get rid of the bag? n\n"
            "\n");
}

}  // namespace
