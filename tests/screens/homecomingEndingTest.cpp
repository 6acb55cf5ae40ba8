/*
 * Tests showHomecomingEnding, which chooses one ending from the objects carried, where the second
 * scepter half lies and whether the dragon is dead, prints its text and returns it. Each case
 * builds locations with locationsFor, runs the ending into a ScriptedConsole and compares the
 * screen with expectedScreen, which is built from endingText: the opening lines, the ifTrue or
 * ifFalse lines for the variant, then one empty line. The second test checks that the cases reach
 * every ending and both variants of each ending that has them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "screens/endingTexts.hpp"
#include "screens/homecomingEnding.hpp"
#include "support/testSupport.hpp"

namespace {

using enum Ending;

constexpr ObjectLocation ELSEWHERE = 4;  // lying in some room of the caves

// Which of an ending's variants a homecoming should show.
enum class Variant { NONE, IF_TRUE, IF_FALSE };
using enum Variant;

// One homecoming: what is carried, where the second half lies, whether the dragon is dead, and the
// ending, variant and printed line count it must produce.
struct Homecoming {
  const char* what;
  std::initializer_list<ObjectId> carried;
  ObjectLocation halfB;  // where OBJ_SCEPTER_B is: a negative place once repaired
  bool dragonKilled;
  Ending ending;
  Variant variant;
  // The number of non-empty lines before the closing empty line.
  std::size_t lineCount;
};

// Every rule and every variant, with the cases where the order decides.
const Homecoming CASES[] = {
    // The crown outranks everything.
    {"crown, Orb, Scepter of War, dragon dead",
     {OBJ_CROWN, OBJ_ORB, OBJ_SCEPTER_A},
     GONE,
     true,
     BELOVED_KING,
     NONE,
     5},
    {"any negative place of the second half counts",
     {OBJ_CROWN, OBJ_ORB, OBJ_SCEPTER_A},
     -7,
     true,
     BELOVED_KING,
     NONE,
     5},
    {"crown, Orb, Scepter of War, dragon alive",
     {OBJ_CROWN, OBJ_ORB, OBJ_SCEPTER_A},
     GONE,
     false,
     WARY_KING,
     NONE,
     4},
    {"crown, Orb and both halves unrepaired, dragon dead",
     {OBJ_CROWN, OBJ_ORB, OBJ_SCEPTER_A, OBJ_SCEPTER_B},
     CARRIED,
     true,
     SHORT_REIGNING_KING,
     NONE,
     2},
    {"crown and Orb, the repaired scepter tossed",
     {OBJ_CROWN, OBJ_ORB},
     GONE,
     true,
     SHORT_REIGNING_KING,
     NONE,
     2},
    {"crown and Scepter of War", {OBJ_CROWN, OBJ_SCEPTER_A}, GONE, false, DEPOSED_KING, NONE, 4},
    {"crown and Scepter of War, dragon dead",
     {OBJ_CROWN, OBJ_SCEPTER_A},
     GONE,
     true,
     DEPOSED_KING,
     NONE,
     4},
    {"crown, dragon dead", {OBJ_CROWN}, ELSEWHERE, true, BETRAYED_KING, NONE, 4},
    {"crown with sword, coins and shoes, dragon dead",
     {OBJ_CROWN, OBJ_SWORD, OBJ_COINS, OBJ_SHOES},
     ELSEWHERE,
     true,
     BETRAYED_KING,
     NONE,
     4},
    {"crown only", {OBJ_CROWN}, ELSEWHERE, false, CAPTURED_KING, NONE, 1},
    {"crown and both halves unrepaired",
     {OBJ_CROWN, OBJ_SCEPTER_A, OBJ_SCEPTER_B},
     CARRIED,
     false,
     CAPTURED_KING,
     NONE,
     1},

    // The Orb outranks everything but the crown.
    {"Orb and Scepter of War, dragon alive",
     {OBJ_ORB, OBJ_SCEPTER_A},
     GONE,
     false,
     MILITARY_ADVISOR,
     IF_TRUE,
     3},
    {"Orb and Scepter of War, dragon dead",
     {OBJ_ORB, OBJ_SCEPTER_A},
     GONE,
     true,
     MILITARY_ADVISOR,
     IF_FALSE,
     2},
    {"Orb only, dragon dead", {OBJ_ORB}, ELSEWHERE, true, ADVICE_COLUMNIST, NONE, 3},
    {"Orb with halves unrepaired and war gear",
     {OBJ_ORB, OBJ_SCEPTER_A, OBJ_SCEPTER_B, OBJ_SWORD},
     CARRIED,
     false,
     ADVICE_COLUMNIST,
     NONE,
     3},

    // Either half or any piece of war gear makes a soldier.
    {"Scepter of War", {OBJ_SCEPTER_A}, GONE, false, SOLDIER, IF_TRUE, 3},
    {"Scepter of War, dragon dead", {OBJ_SCEPTER_A}, GONE, true, SOLDIER, IF_TRUE, 3},
    {"first half only", {OBJ_SCEPTER_A}, ELSEWHERE, false, SOLDIER, IF_FALSE, 2},
    {"second half only", {OBJ_SCEPTER_B}, CARRIED, false, SOLDIER, IF_FALSE, 2},
    {"both halves unrepaired", {OBJ_SCEPTER_A, OBJ_SCEPTER_B}, CARRIED, true, SOLDIER, IF_FALSE, 2},
    {"suit of armor", {OBJ_ARMOR}, ELSEWHERE, false, SOLDIER, IF_FALSE, 2},
    {"shield", {OBJ_SHIELD}, ELSEWHERE, false, SOLDIER, IF_FALSE, 2},
    {"helmet", {OBJ_HELMET}, ELSEWHERE, false, SOLDIER, IF_FALSE, 2},
    {"sword and golden shoes", {OBJ_SWORD, OBJ_SHOES}, ELSEWHERE, false, SOLDIER, IF_FALSE, 2},
    {"sword with every lesser object",
     {OBJ_SWORD, OBJ_COINS, OBJ_SHOES, OBJ_GLUE, OBJ_RAFT, OBJ_BAG},
     ELSEWHERE,
     true,
     SOLDIER,
     IF_FALSE,
     2},

    {"gold coins and golden shoes", {OBJ_COINS, OBJ_SHOES}, ELSEWHERE, false, RICH_VICTIM, NONE, 1},
    {"ruby", {OBJ_RUBY}, ELSEWHERE, true, RICH_VICTIM, NONE, 1},

    {"golden shoes and glue, dragon alive",
     {OBJ_SHOES, OBJ_GLUE},
     ELSEWHERE,
     false,
     TRACK_STAR,
     IF_TRUE,
     4},
    {"golden shoes, dragon dead", {OBJ_SHOES}, ELSEWHERE, true, TRACK_STAR, IF_FALSE, 2},

    {"glue never used, dragon alive", {OBJ_GLUE}, ELSEWHERE, false, REPAIR_SHOP, IF_TRUE, 3},
    {"glue and raft, dragon dead", {OBJ_GLUE, OBJ_RAFT}, ELSEWHERE, true, REPAIR_SHOP, IF_FALSE, 2},

    // A dead dragon outranks the raft, the cape and the bag.
    {"nothing, dragon dead", {}, ELSEWHERE, true, DRAGON_SLAYER_HERO, NONE, 2},
    {"raft only, dragon dead", {OBJ_RAFT}, ELSEWHERE, true, DRAGON_SLAYER_HERO, NONE, 2},
    {"cape and bag, dragon dead",
     {OBJ_CAPE, OBJ_BAG},
     ELSEWHERE,
     true,
     DRAGON_SLAYER_HERO,
     NONE,
     2},

    {"raft and bag", {OBJ_RAFT, OBJ_BAG}, ELSEWHERE, false, FERRYMAN, NONE, 3},
    {"raft and cape", {OBJ_RAFT, OBJ_CAPE}, ELSEWHERE, false, FERRYMAN, NONE, 3},
    {"cape and bag", {OBJ_CAPE, OBJ_BAG}, ELSEWHERE, false, MAGICIAN, NONE, 2},
    {"bag only", {OBJ_BAG}, ELSEWHERE, false, PETTY_THIEF, NONE, 2},
    {"nothing, dragon alive", {}, ELSEWHERE, false, COWARDS_EXILE, NONE, 3},
};

// Every object starts elsewhere. The second half then goes to halfB, a negative halfB also makes
// the glue GONE, and the carried objects are placed last so they override both. For example, "both
// halves unrepaired" lists OBJ_SCEPTER_B as carried and gives halfB as CARRIED, which agree.
ObjectLocations locationsFor(const Homecoming& c) {
  ObjectLocations locations;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) locations[id] = ELSEWHERE;
  locations[OBJ_SCEPTER_B] = c.halfB;
  if (c.halfB < 0) locations[OBJ_GLUE] = GONE;  // a repair uses up the glue
  for (const ObjectId id : c.carried) locations[id] = CARRIED;
  return locations;
}

// The opening lines, then the lines of the chosen variant, each ending in LF, then one more LF for
// the closing empty line. A NONE variant adds no variant lines.
std::string expectedScreen(const Homecoming& c) {
  const EndingText& text = endingText(c.ending);
  std::string screen;
  const auto add = [&screen](std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) screen += std::string(line) + "\n";
  };
  add(text.opening);
  if (c.variant == IF_TRUE) add(text.ifTrue);
  if (c.variant == IF_FALSE) add(text.ifFalse);
  return screen + "\n";
}

TEST(ShowHomecomingEnding, ChoosesTheFirstMatchingEndingWithItsVariant) {
  for (const Homecoming& c : CASES) {
    SCOPED_TRACE(c.what);
    ScriptedConsole console;
    const Ending shown =
        showHomecomingEnding(console, locationsFor(c), DragonKilled{c.dragonKilled});

    EXPECT_EQ(console.screen(), expectedScreen(c)) << "expected " << endingText(c.ending).name;
    EXPECT_EQ(endingText(shown).name, endingText(c.ending).name) << "the ending it reports";
    const std::vector<std::string> lines = splitLines(console.screen());
    // The test expects the split screen to hold lineCount lines plus the closing empty one.
    ASSERT_EQ(lines.size(), c.lineCount + 1);
    EXPECT_EQ(lines.back(), "");  // one empty line closes every ending
    for (std::size_t i = 0; i < c.lineCount; ++i) {
      SCOPED_TRACE(lines[i]);
      EXPECT_FALSE(lines[i].empty());
      // Every printed line is non-empty and at most 63 wide as columns() measures it.
      EXPECT_LE(columns(lines[i]), 63u);
    }
  }
}

TEST(ShowHomecomingEnding, EveryEndingAndEveryVariantIsReached) {
  std::set<std::pair<Ending, Variant>> seen;
  for (const Homecoming& c : CASES) seen.insert({c.ending, c.variant});
  // The cast assumes that the endings are numbered 0 to ENDING_COUNT - 1.
  for (int i = 0; i < ENDING_COUNT; ++i) {
    const auto ending = static_cast<Ending>(i);
    const EndingText& text = endingText(ending);
    SCOPED_TRACE(text.name);
    // An ending whose variant depends on nothing must have empty variant lines and be reached with
    // NONE. Any other ending must be reached with both IF_TRUE and IF_FALSE.
    if (text.variantBy == VariantBy::NOTHING) {
      EXPECT_TRUE(seen.contains({ending, NONE}));
      EXPECT_TRUE(text.ifTrue.empty() && text.ifFalse.empty());
    } else {
      EXPECT_TRUE(seen.contains({ending, IF_TRUE}));
      EXPECT_TRUE(seen.contains({ending, IF_FALSE}));
    }
  }
}

}  // namespace
