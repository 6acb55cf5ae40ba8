#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/deathCause.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "support/transcript.hpp"

namespace {

// Writes down each ending and death the game reports, with the screen as it
// stood at the report, so that a report can be held to what was shown.
class ReportLog final : public GameObserver {
 public:
  explicit ReportLog(const ScriptedConsole& console) : console_(console) {}
  void afterStep(const GameState& /*state*/) override {}
  void endingShown(Ending ending) override { add(std::string(endingText(ending).name)); }
  void playerDied(DeathCause cause) override { add("died: " + std::string(deathCauseName(cause))); }

  std::vector<std::string> reports;
  std::vector<std::string> screens;

 private:
  void add(const std::string& report) {
    reports.push_back(report);
    screens.push_back(console_.screen());
  }
  const ScriptedConsole& console_;
};

// One whole run of a golden transcript, with its reports written down.
struct LoggedRun {
  explicit LoggedRun(const std::string& name)
      : transcript(readTranscript(name)), console(transcript.typedLines), log(console) {
    playTranscript(transcript, console, &log);
  }
  Transcript transcript;
  ScriptedConsole console;
  ReportLog log;
};

TEST(GameReports, NameEachEndingAndDeathOnceAfterItsTextIsShown) {
  // The tombstone's last row and the empty line under it.
  const std::string STONE_FOOT = "\u2588\u2588\u2588\n\n";
  const struct {
    const char* transcript;
    std::vector<std::string> reports;
    std::vector<std::string> screenEnds;  // what the screen ends with at each report
  } CASES[] = {
      {"berserk", {"died: Buried by the raging dragon"}, {STONE_FOOT}},
      {"glueFight",
       {"died: Sunk in the lava with the dragon"},
       {"No one is left in the land to have a funeral for you.\n"}},
      {"storyDeathAndHomecoming",
       {"died: Burned up on the sands", "Coward's exile"},
       {STONE_FOOT, "last you starve.\n\n"}},
      {"killTheDragonAndComeHome", {"Soldier"}, {"you rise to the rank of general.\n\n"}},
      {"quitAtOnce", {}, {}},  // a quitter has neither
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.transcript);
    const LoggedRun run(c.transcript);
    EXPECT_EQ(run.log.reports, c.reports);
    ASSERT_EQ(run.log.screens.size(), c.screenEnds.size());
    for (std::size_t i = 0; i < c.screenEnds.size(); ++i) {
      const std::string& screen = run.log.screens[i];
      EXPECT_TRUE(screen.ends_with(c.screenEnds[i])) << screen.substr(screen.size() - 200);
    }
  }
}

// The page keeps each player's deaths under these names, in every version
// alike: a cause renamed here would leave the deaths already kept under its
// old name matching nothing.
TEST(GameReports, NameEveryDeathCauseAsThePlayersRecordsKeepIt) {
  const struct {
    DeathCause cause;
    std::string_view name;
  } CASES[] = {
      {DeathCause::NONE, ""},
      {DeathCause::DROWNED, "Drowned in the lake"},
      {DeathCause::BLACK_HOLE, "Crushed in the black hole"},
      {DeathCause::BURNING_SANDS, "Burned up on the sands"},
      {DeathCause::GLUED_DOWN, "Glued to the ground"},
      {DeathCause::ROASTED, "Roasted by the dragon"},
      {DeathCause::SQUEEZED, "Squeezed by the dragon"},
      {DeathCause::CLUBBED, "Clubbed by the dragon"},
      {DeathCause::BURIED, "Buried by the raging dragon"},
      {DeathCause::SUNK_WITH_LAND, "Sunk in the lava with the dragon"},
  };
  for (const auto& c : CASES) {
    EXPECT_EQ(deathCauseName(c.cause), c.name) << static_cast<int>(c.cause);
  }
}

}  // namespace
