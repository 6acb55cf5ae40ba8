/*
 * Tests look and its two vision helpers against scripted random draws. lookFrom runs look on a
 * given state and returns the screen and the number of draws not taken, so each test can prove how
 * many draws a path uses. Without the Orb, look only lists the objects here. With it, one draw
 * chooses a vision by fixed bounds, and an object or exit vision takes a second draw to pick among
 * its candidates, which the helper tests cover directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "actions/look.hpp"
#include "support/testSupport.hpp"

namespace {

const std::string ORB_SPEAKS =
    "You suddenly feel very strange.  The Orb of Wisdom\n"
    "is showing you a place you are not at.\n"
    "\n";

// The largest draw that is still below the bound.
double below(double bound) { return std::nextafter(bound, 0.0); }

// drawsLeft is what the ScriptedRandom still holds after the call; zero means every scripted draw
// was used.
struct Looked {
  std::string screen;
  std::size_t drawsLeft;
};

Looked lookFrom(const GameState& s, std::vector<double> draws) {
  ScriptedConsole console;
  ScriptedRandom random(std::move(draws));
  look(console, random, s.objectNames, s.objectLocation, s.playerRoom, s.dragonRoom, s.dragonKilled,
       s.exits);
  return {console.screen(), random.drawsLeft()};
}

// The player in the mouth of the cave (north to 15, south to 2, west to 4)
// with the Orb; the dragon in its bedroom.
GameState orbInCaveMouth(bool dragonKilled, bool objectsElsewhere) {
  GameState s = makeState();
  s.playerRoom = 3;
  s.dragonKilled = dragonKilled;
  s.objectLocation[OBJ_ORB] = CARRIED;
  // With objectsElsewhere false, no object lies in another room, so the object vision has no
  // candidate. The cases then show its draw band going to the dragon vision.
  if (!objectsElsewhere) {
    // Carried, gone or lying right here: none of these lies elsewhere.
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) s.objectLocation[id] = CARRIED;
    s.objectLocation[OBJ_SWORD] = 3;
    s.objectLocation[OBJ_SCEPTER_B] = GONE;
    s.objectLocation[OBJ_GLUE] = GONE;
  }
  return s;
}

enum class Vision { SCEPTER, OBJECT, DRAGON, EXIT };

TEST(Look, WithoutTheOrbListsTheObjectsHereAndDrawsNothing) {
  GameState s = makeState();
  s.playerRoom = 3;
  s.objectLocation[OBJ_SWORD] = 3;
  s.objectLocation[OBJ_SHIELD] = CARRIED;
  // No draws are scripted: a single one would throw.
  EXPECT_EQ(lookFrom(s, {}).screen, "\nThe objects here are: sword,\n\n\n");
}

TEST(Look, TheOrbChoosesItsVisionByOneDrawComparedStrictly) {
  // An exit or object vision takes one more draw, 0, to pick its first
  // candidate: north to the large cavern, or the suit of armor in the dead end.
  const std::string VISIONS[] = {
      "You see the Scepter of War causing a sword to kill a dragon.\n",
      roomScreen(4) + "You will find the suit of armor if you arrive here.\n",
      roomScreen(50) + "You see the dragon here.\n",
      roomScreen(15) + "You will find yourself here if you go north.\n",
  };
  // With the dragon alive, a draw below 0.1 gives the scepter, below 0.25 an object, below 0.85
  // the dragon, and anything else an exit. With the dragon dead, below 0.3 gives an exit and
  // anything else an object. Each bound is tried at the bound and just below it. With the dragon
  // dead and nothing elsewhere, the exit vision comes without any choice draw.
  const struct {
    bool dragonKilled;
    bool objectsElsewhere;
    std::optional<double> choice;
    Vision vision;
  } CASES[] = {
      {false, true, 0.0, Vision::SCEPTER},
      {false, true, below(0.1), Vision::SCEPTER},
      {false, true, 0.1, Vision::OBJECT},
      {false, true, below(0.25), Vision::OBJECT},
      {false, true, 0.25, Vision::DRAGON},
      {false, true, below(0.85), Vision::DRAGON},
      {false, true, 0.85, Vision::EXIT},
      {false, true, below(1.0), Vision::EXIT},

      {false, false, below(0.1), Vision::SCEPTER},
      {false, false, 0.1, Vision::DRAGON},
      {false, false, below(0.25), Vision::DRAGON},
      {false, false, below(0.85), Vision::DRAGON},
      {false, false, 0.85, Vision::EXIT},

      {true, true, 0.0, Vision::EXIT},
      {true, true, below(0.1), Vision::EXIT},
      {true, true, below(0.3), Vision::EXIT},
      {true, true, 0.3, Vision::OBJECT},
      {true, true, below(1.0), Vision::OBJECT},

      {true, false, std::nullopt, Vision::EXIT},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(testing::Message()
                 << "dragon killed " << c.dragonKilled << ", objects elsewhere "
                 << c.objectsElsewhere << ", draw " << testing::PrintToString(c.choice));
    std::vector<double> draws;
    if (c.choice) draws.push_back(*c.choice);
    // Only exit and object visions take a pick draw; scripting one for the others would leave
    // drawsLeft at one.
    if (c.vision == Vision::EXIT || c.vision == Vision::OBJECT) draws.push_back(0.0);

    const Looked looked = lookFrom(orbInCaveMouth(c.dragonKilled, c.objectsElsewhere), draws);
    const std::string here = c.objectsElsewhere ? "The objects here are: nothing\n\n"
                                                : "The objects here are: sword,\n\n";
    EXPECT_EQ(looked.screen, "\n" + here + ORB_SPEAKS + VISIONS[static_cast<int>(c.vision)] + "\n");
    EXPECT_EQ(looked.drawsLeft, 0u);
  }
}

TEST(Look, ShowsTheFarShoreOfTheLakeEvenWithoutTheRaft) {
  GameState s = makeState();  // the raft lies in the dead end
  s.playerRoom = 14;
  s.dragonKilled = true;
  s.objectLocation[OBJ_ORB] = CARRIED;
  // With the dragon dead, 0.2 falls below 0.3, so an exit vision follows. The draw 0.0 then picks
  // north, room 14's first way out, across the lake to 32.
  const Looked looked = lookFrom(s, {0.2, 0.0});
  EXPECT_EQ(looked.screen, "\nThe objects here are: nothing\n\n" + ORB_SPEAKS + roomScreen(32) +
                               "You will find yourself here if you go north.\n\n");
  EXPECT_EQ(looked.drawsLeft, 0u);
}

TEST(Look, TheDragonVisionShowsTheDragonsRoomEvenWhenItIsThePlayers) {
  GameState s = makeState();
  s.playerRoom = s.dragonRoom;
  s.objectLocation[OBJ_ORB] = CARRIED;
  // A draw of 0.5 lands in the dragon band. Only one draw is scripted, because the dragon vision
  // picks nothing.
  const Looked looked = lookFrom(s, {0.5});
  EXPECT_EQ(looked.screen, "\nThe objects here are: nothing\n\n" + ORB_SPEAKS +
                               roomScreen(s.dragonRoom) + "You see the dragon here.\n\n");
}

TEST(ShowExitVision, PicksAmongTheWaysOutInDirectionOrder) {
  // The bounds sit at multiples of one over the number of ways out, so a draw d picks candidate
  // floor(d times ways), counting in direction order. For example, room 14 has three ways out, so
  // a draw of 1/3 gives index 1, which is east.
  const struct {
    RoomId from;
    double draw;
    RoomId shown;
    const char* word;
  } CASES[] = {
      {2, 0.0, 3, "north"},  // no up or down: north is the first candidate
      {2, 0.5, 1, "south"},
      {14, below(1.0 / 3), 32, "north"},  // lake crossings show the far shore
      {14, 1.0 / 3, 30, "east"},
      {14, 2.0 / 3, 26, "west"},
      {45, 1.0 / 6, 46, "down"},
      {45, 2.0 / 6, 45, "north"},  // back into the maze itself
      {45, 5.0 / 6, 45, "west"},
      {47, 0.0, 47, "up"},
      {47, 0.2, 47, "down"},
      {47, 0.99, 9, "west"},  // five candidates: the fifth is west, the sixth direction
  };
  GameState s = makeState();
  for (const auto& c : CASES) {
    SCOPED_TRACE(testing::Message() << "room " << c.from << ", draw " << c.draw);
    ScriptedConsole console;
    ScriptedRandom random({c.draw});
    showExitVision(console, random, s.exits, c.from);
    EXPECT_EQ(console.screen(),
              roomScreen(c.shown) + "You will find yourself here if you go " + c.word + ".\n");
    EXPECT_EQ(random.drawsLeft(), 0u);
  }
}

TEST(ShowExitVision, ARoomWithoutWaysOutShowsNothing) {
  GameState s = makeState();
  // Home and the black hole have no way out, so nothing is written and the scripted draw is left
  // untaken.
  for (const RoomId room : {HOME_ROOM, BLACK_HOLE_ROOM}) {
    ScriptedConsole console;
    ScriptedRandom random({0.5});
    showExitVision(console, random, s.exits, room);
    EXPECT_EQ(console.screen(), "");
    EXPECT_EQ(random.drawsLeft(), 1u);
  }
}

TEST(ShowObjectVision, PicksAmongObjectsLyingElsewhereInObjectOrder) {
  GameState s = makeState();
  s.playerRoom = 9;
  // Only three objects lie elsewhere: the sword, the scepter and the ruby, in that order. The
  // crown lies in the player's room and the rest are carried or gone, so none of them counts, and
  // thirds of the draw pick among the three.
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) s.objectLocation[id] = CARRIED;
  s.objectLocation[OBJ_CROWN] = 9;  // in the player's own room
  s.objectLocation[OBJ_SWORD] = 33;
  s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
  s.objectLocation[OBJ_SCEPTER_A] = 33;
  s.objectLocation[OBJ_SCEPTER_B] = GONE;
  s.objectLocation[OBJ_GLUE] = GONE;
  s.objectLocation[OBJ_RUBY] = 28;

  const struct {
    double draw;
    RoomId shown;
    const char* name;
  } CASES[] = {
      {below(1.0 / 3), 33, "sword"},
      {1.0 / 3, 33, "Scepter of War"},
      {2.0 / 3, 28, "ruby"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    ScriptedRandom random({c.draw});
    showObjectVision(console, random, s.objectNames, s.objectLocation, s.playerRoom);
    EXPECT_EQ(console.screen(),
              roomScreen(c.shown) + "You will find the " + c.name + " if you arrive here.\n");
    EXPECT_EQ(random.drawsLeft(), 0u);
  }
}

}  // namespace
