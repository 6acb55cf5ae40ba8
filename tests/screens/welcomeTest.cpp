#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/version.hpp"
#include "screens/welcome.hpp"
#include "support/testSupport.hpp"

namespace {

constexpr std::string_view CLEAR = "<CLEAR>";
constexpr std::string_view QUESTION = "Would you like to know the background of this game? ";
constexpr std::string_view BEGIN_QUEST = "Press <RETURN> to begin your quest.";

// The screen cut at every clear: what stood on the screen before each one.
std::vector<std::string> screensBetweenClears(std::string_view screen) {
  std::vector<std::string> pieces;
  for (;;) {
    const auto at = screen.find(CLEAR);
    pieces.emplace_back(screen.substr(0, at));
    if (at == std::string_view::npos) break;
    screen.remove_prefix(at + CLEAR.size());
  }
  return pieces;
}

TEST(ShowWelcome, OnlyAFirstCharacterOfYOrLowerYShowsTheStory) {
  const struct {
    const char* typed;
    bool story;
  } CASES[] = {
      {"y", true},      {"yes", true},  // the rest of the line is dropped
      {"Y", true},      {"Yikes", true}, {"n", false},
      {"N", false},     {"", false},  // an empty line is no, and is not refused
      {" y", false},                  // the first character is the space
      {"maybe", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole console({c.typed, "typed at the prompt to begin"});
    showWelcome(console);

    const std::vector<std::string> pieces = screensBetweenClears(console.screen());
    // A clear first, one after the answer, and one to leave an empty screen.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], "");
    EXPECT_TRUE(pieces[1].ends_with(std::string(QUESTION) + c.typed + "\n"));
    EXPECT_EQ(pieces[3], "");
    EXPECT_EQ(pieces[2].empty(), !c.story);
    // The wait for Enter reads its line only after the story.
    EXPECT_EQ(console.linesRead(), c.story ? 2u : 1u);
  }
}

TEST(ShowWelcome, OpensWithTheTitleTheNoticeAndTheQuestion) {
  ScriptedConsole console({"n"});
  showWelcome(console);
  const std::vector<std::string> lines = splitLines(screensBetweenClears(console.screen())[1]);

  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "Welcome to GRIMDELVE version " + std::string(VERSION_NUMBER));
  // The notice: one line, an empty line and a paragraph of twelve.
  EXPECT_TRUE(lines[1].starts_with("GRIMDELVE version " + std::string(VERSION_NUMBER)));
  EXPECT_NE(lines[1].find(COPYRIGHT), std::string::npos);
  EXPECT_LE(columns(lines[1]), 65u);  // as wide as any other line of ours, no wider
  EXPECT_EQ(lines[2], "");
  for (std::size_t i = 3; i < 15; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LE(columns(lines[i]), 65u);
  }
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], std::string(QUESTION) + "n");
}

TEST(ShowWelcome, TellsTheStoryOnAFreshScreenAndIgnoresWhatIsTypedBeforeEnter) {
  ScriptedConsole console({"y", "let me in"});
  showWelcome(console);
  const std::vector<std::string> lines = splitLines(screensBetweenClears(console.screen())[2]);

  ASSERT_EQ(lines.size(), 21u);
  for (std::size_t i = 0; i < 19; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LE(columns(lines[i]), 63u);
  }
  EXPECT_EQ(lines[19], "");
  // No line end after the prompt: what is typed is echoed right after it.
  EXPECT_EQ(lines[20], std::string(BEGIN_QUEST) + "let me in");
  EXPECT_EQ(console.linesLeft(), 0u);
}

}  // namespace
