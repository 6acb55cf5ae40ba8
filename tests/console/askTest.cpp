/*
 * Checks askYesNo, which prints the question, echoes the typed line and decides by its first
 * character alone, y or n in either case. Any other line gets the complaint, with the bell on the
 * side the Complaint names, and the question is asked again until an answer is accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/ask.hpp"
#include "support/testSupport.hpp"

namespace {

// The same text with the bell on opposite sides, so only the bell's place can tell the two screens
// apart.
constexpr Complaint BELL_AFTER = {"Say it!", BellPlace::AFTER_TEXT};
constexpr Complaint BELL_BEFORE = {"Say it!", BellPlace::BEFORE_TEXT};

TEST(AskYesNo, CountsOnlyTheFirstLetterOfTheAnswer) {
  const struct {
    const char* typed;
    bool yes;
  } CASES[] = {
      {"y", true},  {"Y", true},  {"yes", true}, {"yup", true},   {"Yikes, no", true},
      {"n", false}, {"N", false}, {"no", false}, {"nope", false}, {"Nah, yes", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole console({c.typed});
    EXPECT_EQ(askYesNo(console, "Well? ", BELL_AFTER), c.yes);
    EXPECT_EQ(console.screen(), std::string("Well? ") + c.typed + "\n");
  }
}

TEST(AskYesNo, ComplainsAndAsksAgainUntilYesOrNo) {
  // Each refused line is echoed, then the complaint, then the question anew.
  const char* const REFUSED[] = {"", " y", "x", "1", "?", "\t"};
  // A leading blank in " y" is refused too, so no blanks are skipped before the letter.
  for (const char* typed : REFUSED) {
    SCOPED_TRACE(testing::Message() << '"' << typed << '"');
    // Each refused line is typed twice, to show the refusal repeats more than once before the "n".
    ScriptedConsole console({typed, typed, "n"});
    EXPECT_FALSE(askYesNo(console, "Well? ", BELL_AFTER));
    const std::string refusal = std::string("Well? ") + typed + "\nSay it!<BELL>\n";
    EXPECT_EQ(console.screen(), refusal + refusal + "Well? n\n");
  }
}

TEST(AskYesNo, SoundsTheBellWhereTheComplaintSays) {
  ScriptedConsole after({"maybe", "y"});
  EXPECT_TRUE(askYesNo(after, "Well? ", BELL_AFTER));
  EXPECT_EQ(after.screen(), "Well? maybe\nSay it!<BELL>\nWell? y\n");

  ScriptedConsole before({"maybe", "y"});
  EXPECT_TRUE(askYesNo(before, "Well? ", BELL_BEFORE));
  EXPECT_EQ(before.screen(), "Well? maybe\n<BELL>Say it!\nWell? y\n");
}

}  // namespace
