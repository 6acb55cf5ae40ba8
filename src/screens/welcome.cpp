#include "screens/welcome.hpp"

#include <span>

#include "game/version.hpp"

namespace {

constexpr std::string_view TITLE = "Welcome to GRIMDELVE ";
constexpr std::string_view VERSION_WORD = "version ";

// The notice's first line is written in pieces so that it always carries the
// same version as the title and the same copyright as --version.
constexpr std::string_view NOTICE_NAME = "GRIMDELVE ";
constexpr std::string_view NOTICE_GAP = "  ";

// One paragraph on the screen, three passages where the lines may flow:
// how to play, the license, and the send-off.
constexpr std::string_view NOTICE_PLAY[] = {
    "GRIMDELVE is a text adventure for one player.  You go down into",
    "a dragon's caves to kill the dragon and to bring home what he",
    "stole from your kingdom.  You play by typing one letter and then",
    "pressing <RETURN>: the letter says where you go or what you do.",
    "Type H whenever you are asked what you want to do, and you will",
    "get the list of commands and a little advice for the road.",
};
constexpr std::string_view NOTICE_LICENSE[] = {
    "This game is free software under the MIT License.  You may use,",
    "copy, change and pass it on as you like, as long as the license",
    "and this notice go along with it.  It comes with no warranty of",
    "any kind: whatever happens to you in the caves is your own",
    "business, and the dragon's.",
};
constexpr std::string_view NOTICE_SEND_OFF[] = {
    "Good luck down there.  You are going to need it.",
};
constexpr std::span<const std::string_view> NOTICE_PARAGRAPH[] = {
    NOTICE_PLAY,
    NOTICE_LICENSE,
    NOTICE_SEND_OFF,
};

constexpr std::string_view ASK_BACKGROUND = "Would you like to know the background of this game? ";

// At most 63 characters a line: the story is read on one screen, so it has
// no empty line to spare. Its paragraphs follow on line after line there,
// and are passages apart where the lines may flow.
constexpr std::string_view BACKGROUND_KING[] = {
    "Until this summer the kingdom of Qwerty had a good king.",
    "He ruled with the help of many fine things, and two above all.",
    "The first was the Scepter of War.  Whoever held it won every",
    "battle, so no invader ever kept a foot of Qwerty's soil, and",
    "even the dragon in the hills kept his distance.",
    "The second was the Orb of Wisdom, which showed the king what",
    "he needed to see, so that he always decided wisely.",
};
constexpr std::string_view BACKGROUND_THEFT[] = {
    "One hot day the king went to swim in the river and left his",
    "crown, his scepter, his Orb and all his other things on the",
    "bank, far out of reach.  The dragon had waited for just that.",
    "He killed the king in the water, carried the king's things off",
    "to his lair, and there he broke the Scepter of War in two.",
};
constexpr std::string_view BACKGROUND_RAIDS[] = {
    "Since that day the dragon has raided the kingdom every week,",
    "and now that no scepter wins its battles, the barbarians",
    "have begun to invade as well.",
};
constexpr std::string_view BACKGROUND_YOU[] = {
    "The citizens have chosen you to go into the dragon's lair,",
    "kill the dragon and bring the late king's possessions home.",
    "Nobody asked whether you wanted to go.  Nobody ever does.",
    "Your kingdom is counting on you.",
};
constexpr std::span<const std::string_view> BACKGROUND[] = {
    BACKGROUND_KING,
    BACKGROUND_THEFT,
    BACKGROUND_RAIDS,
    BACKGROUND_YOU,
};

constexpr std::string_view BEGIN_QUEST = "Press <RETURN> to begin your quest.";

}  // namespace

void showWelcome(Console& console) {
  console.clearScreen();
  console.write(TITLE);
  console.write(VERSION_WORD);
  console.write(VERSION_NUMBER);
  console.endLine();

  console.write(NOTICE_NAME);
  console.write(VERSION_WORD);
  console.write(VERSION_NUMBER);
  console.write(NOTICE_GAP);
  console.write(COPYRIGHT);
  console.endLine();
  console.endLine();
  for (const auto passage : NOTICE_PARAGRAPH) writeLines(console, passage);
  console.endLine();

  console.write(ASK_BACKGROUND);
  // Taken as typed: only Y and y mean yes, and no answer is refused.
  console.expect({QuestionKind::FREE_LINE});
  const char answer = console.readChar();
  console.clearScreen();

  if (answer == 'Y' || answer == 'y') {
    for (const auto passage : BACKGROUND) writeLines(console, passage);
    console.endLine();
    console.write(BEGIN_QUEST);
    console.expect({QuestionKind::CONTINUE});
    console.skipLine();
  }
  console.clearScreen();
}
