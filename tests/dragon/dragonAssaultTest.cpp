#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "dragon/dragonAssault.hpp"
#include "support/passages.hpp"

namespace {

constexpr char FIRE[] = "The dragon spits fire at you.";
constexpr char SQUEEZE[] = "The dragon attempts to grab you and squeeze you.";
constexpr char CLUB[] = "The dragon swings his club at your head.";

struct Outcome {
  std::vector<std::string> lines;
  std::int16_t anger;
  bool dead;
  DeathCause cause;
  std::size_t drawsLeft;
};

Outcome assault(std::int16_t anger, std::vector<double> draws,
                std::initializer_list<ObjectId> carried) {
  GameState s = makeState();
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  s.dragonAnger = anger;
  ScriptedConsole console;
  ScriptedRandom random(std::move(draws));
  dragonAssault(console, random, s.objectLocation, s.dragonAnger, s.playerDead);
  return {splitLines(console.screen()), s.dragonAnger, s.playerDead, s.playerDead.cause(),
          random.drawsLeft()};
}

// Each letter is the outcome of one draw, in the order of DRAWS, for a player
// with all three protections and no cape: F fire, S squeeze, C club, W the
// warning, B berserk. The draws sit just below and exactly on every bound.
TEST(DragonAssault, ChoosesTheAttackByAngerAndDrawStrictlyBelowEachBound) {
  const double DRAWS[] = {0.2499999, 0.25, 0.3999999, 0.4, 0.6999999, 0.7};
  const struct {
    std::int16_t anger;
    const char* outcomes;
  } CASES[] = {
      {12, "WWWWWW"},   // at the calm limit it only warns
      {13, "FFFSSC"},   // fire below 0.4, squeeze below 0.7
      {113, "FFFSSC"},  // still the first mix at the fury limit
      {114, "FSSCCC"},  // fire below 0.25, squeeze below 0.4
      {266, "FSSCCC"},  // still attacking at the berserk limit
      {267, "BBBBBB"},  // past it, nothing saves the player
  };
  for (const auto& c : CASES) {
    for (std::size_t i = 0; i < std::size(DRAWS); ++i) {
      SCOPED_TRACE(testing::Message() << "anger " << c.anger << " draw " << DRAWS[i]);
      const Outcome o = assault(c.anger, {DRAWS[i]}, {OBJ_SHIELD, OBJ_ARMOR, OBJ_HELMET});
      ASSERT_FALSE(o.lines.empty());
      switch (c.outcomes[i]) {
        case 'F':
          EXPECT_EQ(o.lines.front(), FIRE);
          EXPECT_EQ(o.anger, c.anger + 6);  // the shield
          break;
        case 'S':
          EXPECT_EQ(o.lines.front(), SQUEEZE);
          EXPECT_EQ(o.anger, c.anger + 5);  // the armor
          break;
        case 'C':
          EXPECT_EQ(o.lines.front(), CLUB);
          EXPECT_EQ(o.anger, c.anger + 13);  // the helmet
          break;
        case 'W':
          EXPECT_EQ(o.lines.size(), 5u);
          EXPECT_EQ(o.anger, c.anger + 1);
          break;
        default:  // 'B'
          EXPECT_EQ(o.lines.size(), 8u);
          EXPECT_EQ(o.anger, c.anger);
          break;
      }
      EXPECT_EQ(o.dead, c.outcomes[i] == 'B');
      // Only an attack draws, and only once without the cape.
      EXPECT_EQ(o.drawsLeft, (c.outcomes[i] == 'W' || c.outcomes[i] == 'B') ? 1u : 0u);
      expectNarrativeLines(o.lines);
    }
  }
}

// Anger 50, so a draw of 0.0 is fire, 0.5 a squeeze and 0.9 the club. A
// second draw is the cape's, taken only when the cape is carried.
TEST(DragonAssault, SavesByCapeMissFirstThenByTheOneProtectionThatFits) {
  const struct {
    const char* name;
    std::vector<double> draws;
    std::initializer_list<ObjectId> carried;
    const char* announcement;
    std::size_t passageLines;
    int added;  // -1: the player dies
  } CASES[] = {
      {"roasted", {0.0}, {OBJ_ARMOR, OBJ_HELMET}, FIRE, 1, -1},
      {"shield", {0.0}, {OBJ_SHIELD}, FIRE, 2, 6},
      {"fire missed", {0.0, 0.2500001}, {OBJ_CAPE}, FIRE, 2, 3},
      {"fire not missed at the bound", {0.0, 0.25}, {OBJ_CAPE}, FIRE, 1, -1},
      {"shield after no miss", {0.0, 0.25}, {OBJ_CAPE, OBJ_SHIELD}, FIRE, 2, 6},
      {"crushed", {0.5}, {OBJ_SHIELD, OBJ_HELMET}, SQUEEZE, 3, -1},
      {"armor", {0.5}, {OBJ_ARMOR}, SQUEEZE, 3, 5},
      {"squeeze missed", {0.5, 0.1000001}, {OBJ_CAPE}, SQUEEZE, 2, 1},
      {"squeeze not missed at the bound", {0.5, 0.1}, {OBJ_CAPE}, SQUEEZE, 3, -1},
      {"armor after no miss", {0.5, 0.1}, {OBJ_CAPE, OBJ_ARMOR}, SQUEEZE, 3, 5},
      {"clubbed", {0.9}, {OBJ_SHIELD, OBJ_ARMOR}, CLUB, 2, -1},
      {"helmet", {0.9}, {OBJ_HELMET}, CLUB, 3, 13},
      {"club missed", {0.9, 0.4000001}, {OBJ_CAPE}, CLUB, 2, 6},
      {"club not missed at the bound", {0.9, 0.4}, {OBJ_CAPE}, CLUB, 2, -1},
      {"helmet after no miss", {0.9, 0.4}, {OBJ_CAPE, OBJ_HELMET}, CLUB, 3, 13},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Outcome o = assault(50, c.draws, c.carried);
    ASSERT_EQ(o.lines.size(), 1 + c.passageLines);
    EXPECT_EQ(o.lines.front(), c.announcement);
    EXPECT_EQ(o.dead, c.added < 0);
    if (c.added < 0) {
      const DeathCause cause = c.announcement == FIRE      ? DeathCause::ROASTED
                               : c.announcement == SQUEEZE ? DeathCause::SQUEEZED
                                                           : DeathCause::CLUBBED;
      EXPECT_EQ(o.cause, cause);
    }
    EXPECT_EQ(o.anger, 50 + (c.added < 0 ? 0 : c.added));
    EXPECT_EQ(o.drawsLeft, 0u);
    expectNarrativeLines(o.lines);
  }
  EXPECT_EQ(assault(50, {0.0}, {}).lines.back(), "You have just been roasted to death.");
}

TEST(DragonAssault, WarnsWithoutDrawingAndTheUnseenWarningAddsMore) {
  const Outcome plain = assault(0, {0.0}, {});
  EXPECT_EQ(plain.lines.size(), 5u);
  EXPECT_EQ(plain.anger, 1);
  EXPECT_EQ(plain.drawsLeft, 1u);
  expectNarrativeLines(plain.lines);

  const Outcome unseen = assault(12, {0.0}, {OBJ_CAPE});
  ASSERT_EQ(unseen.lines.size(), 8u);
  EXPECT_EQ(std::vector(unseen.lines.begin(), unseen.lines.begin() + 5), plain.lines);
  EXPECT_EQ(unseen.anger, 14);
  EXPECT_FALSE(unseen.dead);
  EXPECT_EQ(unseen.drawsLeft, 1u);
  expectNarrativeLines(unseen.lines);
}

TEST(DragonAssault, GoesBerserkWhateverIsCarried) {
  for (const std::int16_t anger : {std::int16_t{267}, std::int16_t{32767}}) {
    SCOPED_TRACE(anger);
    const Outcome o =
        assault(anger, {0.99, 0.99}, {OBJ_CAPE, OBJ_SHIELD, OBJ_ARMOR, OBJ_HELMET, OBJ_SHOES});
    EXPECT_EQ(o.lines.size(), 8u);
    EXPECT_EQ(o.cause, DeathCause::BURIED);
    EXPECT_EQ(o.anger, anger);
    EXPECT_EQ(o.drawsLeft, 2u);
    expectNarrativeLines(o.lines);
  }
}

}  // namespace
