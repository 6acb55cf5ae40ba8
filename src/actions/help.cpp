#include "actions/help.hpp"

#include <string_view>

namespace {

// Each command's first letter is the one that gives it.
constexpr std::string_view HELP_LINES[] = {
    "Commands:",
    "",
    "Up  Down  North  South  East  West  Look",
    "Toss  Inventory  Repair  Get  Quit  Help",
    "",
    "Advice",
    "",
    "You have to know how to fight a war in order to kill a dragon.",
    "Don't fix what isn't broken.",
    "Get something to put your things in.",
    "Don't swim while in the dragon's lair.",
    "If you can't kill a dragon then don't make him mad.",
    "Going barefoot isn't advisable.",
    "Everything you need is accessible if you look for it.",
    "Watch out for booby traps.",
    "The dragon likes to patrol his lair so be on the lookout for him.",
    "Don't give up.",
    "Above all BEWARE OF THE DRAGON!",
    "",
    "Press <RETURN> to continue.",
};

}  // namespace

void showHelp(Console& console) {
  writeLines(console, HELP_LINES);
  // Whatever is typed before Enter is ignored; the next prompt then starts
  // at the top of an empty screen, with no room shown again.
  console.skipLine();
  console.clearScreen();
}
