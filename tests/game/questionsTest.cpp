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
#include "support/recordingConsole.hpp"
#include "support/testSupport.hpp"
#include "support/transcript.hpp"

namespace {

using enum QuestionKind;

// Each question of the game by the start of its text, and what it takes.
constexpr struct {
  std::string_view start;
  QuestionKind kind;
} QUESTION_TEXTS[] = {
    {"What do you want to do? ", COMMAND},
    {"Would you like to know the background of this game? ", FREE_LINE},
    {"Press <RETURN> to begin your quest.", CONTINUE},
    {"Press <RETURN> to continue.", CONTINUE},
    {"Do you want to (A)ttack, (R)un, or (I)gnore the dragon? ", DRAGON},
    {"Which way do you want to go? ", RUN_WAY},
    {"Enter the number of the weapon you want to use: ", WEAPON},
    {"Do you want to get the ", YES_NO},
    {"Do you want to get rid of the ", YES_NO},
    {"Will you get rid of the ", YES_NO},
    {"Would you like to be revived? ", YES_NO},
    {"Do want to attempt the difficult task again, Quitter? ", YES_NO},
    {"Would you like to play again? ", YES_NO},
};

constexpr std::string_view WAYS_LINE = "You may go: ";
constexpr std::string_view WORDS_OF_WAYS[] = {"up", "down", "north", "south", "east", "west"};
constexpr std::string_view MENU_HEADER = "You may attack the dragon with one of the following:\n";
constexpr std::string_view OPTION_SEPARATOR = "...";

// The ways that the last "You may go:" line before `at` names.
WaySet waysOnScreen(const std::string& screen, std::size_t at) {
  const std::size_t start = screen.rfind(WAYS_LINE, at);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no \"You may go:\" line before the question";
    return 0;
  }
  const std::size_t end = screen.find('\n', start);
  const std::string words = screen.substr(start + WAYS_LINE.size(), end - start - WAYS_LINE.size());
  WaySet ways = 0;
  std::size_t from = 0;
  for (std::size_t blank; (blank = words.find(' ', from)) != std::string::npos; from = blank + 1) {
    const std::string_view word = std::string_view(words).substr(from, blank - from);
    bool known = false;
    for (std::size_t d = 0; d < std::size(WORDS_OF_WAYS); ++d) {
      if (word == WORDS_OF_WAYS[d]) {
        ways |= static_cast<WaySet>(1u << d);
        known = true;
      }
    }
    EXPECT_TRUE(known) << "\"" << word << "\" in \"" << words << "\"";
  }
  return ways;
}

// The labels of the weapon menu shown last before `at`, checking that its
// numbers count up from 1.
std::vector<std::string> weaponsOnScreen(const std::string& screen, std::size_t at) {
  const std::size_t start = screen.rfind(MENU_HEADER, at);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no weapon menu before the question";
    return {};
  }
  const std::size_t menuStart = start + MENU_HEADER.size();
  std::vector<std::string> lines =
      splitLines(std::string_view(screen).substr(menuStart, at - menuStart));
  lines.pop_back();  // the question itself
  std::vector<std::string> labels;
  for (const std::string& line : lines) {
    const std::size_t separator = line.find(OPTION_SEPARATOR);
    EXPECT_EQ(line.substr(0, separator),
              std::string(3 - std::to_string(labels.size() + 1).size(), ' ') +
                  std::to_string(labels.size() + 1));
    labels.push_back(line.substr(separator + OPTION_SEPARATOR.size()));
  }
  return labels;
}

// Each read was told one question, of the kind its text asks, with the
// ways and the weapons that the screen had just shown. Adds the kinds met.
void expectQuestionsAgreeWithTheScreen(const RecordingConsole& console,
                                       std::set<QuestionKind>& kindsMet) {
  for (const std::string& fault : console.faults()) ADD_FAILURE() << fault;
  const std::string& screen = console.screen();
  for (const RecordingConsole::Read& read : console.reads()) {
    SCOPED_TRACE(read.prompt);
    const auto* text =
        std::find_if(std::begin(QUESTION_TEXTS), std::end(QUESTION_TEXTS),
                     [&](const auto& q) { return read.prompt.starts_with(q.start); });
    ASSERT_NE(text, std::end(QUESTION_TEXTS)) << "a read at no question of the game";
    EXPECT_EQ(read.question.kind, text->kind);
    kindsMet.insert(read.question.kind);

    const bool waysAsked = read.question.kind == COMMAND || read.question.kind == RUN_WAY;
    EXPECT_EQ(read.question.ways, waysAsked ? waysOnScreen(screen, read.screenAt) : 0);
    const bool weaponAsked = read.question.kind == WEAPON;
    EXPECT_EQ(read.question.weapons,
              weaponAsked ? weaponsOnScreen(screen, read.screenAt) : std::vector<std::string>{});
  }
}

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
