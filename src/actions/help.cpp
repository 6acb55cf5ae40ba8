#include "actions/help.hpp"

#include <span>
#include <string_view>

#include "game/commands.hpp"

namespace {

constexpr std::string_view COMMANDS_HEADER[] = {"Commands:", ""};

// The letters of the commands listed on each line, in the order shown; each
// is listed by its help word, two blanks apart.
constexpr std::string_view COMMAND_LINES[] = {"UDNSEWL", "TIRGQH"};
constexpr std::string_view WORD_GAP = "  ";

constexpr std::string_view ADVICE[] = {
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
  // A table and a list of sayings, meant line by line: no passages.
  writeEachLine(console, COMMANDS_HEADER);
  for (const std::string_view letters : COMMAND_LINES) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (i > 0) console.write(WORD_GAP);
      console.write(findCommand(letters[i])->helpWord);
    }
    console.endLine();
  }
  writeEachLine(console, ADVICE);
  // Whatever is typed before Enter is ignored; the next prompt then starts
  // at the top of an empty screen, with no room shown again.
  console.expect({QuestionKind::CONTINUE});
  console.skipLine();
  console.clearScreen();
}
