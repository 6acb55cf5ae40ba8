#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "dragon/dragonEncounter.hpp"
#include "support/passages.hpp"
#include "world/objects.hpp"

namespace {

constexpr char QUESTION[] = "Do you want to (A)ttack, (R)un, or (I)gnore the dragon? ";
constexpr char CANT_SEE_YOU[] = "The dragon can't see you.\n";
constexpr char RUN_UNSEEN[] = "You walk right past the dragon without him noticing you.\n";
constexpr char RUN_FAST[] = "You ran past the dragon so fast that he didn't see where you went.\n";
constexpr char ROOM_3_EXITS[] = "You may go: north south west \n\n";
constexpr char WHICH_WAY[] = "Which way do you want to go? ";

// The player meets the dragon in the cave's mouth, room 3 (north 15, south
// 2, west 4), unless a test puts them elsewhere.
struct Meeting {
  GameState s = makeState();

  explicit Meeting(std::initializer_list<ObjectId> carried, RoomId room = 3) {
    for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
    s.playerRoom = room;
    s.dragonRoom = room;
  }
  // Runs one encounter; every typed line and every draw must be used.
  std::string run(std::vector<std::string> typed, std::vector<double> draws = {}) {
    ScriptedConsole console(std::move(typed));
    ScriptedRandom random(std::move(draws));
    dragonEncounter(console, random, s.exits, s.objectNames, s.objectLocation, s.dragonRoom,
                    s.playerRoom, s.dragonAnger, s.dragonKilled, s.playerDead);
    EXPECT_EQ(console.linesLeft(), 0u);
    EXPECT_EQ(random.drawsLeft(), 0u);
    return console.screen();
  }
};

// What movePlayer shows on arriving in room 15, which is empty.
std::string arrivalIn15() {
  return "\n" + roomScreen(15) + "You may go: south east west \n\n" +
         "The objects here are: nothing\n\n\n";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(DragonEncounter, RunsUnseenPastTheDragonWithTheCapeAndIgnoresBadAnswers) {
  Meeting meeting({OBJ_CAPE, OBJ_SHOES});  // the cape wins: no anger for the shoes
  const std::string screen = meeting.run({"x", "", "r", "n"});
  EXPECT_EQ(screen,
            std::string(CANT_SEE_YOU) + QUESTION + "x\n" +
                "<BELL>Enter A for attack, R for run, or I for ignore please!\n" + QUESTION + "\n" +
                "<BELL>Enter A for attack, R for run, or I for ignore please!\n" + QUESTION +
                "r\n" + ROOM_3_EXITS + WHICH_WAY + "n\n" + RUN_UNSEEN + arrivalIn15());
  EXPECT_EQ(meeting.s.playerRoom, 15);
  EXPECT_EQ(meeting.s.dragonAnger, 0);
  EXPECT_FALSE(meeting.s.playerDead);
}

TEST(DragonEncounter, OutrunsTheDragonWithTheShoesAtTheCostOfAnger) {
  Meeting meeting({OBJ_SHOES});
  meeting.s.dragonAnger = 100;
  const std::string screen = meeting.run({"R", "north"});
  EXPECT_EQ(screen, std::string(QUESTION) + "R\n" + ROOM_3_EXITS + WHICH_WAY + "north\n" +
                        RUN_FAST + arrivalIn15());
  EXPECT_EQ(meeting.s.playerRoom, 15);
  EXPECT_EQ(meeting.s.dragonAnger, 102);
}

// The way is asked first; then the dragon bars it, grows angrier, and its
// answer at the berserk limit is the end.
TEST(DragonEncounter, ABlockedRunIsFollowedByTheAssault) {
  Meeting meeting({});
  meeting.s.dragonAnger = 266;
  const std::string screen = meeting.run({"r", "n"});
  const std::string opening = std::string(QUESTION) + "r\n" + ROOM_3_EXITS + WHICH_WAY + "n\n";
  ASSERT_EQ(screen.rfind(opening, 0), 0u) << screen;
  const auto rest = splitLines(screen.substr(opening.size()));
  EXPECT_EQ(rest.size(), 4u + 8u);  // the barred way, then the berserk fury
  expectNarrativeLines(rest);
  EXPECT_EQ(meeting.s.dragonAnger, 267);
  EXPECT_EQ(meeting.s.playerRoom, 3);
  EXPECT_TRUE(meeting.s.playerDead);
}

// A run that gets away ends the encounter even when it ends the player.
TEST(DragonEncounter, AnEscapeIntoDeathEndsTheEncounterWithoutAnAssault) {
  const struct {
    const char* name;
    RoomId room;
    const char* way;
    RoomId endsIn;
  } CASES[] = {
      {"into the black hole", 30, "s", BLACK_HOLE_ROOM},
      {"across the lake without the raft", 14, "n", 14},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Meeting meeting({OBJ_SHOES}, c.room);
    const std::string screen = meeting.run({"r", c.way});  // no draw is scripted
    EXPECT_NE(screen.find(RUN_FAST), std::string::npos);
    EXPECT_TRUE(meeting.s.playerDead);
    EXPECT_EQ(meeting.s.playerRoom, c.endsIn);
    EXPECT_EQ(meeting.s.dragonAnger, 2);
    EXPECT_EQ(occurrences(screen, QUESTION), 1u);
  }
}

TEST(DragonEncounter, AnUnseenIgnoreEndsItAndTheCapeLineComesOnce) {
  Meeting meeting({OBJ_CAPE});
  // Bare hands (1 + 1 unseen), the warning (1 + 1 unseen), then an ignore.
  const std::string screen = meeting.run({"a", "i"});
  EXPECT_EQ(screen.rfind(std::string(CANT_SEE_YOU) + QUESTION + "a\n", 0), 0u);
  EXPECT_EQ(occurrences(screen, CANT_SEE_YOU), 1u);
  EXPECT_EQ(occurrences(screen, QUESTION), 2u);
  const std::string lastAnswer = std::string(QUESTION) + "i\n";
  const auto ignored = splitLines(screen.substr(screen.find(lastAnswer) + lastAnswer.size()));
  EXPECT_EQ(ignored.size(), 2u);
  expectNarrativeLines(ignored);
  EXPECT_EQ(meeting.s.dragonAnger, 4);
  EXPECT_EQ(meeting.s.playerRoom, 3);
  EXPECT_FALSE(meeting.s.playerDead);
}

// Visible ignores add 0, 0, 0, 1, 1, 1, 4, 4 and each is answered by the
// dragon. With shield, armor and helmet the player survives the attacks
// (fire by a draw of 0, +6) and finally runs off with the shoes (+2).
TEST(DragonEncounter, VisibleIgnoresGrowEverMoreIrritating) {
  const struct {
    int ignores;
    std::size_t passageLines;  // of the last ignore
    int anger;
    std::size_t draws;
  } CASES[] = {
      {1, 2, 0 + 1 + 2, 0},   // warning +1
      {2, 2, 2 + 2, 0},       //
      {3, 2, 3 + 2, 0},       //
      {4, 2, 4 + 1 + 2, 0},   // 3 +1, warning +1
      {5, 2, 6 + 1 + 2, 0},   //
      {6, 2, 8 + 1 + 2, 0},   // 9 after the warning
      {7, 3, 13 + 6 + 2, 1},  // 9 +4 passes the calm limit: fire, shield +6
      {8, 3, 23 + 6 + 2, 2},  // 19 +4, fire again
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.ignores);
    Meeting meeting({OBJ_SHIELD, OBJ_ARMOR, OBJ_HELMET, OBJ_SHOES});
    std::vector<std::string> typed(static_cast<std::size_t>(c.ignores), "i");
    typed.insert(typed.end(), {"r", "n"});
    const std::string screen = meeting.run(typed, std::vector<double>(c.draws, 0.0));
    EXPECT_EQ(meeting.s.dragonAnger, c.anger);
    EXPECT_EQ(meeting.s.playerRoom, 15);

    const std::string lastIgnore = std::string(QUESTION) + "i\n";
    const auto after = splitLines(screen.substr(screen.rfind(lastIgnore) + lastIgnore.size()));
    ASSERT_GT(after.size(), c.passageLines);
    expectNarrativeLines({after.begin(), after.begin() + static_cast<long>(c.passageLines)});
  }
}

TEST(DragonEncounter, TheIgnoreCountStartsAgainInTheNextEncounter) {
  Meeting meeting({OBJ_SHOES});
  meeting.run({"i", "i", "i", "i", "r", "n"});
  EXPECT_EQ(meeting.s.dragonAnger, 7);
  meeting.s.dragonRoom = meeting.s.playerRoom;
  meeting.run({"i", "r", "w"});  // a fifth ignore would add 1
  EXPECT_EQ(meeting.s.dragonAnger, 7 + 0 + 1 + 2);
  EXPECT_EQ(meeting.s.playerRoom, 29);
}

// The weapon is chosen from what is in hand when the encounter begins, and
// the Scepter of War counts only as the repair leaves it.
TEST(DragonEncounter, AttacksUntilSomeoneDies) {
  Meeting slayer({OBJ_SWORD});
  slayer.s.objectNames[OBJ_SCEPTER_A] = SCEPTER_OF_WAR_NAME;
  slayer.s.objectLocation[OBJ_SCEPTER_A] = CARRIED;
  slayer.s.objectLocation[OBJ_SCEPTER_B] = GONE;
  const std::string slain = slayer.run({"a", "2"});  // no assault: no draw
  EXPECT_NE(slain.find("\nCongradulations, you have just killed the dragon.\n"), std::string::npos);
  EXPECT_TRUE(slayer.s.dragonKilled);
  EXPECT_FALSE(slayer.s.playerDead);

  Meeting gluer({OBJ_GLUE});
  gluer.run({"a", "2"});
  EXPECT_TRUE(gluer.s.dragonKilled);
  EXPECT_EQ(gluer.s.playerDead.cause(), DeathCause::SUNK_WITH_LAND);
  EXPECT_EQ(gluer.s.dragonAnger, LAND_DESTROYED);

  // Two blows with bare hands: the first answered by a warning, the second,
  // past the calm limit, by fire that nothing stops.
  Meeting brawler({});
  brawler.s.dragonAnger = 10;
  const std::string screen = brawler.run({"a", "a"}, {0.0});
  EXPECT_EQ(occurrences(screen, "You attack the dragon with your bare hands.\n"), 2u);
  EXPECT_NE(screen.find("The dragon spits fire at you.\nYou have just been roasted to death.\n"),
            std::string::npos);
  EXPECT_EQ(brawler.s.dragonAnger, 13);
  EXPECT_TRUE(brawler.s.playerDead);
  EXPECT_FALSE(brawler.s.dragonKilled);
}

}  // namespace
