/*
 * Checks a recorded run against its own screen. Each read's prompt is matched by its opening text
 * to a question kind, and the Question the game told the console must agree with that kind. It
 * must also agree with the ways named by the last "You may go:" line and with the weapon menu
 * shown before the read. Both screen parsers search backwards from the screen's length at the
 * read, so only what was printed before that question counts. Failures go to GoogleTest and are
 * not returned, while the caller's kindsMet set grows across calls.
 */
#include "support/questionsOnScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/testSupport.hpp"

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
  // rfind from `at` takes the latest ways line printed before this read, not an older one from a
  // room left earlier.
  const std::size_t start = screen.rfind(WAYS_LINE, at);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no \"You may go:\" line before the question";
    return 0;
  }
  const std::size_t end = screen.find('\n', start);
  const std::string words = screen.substr(start + WAYS_LINE.size(), end - start - WAYS_LINE.size());
  WaySet ways = 0;
  std::size_t from = 0;
  // Only words followed by a blank are taken, so this relies on the line ending each way with a
  // space: "north east " yields north, then east.
  for (std::size_t blank; (blank = words.find(' ', from)) != std::string::npos; from = blank + 1) {
    const std::string_view word = std::string_view(words).substr(from, blank - from);
    bool known = false;
    for (std::size_t d = 0; d < std::size(WORDS_OF_WAYS); ++d) {
      if (word == WORDS_OF_WAYS[d]) {
        // Bit d stands for WORDS_OF_WAYS[d], so "north east " gives 1<<2 | 1<<4 = 20.
        ways |= static_cast<WaySet>(1u << d);
        known = true;
      }
    }
    // An unknown word fails the test, but the ways read so far are still returned.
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
  // The screen up to `at` ends with the question's own text, which has no line end, so the last
  // split line is the prompt and not a menu entry.
  lines.pop_back();  // the question itself
  std::vector<std::string> labels;
  for (const std::string& line : lines) {
    const std::size_t separator = line.find(OPTION_SEPARATOR);
    // Numbers are right-aligned in three columns: entry 1 reads "  1..." and entry 10 reads "
    // 10...", and the text after the separator becomes the label.
    EXPECT_EQ(line.substr(0, separator),
              std::string(3 - std::to_string(labels.size() + 1).size(), ' ') +
                  std::to_string(labels.size() + 1));
    labels.push_back(line.substr(separator + OPTION_SEPARATOR.size()));
  }
  return labels;
}

}  // namespace

void expectQuestionsAgreeWithTheScreen(const RecordingConsole& console,
                                       std::set<QuestionKind>& kindsMet) {
  for (const std::string& fault : console.faults()) ADD_FAILURE() << fault;
  const std::string& screen = console.screen();
  for (const RecordingConsole::Read& read : console.reads()) {
    SCOPED_TRACE(read.prompt);
    // The first entry whose start begins the prompt wins; the prompt already has any clear before
    // it cut away.
    const auto* text =
        std::find_if(std::begin(QUESTION_TEXTS), std::end(QUESTION_TEXTS),
                     [&](const auto& q) { return read.prompt.starts_with(q.start); });
    ASSERT_NE(text, std::end(QUESTION_TEXTS)) << "a read at no question of the game";
    EXPECT_EQ(read.question.kind, text->kind);
    kindsMet.insert(read.question.kind);

    const bool waysAsked = read.question.kind == COMMAND || read.question.kind == RUN_WAY;
    // Questions of other kinds must carry no ways and no weapons at all.
    EXPECT_EQ(read.question.ways, waysAsked ? waysOnScreen(screen, read.screenAt) : 0);
    const bool weaponAsked = read.question.kind == WEAPON;
    EXPECT_EQ(read.question.weapons,
              weaponAsked ? weaponsOnScreen(screen, read.screenAt) : std::vector<std::string>{});
  }
}

void PrintTo(QuestionKind kind, std::ostream* out) {
  // Indexed by the enum's underlying value, so this order must follow QuestionKind's declaration.
  constexpr const char* NAMES[] = {"COMMAND", "YES_NO",   "DRAGON",   "RUN_WAY",
                                   "WEAPON",  "CONTINUE", "FREE_LINE"};
  *out << NAMES[static_cast<int>(kind)];
}
