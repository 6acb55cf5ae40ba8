/*
 * Drives attackDragon with a scripted console and checks the weapon menu, which typed answers it
 * accepts, and what each blow does to the dragon's anger and to who dies. Fight builds a game
 * state with chosen objects carried, can set up the repaired Scepter of War, and runs one attack
 * that must use every scripted line. afterAttackLine cuts the screen at the attack line so that
 * the blow's passage can be counted and checked.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "dragon/attackDragon.hpp"
#include "support/passages.hpp"
#include "world/objects.hpp"

namespace {

constexpr char HEADER[] = "You may attack the dragon with one of the following:\n";
constexpr char QUESTION[] = "Enter the number of the weapon you want to use: ";
constexpr char COMPLAINT[] =
    "<BELL>You only have the listed weapons!\n"
    "You must enter the number of the weapon that you want to attack the dragon with!\n";
// The menu for sword, glue and bag: bare hands is always option 1, and the rest follow in this
// order whatever order they are carried in.
constexpr char SWORD_GLUE_BAG_MENU[] =
    "You may attack the dragon with one of the following:\n"
    "  1...your bare hands.\n"
    "  2...the sword.\n"
    "  3...the glue.\n"
    "  4...the bag.\n";

struct Fight {
  GameState s = makeState();
  // Handed to attackDragon apart from the state; only withScepterOfWar sets it, so the flag always
  // agrees with the objects.
  bool scepterOfWar = false;

  // Objects not listed keep the locations makeState gives them.
  explicit Fight(std::initializer_list<ObjectId> carried) {
    for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  }
  // The state a repair leaves: object 8 renamed and carried, object 9 gone.
  Fight& withScepterOfWar() {
    s.objectNames[OBJ_SCEPTER_A] = SCEPTER_OF_WAR_NAME;
    s.objectLocation[OBJ_SCEPTER_A] = CARRIED;
    s.objectLocation[OBJ_SCEPTER_B] = GONE;
    scepterOfWar = true;
    return *this;
  }
  std::string attack(std::vector<std::string> typed) {
    ScriptedConsole console(std::move(typed));
    attackDragon(console, s.objectNames, s.objectLocation, scepterOfWar, s.dragonAnger,
                 s.dragonKilled, s.playerDead);
    // Every scripted line must be read, so an answer taken without being asked for, or one never
    // asked for, fails the test.
    EXPECT_EQ(console.linesLeft(), 0u);
    return console.screen();
  }
};

// The lines after "You attack the dragon with ..." are the blow's passage.
std::vector<std::string> afterAttackLine(const std::string& screen, const std::string& label) {
  const std::string attackLine = "You attack the dragon with " + label + "\n";
  const auto at = screen.find(attackLine);
  EXPECT_NE(at, std::string::npos) << screen;
  // Returning empty here makes the caller's size ASSERT fail, instead of calling substr with npos
  // plus a length.
  if (at == std::string::npos) return {};
  return splitLines(screen.substr(at + attackLine.size()));
}

TEST(AttackDragon, UsesBareHandsWithoutAskingWhenNothingIsHeld) {
  // Worn objects are no weapons; the script holds no line, so a question fails.
  Fight fight({OBJ_ARMOR, OBJ_HELMET, OBJ_SHOES});
  const std::string screen = fight.attack({});
  ASSERT_EQ(screen.rfind("You attack the dragon with your bare hands.\n", 0), 0u) << screen;
  const auto blow = afterAttackLine(screen, "your bare hands.");
  // Three lines: the attack line's passage, whose second line starts with the label and two spaces
  // and then goes on.
  ASSERT_EQ(blow.size(), 3u);
  EXPECT_EQ(blow[1].rfind("with your bare hands.  ", 0), 0u);
  EXPECT_GT(blow[1].size(), std::string("with your bare hands.  ").size());
  expectNarrativeLines(blow);
  EXPECT_EQ(fight.s.dragonAnger, 1);

  // The cape adds two lines after the same first three and doubles the anger from 1 to 2.
  Fight unseen({OBJ_CAPE});
  const auto unseenBlow = afterAttackLine(unseen.attack({}), "your bare hands.");
  ASSERT_EQ(unseenBlow.size(), 5u);
  EXPECT_EQ(std::vector(unseenBlow.begin(), unseenBlow.begin() + 3), blow);
  expectNarrativeLines(unseenBlow);
  EXPECT_EQ(unseen.s.dragonAnger, 2);
  EXPECT_FALSE(unseen.s.dragonKilled || unseen.s.playerDead);
}

TEST(AttackDragon, NumbersTheMenuByPositionNotByObject) {
  Fight fight({OBJ_BAG, OBJ_GLUE, OBJ_SWORD, OBJ_CAPE});
  // "4" picks the bag because it is fourth in menu order, although it was carried first.
  const std::string screen = fight.attack({"4"});
  EXPECT_EQ(screen.substr(0, screen.find("You attack")),
            std::string(SWORD_GLUE_BAG_MENU) + QUESTION + "4\n");
  const auto blow = afterAttackLine(screen, "the bag.");
  ASSERT_EQ(blow.size(), 5u);
  EXPECT_EQ(blow[1].rfind("with the bag.  ", 0), 0u);
  EXPECT_EQ(fight.s.dragonAnger, 2);
}

TEST(AttackDragon, OffersEveryHeldObjectUpToElevenOptions) {
  Fight fight({});
  // Carries every object so that the menu shows all eleven options.
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) fight.s.objectLocation[id] = CARRIED;
  const std::string screen = fight.attack({"11"});
  const auto lines = splitLines(screen);
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[1], "  1...your bare hands.");
  EXPECT_EQ(lines[2], "  2...the sword.");
  EXPECT_EQ(lines[5], "  5...the half of scepter.");  // a 15-character name is not cut
  EXPECT_EQ(lines[7], "  7...the inflatable raft.");
  // Numbers are right-aligned in three columns, so 11 gets one leading blank.
  EXPECT_EQ(lines[11], " 11...the Orb of Wisdom.");
  EXPECT_EQ(lines[12], std::string(QUESTION) + "11");
  const auto blow = afterAttackLine(screen, "the Orb of Wisdom.");
  ASSERT_EQ(blow.size(), 5u);  // the cape is worn too
  expectNarrativeLines(blow);

  // The longest labels still leave the blow's second line within the width.
  Fight raft({OBJ_RAFT});
  const auto raftBlow = afterAttackLine(raft.attack({"2"}), "the inflatable raft.");
  ASSERT_EQ(raftBlow.size(), 3u);
  EXPECT_EQ(raftBlow[1].rfind("with the inflatable raft.  ", 0), 0u);
  expectNarrativeLines(raftBlow);
}

// Anything but a listed number, including a line with no number at all,
// brings both complaint lines and the whole menu back.
TEST(AttackDragon, RefusesEverythingButAListedNumber) {
  // "5" is past the four options and "5 2" is judged by its first word; every refusal ends with
  // "1", bare hands, so anger is 1.
  for (const char* typed : {"0", "-1", "5", "", "sword", "2x", "2.", "x2", "99999", "5 2"}) {
    SCOPED_TRACE(typed);
    Fight fight({OBJ_SWORD, OBJ_GLUE, OBJ_BAG});
    const std::string screen = fight.attack({typed, "1"});
    const std::string menu = std::string(SWORD_GLUE_BAG_MENU) + QUESTION;
    EXPECT_EQ(screen.substr(0, screen.find("You attack")),
              menu + typed + "\n" + COMPLAINT + menu + "1\n");
    EXPECT_EQ(fight.s.dragonAnger, 1);
  }

  // The number is the line's first word: what follows a blank is dropped.
  for (const char* typed : {"$2", "2 sword", " 2 3"}) {
    SCOPED_TRACE(typed);
    Fight fight({OBJ_SWORD, OBJ_GLUE, OBJ_BAG});
    EXPECT_NE(fight.attack({typed}).find("\nYou attack the dragon with the sword.\n"),
              std::string::npos);
  }
}

TEST(AttackDragon, SlaysTheDragonOnlyWithTheSwordAndTheScepterOfWar) {
  Fight fight({OBJ_SWORD, OBJ_CAPE});
  fight.withScepterOfWar();
  const std::string screen = fight.attack({"2"});
  const auto blow = afterAttackLine(screen, "the sword.");
  ASSERT_EQ(blow.size(), 7u);
  EXPECT_EQ(blow.back(), "Congradulations, you have just killed the dragon.");
  expectNarrativeLines(blow);
  EXPECT_TRUE(fight.s.dragonKilled);
  EXPECT_FALSE(fight.s.playerDead);
  // The killing blow leaves anger at 0.
  EXPECT_EQ(fight.s.dragonAnger, 0);

  // Both halves in hand are no Scepter of War: the sword just irritates.
  Fight halves({OBJ_SWORD, OBJ_SCEPTER_A, OBJ_SCEPTER_B});
  EXPECT_EQ(afterAttackLine(halves.attack({"2"}), "the sword.").size(), 3u);
  EXPECT_FALSE(halves.s.dragonKilled);
  EXPECT_EQ(halves.s.dragonAnger, 1);
}

TEST(AttackDragon, PokingWithTheScepterOfWarEnragesTheDragon) {
  const struct {
    bool cape;
    std::size_t lines;
    int anger;
  } CASES[] = {{false, 3, 13}, {true, 5, 26}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.cape);
    Fight fight({OBJ_SWORD});
    if (c.cape) fight.s.objectLocation[OBJ_CAPE] = CARRIED;
    fight.withScepterOfWar();
    fight.s.dragonAnger = 100;
    const std::string screen = fight.attack({"3"});
    const auto blow = afterAttackLine(screen, "the Scepter of War.");
    ASSERT_EQ(blow.size(), c.lines);
    EXPECT_EQ(blow.front(), "You poke the dragon in a soft spot with the Scepter of War.");
    expectNarrativeLines(blow);
    EXPECT_EQ(fight.s.dragonAnger, 100 + c.anger);
    EXPECT_FALSE(fight.s.dragonKilled || fight.s.playerDead);
  }
}

TEST(AttackDragon, TheGlueKillsBothAndDestroysTheLand) {
  Fight fight({OBJ_GLUE, OBJ_CAPE});
  fight.s.dragonAnger = 200;
  const auto blow = afterAttackLine(fight.attack({"2"}), "the glue.");
  EXPECT_EQ(blow.size(), 12u);
  expectNarrativeLines(blow);
  EXPECT_TRUE(fight.s.dragonKilled);
  EXPECT_TRUE(fight.s.playerDead);
  // Anger takes the LAND_DESTROYED value, whatever it was before; here it starts at 200.
  EXPECT_EQ(fight.s.dragonAnger, LAND_DESTROYED);
}

}  // namespace
