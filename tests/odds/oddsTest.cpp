/*
 * Measures the game's random rules by running dragonAssault, showOrbVision and dragonWander many
 * times with fixed-seed MersenneRandom generators. Each trial is reduced to a label (by how much
 * the anger rose, by text on the screen, or by the room reached) and counted in a map.
 * expectShares then compares each count's share with the rule's probability.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "actions/look.hpp"
#include "console/random.hpp"
#include "dragon/dragonAssault.hpp"
#include "dragon/dragonWander.hpp"
#include "scripted/scriptedConsole.hpp"
#include "support/testSupport.hpp"

// The random rules measured over many draws of the game's own generator with
// fixed seeds, so the figures repeat run after run. With SAMPLES draws a
// share p has a standard error of at most 0.0035; a tolerance of 0.02 is
// more than five of those, so only a wrong rule fails.
namespace {

constexpr int SAMPLES = 20000;
constexpr double TOLERANCE = 0.02;

using Shares = std::map<std::string, double>;

// total counts every outcome, unexpected ones too, so a stray outcome lowers the other shares. An
// expected outcome that never happened counts as 0. For example, counts {a: 3, b: 1} give a a
// share of 0.75.
void expectShares(const std::map<std::string, int>& counts, const Shares& expected) {
  int total = 0;
  for (const auto& [what, count] : counts) total += count;
  for (const auto& [what, share] : expected) {
    const auto found = counts.find(what);
    const double seen = found == counts.end() ? 0.0 : static_cast<double>(found->second) / total;
    EXPECT_NEAR(seen, share, TOLERANCE) << what;
  }
  for (const auto& [what, count] : counts) {
    EXPECT_TRUE(expected.count(what)) << "an outcome that should never happen: " << what;
  }
}

// What one assault did, told by how much it raised the anger: each outcome
// of each attack adds its own amount.
std::string assaultOutcome(int anger, bool cape) {
  // Static, so one generator, seeded once, keeps drawing across every call in both assault tests
  // instead of repeating its first draws. Each call's draws thus depend on the calls made before
  // it.
  static MersenneRandom random(2026);
  GameState s = makeState();
  // Shield, armor and helmet are carried, and the player must survive every assault.
  for (const ObjectId gear : {OBJ_SHIELD, OBJ_ARMOR, OBJ_HELMET}) s.objectLocation[gear] = CARRIED;
  if (cape) s.objectLocation[OBJ_CAPE] = CARRIED;
  s.dragonAnger = static_cast<std::int16_t>(anger);
  ScriptedConsole console;
  dragonAssault(console, random, s.objectLocation, s.dragonAnger, s.playerDead);
  EXPECT_FALSE(s.playerDead);
  // The rise in anger names the outcome. A rise of 6 is shared by fire on the shield and a missed
  // club, and the screen's "spits fire" tells them apart. Any other rise gets its own label, which
  // expectShares reports as never expected.
  switch (s.dragonAnger - anger) {
    case 3:
      return "fire missed";
    case 6:
      return console.screen().find("spits fire") != std::string::npos ? "fire shield"
                                                                      : "club missed";
    case 1:
      return "squeeze missed";
    case 5:
      return "squeeze armor";
    case 13:
      return "club helmet";
    default:
      return "anger + " + std::to_string(s.dragonAnger - anger);
  }
}

TEST(Odds, TheDragonsAttacksFollowItsTwoMixes) {
  std::map<std::string, int> angry;
  std::map<std::string, int> furious;
  for (int i = 0; i < SAMPLES; ++i) {
    // Anger 50 and 200 select the two mixes, for example 0.4 fire at 50 against 0.25 at 200.
    ++angry[assaultOutcome(50, false)];
    ++furious[assaultOutcome(200, false)];
  }
  expectShares(angry, {{"fire shield", 0.4}, {"squeeze armor", 0.3}, {"club helmet", 0.3}});
  expectShares(furious, {{"fire shield", 0.25}, {"squeeze armor", 0.15}, {"club helmet", 0.6}});
}

TEST(Odds, TheCapeMakesEachAttackMissAsOftenAsItsBoundSays) {
  std::map<std::string, int> outcomes;
  for (int i = 0; i < SAMPLES; ++i) ++outcomes[assaultOutcome(50, true)];
  // fire 0.4 of the time, missed 3 times in 4; squeeze 0.3, missed 9 in 10;
  // club 0.3, missed 6 in 10.
  expectShares(outcomes, {{"fire missed", 0.4 * 0.75},
                          {"fire shield", 0.4 * 0.25},
                          {"squeeze missed", 0.3 * 0.9},
                          {"squeeze armor", 0.3 * 0.1},
                          {"club missed", 0.3 * 0.6},
                          {"club helmet", 0.3 * 0.4}});
}

// Screen texts are tested in this order and the first match wins, so "scepter" is chosen before
// "dragon" if both appear.
std::string visionShown(const GameState& s, Random& random) {
  ScriptedConsole console;
  showOrbVision(console, random, s.objectNames, s.objectLocation, s.playerRoom, s.dragonRoom,
                s.dragonKilled, s.exits);
  const std::string& screen = console.screen();
  if (screen.find("Scepter of War causing") != std::string::npos) return "scepter";
  if (screen.find("You see the dragon here.") != std::string::npos) return "dragon";
  if (screen.find("You will find the ") != std::string::npos) return "object";
  if (screen.find("You will find yourself here") != std::string::npos) return "exit";
  return "nothing";
}

TEST(Odds, TheOrbShowsEachVisionAsOftenAsItsCaseSays) {
  const struct {
    bool dragonKilled;
    bool objectsElsewhere;
    Shares shares;
  } CASES[] = {
      {true, false, {{"exit", 1.0}}},
      {true, true, {{"exit", 0.3}, {"object", 0.7}}},
      {false, false, {{"scepter", 0.1}, {"dragon", 0.75}, {"exit", 0.15}}},
      {false, true, {{"scepter", 0.1}, {"object", 0.15}, {"dragon", 0.6}, {"exit", 0.15}}},
  };
  // One generator runs through all four cases in order.
  MersenneRandom random(7);
  for (const auto& c : CASES) {
    SCOPED_TRACE(testing::Message()
                 << "dead " << c.dragonKilled << " elsewhere " << c.objectsElsewhere);
    GameState s = makeState();
    // All objects are carried or all lie in room 4, so an "object" vision can appear only in the
    // cases where they lie elsewhere. Each case's shares sum to 1, for example 0.1 + 0.15 + 0.6 +
    // 0.15.
    s.playerRoom = 3;
    s.dragonKilled = c.dragonKilled;
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      s.objectLocation[id] = c.objectsElsewhere ? 4 : CARRIED;
    }
    std::map<std::string, int> shown;
    for (int i = 0; i < SAMPLES; ++i) ++shown[visionShown(s, random)];
    expectShares(shown, c.shares);
  }
}

TEST(Odds, TheDragonPicksEveryCandidateAlike) {
  // From the maze: itself, 47, 46, itself, 13, 4 and itself again.
  const GameState s = makeState();
  MersenneRandom random(45);
  std::map<std::string, int> went;
  for (int i = 0; i < SAMPLES; ++i) {
    // Each trial starts again from room 45 with anger 0, so only the draw varies. Room 45 is three
    // of the seven candidates, hence 3/7.
    RoomId dragonRoom = 45;
    std::int16_t anger = 0;
    ScriptedConsole console;
    dragonWander(console, random, s.exits, s.objectLocation, 2, dragonRoom, anger);
    ++went[std::to_string(dragonRoom)];
  }
  expectShares(
      went, {{"45", 3.0 / 7}, {"47", 1.0 / 7}, {"46", 1.0 / 7}, {"13", 1.0 / 7}, {"4", 1.0 / 7}});
}

}  // namespace
