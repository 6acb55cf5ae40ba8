/*
 * Checks that showHelp writes its fixed twenty-line screen, reads exactly one line whatever is
 * typed, and clears the screen after that line.
 */
#include <gtest/gtest.h>

#include <string>

#include "actions/help.hpp"
#include "support/testSupport.hpp"

namespace {

const std::string HELP_SCREEN =
    "Commands:\n"
    "\n"
    "Up  Down  North  South  East  West  Look\n"
    "Toss  Inventory  Repair  Get  Quit  Help\n"
    "\n"
    "Advice\n"
    "\n"
    "You have to know how to fight a war in order to kill a dragon.\n"
    "Don't fix what isn't broken.\n"
    "Get something to put your things in.\n"
    "Don't swim while in the dragon's lair.\n"
    "If you can't kill a dragon then don't make him mad.\n"
    "Going barefoot isn't advisable.\n"
    "Everything you need is accessible if you look for it.\n"
    "Watch out for booby traps.\n"
    "The dragon likes to patrol his lair so be on the lookout for him.\n"
    "Don't give up.\n"
    "Above all BEWARE OF THE DRAGON!\n"
    "\n"
    "Press <RETURN> to continue.\n";

TEST(ShowHelp, WritesTwentyLinesWaitsForOneLineAndClears) {
  // Pins the line count, so an edit to the help text that adds or drops a line fails here first.
  ASSERT_EQ(splitLines(HELP_SCREEN).size(), 20u);
  const char* const TYPED[] = {"", "whatever the player types", "q"};
  for (const char* typed : TYPED) {
    SCOPED_TRACE(typed);
    // A second line is there to show that only one is taken.
    ScriptedConsole console({typed, "n"});
    showHelp(console);
    // The typed text is echoed right after the prompt and ended, and <CLEAR> comes only after that
    // line has been read.
    EXPECT_EQ(console.screen(), HELP_SCREEN + typed + "\n<CLEAR>");
    EXPECT_EQ(console.linesRead(), 1u);
  }
}

}  // namespace
