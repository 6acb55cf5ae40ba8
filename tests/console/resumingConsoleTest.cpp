#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/random.hpp"
#include "console/resumingConsole.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "support/recordingConsole.hpp"
#include "support/testSupport.hpp"

namespace {

// A whole seeded run of many kinds of question: the story, a help screen
// that clears, moves, a get, a command refused with the bell, the inventory,
// a toss, a look, a quit and an answer refused, a second game that walks
// home to an ending, and the farewell.
constexpr unsigned SEED = 20240611;
const std::vector<std::string> RUN = {
    "y", "ready", "n", "h", "",  "n",     "g", "y", "w", "x", "i",
    "t", "y",     "l", "e", "q", "maybe", "y", "n", "s", "s", "n",
};

// The run as ScriptedConsole shows it, with where the screen stood at each
// read: the screen at the question that each typed line answers.
RecordingConsole playUninterrupted() {
  RecordingConsole console(RUN);
  MersenneRandom random(SEED);
  playGrimdelve(console, random);
  return console;
}

// The seeded game played on a ResumingConsole over the player's console,
// which the test then asks how the run went; saved lines given one at a
// time, as a file gives them, counting those the game asked for.
struct ResumedRun {
  ResumedRun(LineConsole& player, ResumingConsole::Recorder record,
             std::optional<std::vector<std::string>> savedLines)
      : saved(savedLines.value_or(std::vector<std::string>{})),
        console(player, std::move(record), savedLines ? replayed() : nullptr) {
    MersenneRandom random(SEED);
    playGrimdelve(console, random);
  }
  ResumingConsole::SavedLines replayed() {
    return [this]() -> std::optional<std::string_view> {
      if (taken == saved.size()) return std::nullopt;
      return saved[taken++];
    };
  }
  std::vector<std::string> saved;
  std::size_t taken = 0;
  ResumingConsole console;
};

std::string withoutBells(std::string screen) {
  for (std::size_t at; (at = screen.find("<BELL>")) != std::string::npos;) screen.erase(at, 6);
  return screen;
}

// The last rows of a screen since its last clear, as a player would see them.
std::string lastScreen(const std::string& screen) {
  std::string shown =
      screen.substr(screen.rfind("<CLEAR>") == std::string::npos ? 0 : screen.rfind("<CLEAR>") + 7);
  shown = withoutBells(shown);
  std::size_t start = shown.size();
  for (std::size_t ends = 0; start > 0; --start) {
    if (shown[start - 1] == '\n' && ++ends == SCREEN_ROWS) break;
  }
  return shown.substr(start);
}

TEST(ResumingConsole, GoesOnFromEveryQuestionWithTheScreenAsItStoodThere) {
  const RecordingConsole whole = playUninterrupted();
  ASSERT_TRUE(whole.screen().ends_with("I hope you enjoyed yourself!\n")) << whole.screen();
  ASSERT_EQ(whole.reads().size(), RUN.size()) << "every line is read, and no more";
  ASSERT_NE(whole.screen().find("<CLEAR>"), whole.screen().rfind("<CLEAR>")) << "two clears";
  ASSERT_NE(whole.screen().find("<BELL>"), std::string::npos);

  for (std::size_t saved = 0; saved < RUN.size(); ++saved) {
    SCOPED_TRACE(testing::Message() << saved << " lines saved");
    const std::size_t question = whole.reads()[saved].screenAt;
    ScriptedConsole player({RUN.begin() + static_cast<std::ptrdiff_t>(saved), RUN.end()});
    std::vector<std::string> recorded;
    const ResumedRun run(
        player, [&recorded](std::string_view typed) { recorded.emplace_back(typed); },
        std::vector<std::string>(RUN.begin(), RUN.begin() + static_cast<std::ptrdiff_t>(saved)));

    EXPECT_FALSE(run.console.replaying());
    EXPECT_EQ(player.linesLeft(), 0u);
    EXPECT_EQ(recorded, std::vector<std::string>(RUN.begin() + static_cast<std::ptrdiff_t>(saved),
                                                 RUN.end()));
    // A clear, the last rows of what stood on the screen up to the question,
    // and then the rest of the run as it went on without a break.
    const std::string shown = lastScreen(whole.screen().substr(0, question));
    EXPECT_LE(splitLines(shown).size(), SCREEN_ROWS);
    EXPECT_EQ(player.screen(), "<CLEAR>" + shown + whole.screen().substr(question));
  }
}

TEST(ResumingConsole, ANewRunGoesStraightToThePlayerAndRecordsEveryLine) {
  const RecordingConsole whole = playUninterrupted();
  ScriptedConsole player(RUN);
  std::vector<std::string> recorded;
  const ResumedRun run(
      player, [&recorded](std::string_view typed) { recorded.emplace_back(typed); }, std::nullopt);
  EXPECT_EQ(player.screen(), whole.screen());
  EXPECT_EQ(recorded, RUN);
  EXPECT_FALSE(run.console.replaying());
}

// What a saved run says of itself once the game is over: ended on its last
// line, or ended with lines left that no replay reaches. The player's
// console is never touched.
TEST(ResumingConsole, TellsARunThatEndsWithinItsSavedLines) {
  const struct {
    const char* what;
    std::vector<std::string> saved;
    std::size_t left;
  } CASES[] = {
      {"ended on the last line", {"n", "q", "n"}, 0},
      {"lines after the farewell", {"n", "q", "n", "w", "e"}, 2},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    ScriptedConsole player({"never read"});
    bool recorded = false;
    const ResumedRun run(
        player, [&recorded](std::string_view) { recorded = true; }, c.saved);
    EXPECT_TRUE(run.console.replaying());
    EXPECT_EQ(run.saved.size() - run.taken, c.left);
    EXPECT_EQ(player.screen(), "");
    EXPECT_FALSE(recorded);
  }
}

// The replayed screen shows a typed control character as the terminal
// echoes it, so that nothing from the file moves the cursor or rings; a tab
// as the tab it was.
TEST(ResumingConsole, ShowsControlCharactersOfTypedLinesAsTheTerminalEchoesThem) {
  ScriptedConsole player({"q", "n"});
  const ResumedRun run(
      player, [](std::string_view) {},
      std::vector<std::string>{"n", std::string("\tn\x7F\r\a\0x", 7)});
  EXPECT_NE(player.screen().find("What do you want to do? \tn^?^M^G^@x\n"), std::string::npos)
      << player.screen();
}

// A line that cannot be kept is never answered: the game stops at it.
TEST(ResumingConsole, NeverAnswersALineTheRecorderCouldNotKeep) {
  struct Lost {};
  ScriptedConsole player({"n", "i", "q", "n"});
  int kept = 0;
  const auto keepOneOnly = [&kept](std::string_view) {
    if (kept == 1) throw Lost{};
    ++kept;
  };
  EXPECT_THROW(ResumedRun(player, keepOneOnly, std::nullopt), Lost);
  EXPECT_TRUE(player.screen().ends_with("What do you want to do? i\n")) << player.screen();
}

}  // namespace
