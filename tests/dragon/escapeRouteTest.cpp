#include <gtest/gtest.h>

#include <string>

#include "dragon/escapeRoute.hpp"
#include "support/testSupport.hpp"

namespace {

constexpr char ROOM_3_EXITS[] = "You may go: north south west \n\n";
constexpr char QUESTION[] = "Which way do you want to go? ";

TEST(ChooseEscapeDirection, ShowsTheWaysOutAndTakesTheFirstLetter) {
  const struct {
    const char* typed;
    char letter;
  } CASES[] = {
      {"N", 'N'},
      {"west", 'W'},        // lower case, and the rest of the line is dropped
      {"south home", 'S'},  // the way to the start room is open to the player
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole console({c.typed});
    EXPECT_EQ(chooseEscapeDirection(console, makeState().exits, 3), c.letter);
    EXPECT_EQ(console.screen(), std::string(ROOM_3_EXITS) + QUESTION + c.typed + "\n");
  }
}

// Each refusal shows the ways out again before the next question.
TEST(ChooseEscapeDirection, RefusesNonDirectionsAndWallsUntilAnExitIsNamed) {
  const struct {
    const char* typed;
    const char* complaint;
  } CASES[] = {
      {"", "Enter a letter indicating a direction please!"},
      {"7", "Enter a letter indicating a direction please!"},
      {" n", "Enter a letter indicating a direction please!"},  // only the first character
      {"attack", "Enter a letter indicating a direction please!"},
      {"up", "You can't go that way!  Try again."},
      {"E", "You can't go that way!  Try again."},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole console({c.typed, "w"});
    EXPECT_EQ(chooseEscapeDirection(console, makeState().exits, 3), 'W');
    EXPECT_EQ(console.screen(), std::string(ROOM_3_EXITS) + QUESTION + c.typed + "\n<BELL>" +
                                    c.complaint + "\n" + ROOM_3_EXITS + QUESTION + "w\n");
  }
}

// Whether the player gets across is the move's business, not the question's.
TEST(ChooseEscapeDirection, AcceptsALakeCrossingWithoutTheRaft) {
  GameState s = makeState();
  ASSERT_NE(s.objectLocation[OBJ_RAFT], CARRIED);
  ScriptedConsole console({"e"});
  EXPECT_EQ(chooseEscapeDirection(console, s.exits, 14), 'E');
  EXPECT_EQ(console.screen(), std::string("You may go: north east west \n\n") + QUESTION + "e\n");
}

}  // namespace
