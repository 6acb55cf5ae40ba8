// Every read of the game is told what it accepts, and what it is told agrees
// with what the screen has just shown the player: the ways of the room's
// "You may go:" line, the weapon menu's labels.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.hpp"
#include "game/gameState.hpp"
#include "game/mainLoop.hpp"
#include "support/questionsOnScreen.hpp"
#include "support/recordingConsole.hpp"
#include "support/testSupport.hpp"
#include "support/transcript.hpp"

namespace {

using enum QuestionKind;

TEST(Questions, EveryReadOfEveryGoldenGameIsToldWhatTheScreenAsks) {
  std::set<QuestionKind> kindsMet;
  for (const std::string& name : transcriptNames()) {
    SCOPED_TRACE(name);
    const Transcript transcript = readTranscript(name);
    RecordingConsole console(transcript.typedLines);
    playTranscript(transcript, console);
    // The console is told, and the screen is the same.
    EXPECT_EQ(console.screen(), playTranscript(transcript));
    EXPECT_EQ(console.reads().size(), transcript.typedLines.size());
    expectQuestionsAgreeWithTheScreen(console, kindsMet);
  }
  EXPECT_EQ(kindsMet,
            (std::set<QuestionKind>{COMMAND, YES_NO, DRAGON, RUN_WAY, WEAPON, CONTINUE, FREE_LINE}))
      << "the golden games no longer ask every kind of question";
}

TEST(Questions, TheHelpAndTheStoryAskToContinueAndTheCommandNamesTheRoomsWays) {
  // The start room's ways are north and south, and help shows none again.
  constexpr WaySet NORTH_AND_SOUTH = 1u << 2 | 1u << 3;
  RecordingConsole console({"y", "", "h", "whatever", "q", "n"});
  MersenneRandom random(7);
  playGrimdelve(console, random);
  std::vector<Question> told;
  for (const RecordingConsole::Read& read : console.reads()) told.push_back(read.question);
  EXPECT_EQ(told, (std::vector<Question>{
                      {FREE_LINE},
                      {CONTINUE},
                      {COMMAND, NORTH_AND_SOUTH},
                      {CONTINUE},
                      {COMMAND, NORTH_AND_SOUTH},
                      {YES_NO},
                  }));
  EXPECT_TRUE(console.faults().empty());
}

}  // namespace
