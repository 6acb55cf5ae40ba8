#include <gtest/gtest.h>

#include "game/commands.hpp"
#include "game/gameState.hpp"
#include "game/readCommand.hpp"
#include "scripted/scriptedConsole.hpp"

namespace {

// The ways a room shows only tell the console: a direction without a way is
// still a command.
constexpr WaySet ONLY_NORTH = 1u << 2;

TEST(ReadCommand, NamesEveryCommandBack) {
  const struct {
    const char* typed;
    char letter;
    const char* name;
  } CASES[] = {
      {"u", 'U', "GO UP"},
      {"D", 'D', "GO DOWN"},
      {"north", 'N', "GO NORTH"},  // the rest of the line is dropped
      {"s", 'S', "GO SOUTH"},
      {"e", 'E', "GO EAST"},
      {"w", 'W', "GO WEST"},
      {"i", 'I', "TAKE INVENTORY"},
      {"go", 'G', "GET OBJECT"},  // so "go" means GET
      {"t", 'T', "TOSS OBJECT"},
      {"r", 'R', "REPAIR OBJECT"},
      {"l", 'L', "LOOK"},
      {"q", 'Q', "QUIT"},
      {"H", 'H', "HELP ME!"},
      {"x\x1b"
       "n",
       'N', "GO NORTH"},  // Esc cleared the x typed before it
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole console({c.typed});
    char letter = 0;
    readCommand(console, ONLY_NORTH, letter);
    EXPECT_EQ(letter, c.letter);
    EXPECT_EQ(console.screen(),
              std::string("What do you want to do? ") + c.typed + "\n" + c.name + "\n");
  }
}

TEST(ReadCommand, RefusesEverythingElseWithTheBellAndAsksAgain) {
  const char* REFUSED[] = {
      "",  " n", "1", "a", "b", "c", "f",  "j",  "k",        "m",    "o",
      "p", "v",  "x", "y", "z", "?", "\t", "\r", "\xc3\xa9", "n\x1b"};  // an Esc at the end leaves
                                                                        // an empty line
  for (const char* typed : REFUSED) {
    SCOPED_TRACE(typed);
    ScriptedConsole console({typed, "i"});
    char letter = 0;
    readCommand(console, ONLY_NORTH, letter);
    EXPECT_EQ(letter, 'I');
    EXPECT_EQ(console.screen(), std::string("What do you want to do? ") + typed +
                                    "\n<BELL>That's not a legal command! Try again.\n"
                                    "What do you want to do? i\nTAKE INVENTORY\n");
  }
}

}  // namespace

namespace {

TEST(Commands, EachLetterGivesOneCommandWhoseHelpWordBeginsWithIt) {
  std::string letters;
  for (const Command& command : COMMANDS) {
    SCOPED_TRACE(command.name);
    EXPECT_EQ(letters.find(command.letter), std::string::npos) << "a second command for it";
    letters += command.letter;
    ASSERT_FALSE(command.helpWord.empty());
    EXPECT_EQ(upperCase(command.helpWord.front()), command.letter);
    EXPECT_EQ(findCommand(command.letter), &command);
  }
  // The directions lead the table, in the order of their letters.
  EXPECT_EQ(letters.substr(0, DIRECTION_LETTERS.size()), DIRECTION_LETTERS);
  EXPECT_EQ(findCommand('n'), nullptr) << "only upper-case letters are looked up";
}

}  // namespace
