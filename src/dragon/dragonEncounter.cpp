/*
 * Runs the exchanges between the player and the dragon in one room until the player runs off,
 * either side dies, or an unseen player ignores the dragon. Each round asks for attack, run or
 * ignore and carries it out. Then, unless that choice ended the encounter, dragonAssault answers
 * with the anger as it now stands. The cape, the shoes and the Scepter of War are checked once at
 * the start; locations are read-only here, so those checks hold for the whole encounter.
 */
#include "dragon/dragonEncounter.hpp"

#include <string_view>

#include "actions/movePlayer.hpp"
#include "console/ask.hpp"
#include "dragon/attackDragon.hpp"
#include "dragon/dragonAssault.hpp"
#include "dragon/escapeRoute.hpp"

namespace {

constexpr std::string_view CANT_SEE_YOU = "The dragon can't see you.";
constexpr std::string_view WHAT_NOW = "Do you want to (A)ttack, (R)un, or (I)gnore the dragon? ";
constexpr std::string_view CHOICES = "ARI";
constexpr Complaint NOT_A_CHOICE = {"Enter A for attack, R for run, or I for ignore please!",
                                    BellPlace::BEFORE_TEXT};

constexpr std::string_view RUN_UNSEEN = "You walk right past the dragon without him noticing you.";
constexpr std::string_view RUN_FAST =
    "You ran past the dragon so fast that he didn't see where you went.";
constexpr std::string_view RUN_BLOCKED[] = {
    "The dragon swings his great scaly tail across the way out.",
    "\"Leaving so soon?\" he growls.  \"I think not.  I mean to keep you",
    "around for a while, for my own amusement.\"",
    "He grins down at you with plain malice.",
};

constexpr std::string_view IGNORED_UNSEEN[] = {
    "The dragon takes no notice of you at all, but only because he",
    "cannot see you.",
};
constexpr std::string_view IGNORED_GRIN[] = {
    "You try to ignore the dragon, but you are not very convincing.",
    "The dragon merely grins at you.",
};
constexpr std::string_view IGNORED_ANNOYED[] = {
    "Ignoring the dragon gets harder by the minute.",
    "He is starting to grow annoyed with you.",
};
constexpr std::string_view IGNORED_IRRITATED[] = {
    "The dragon is hard to ignore by now: he is blowing smoke in your",
    "face.  He is very irritated, and he does not like being ignored",
    "one little bit.",
};

// Added when the shoes alone carry the player past. A blocked run adds less, but the dragon's
// answer follows it.
constexpr int SHOES_RUN_ANGER = 2;
constexpr int BLOCKED_RUN_ANGER = 1;

// Visible ignores in one encounter: the first ones only amuse the dragon,
// then each one annoys it, then each one enrages it.
constexpr int FIRST_ANNOYING_IGNORE = 4;
// The count is checked after each visible ignore: ignores 1 to 3 only grin, 4 to 6 add 1 each, and
// from the seventh on each adds 4. Seven ignores therefore add 7 on their own.
constexpr int FIRST_IRRITATING_IGNORE = 7;
constexpr int ANNOYING_IGNORE_ANGER = 1;
constexpr int IRRITATING_IGNORE_ANGER = 4;

}  // namespace

void dragonEncounter(Console& console, Random& random, const ExitMap& exits,
                     const ObjectNames& names, const ObjectLocations& locations, RoomId dragonRoom,
                     RoomId& playerRoom, std::int16_t& dragonAnger, DragonKilled& dragonKilled,
                     PlayerDead& playerDead) {
  const bool scepterOfWar = holdsScepterOfWar(locations);
  const bool unseen = isCarried(locations, OBJ_CAPE);
  const bool fast = isCarried(locations, OBJ_SHOES);
  bool encounterOver = false;
  // Reset for every encounter, so the grin stage comes back when the dragon is met again.
  int ignoreCount = 0;

  if (unseen) {
    console.write(CANT_SEE_YOU);
    console.endLine();
  }

  // Each exchange is one valid choice and, unless that ended it, the
  // dragon's answer.
  do {
    switch (askForLetter(console, WHAT_NOW, CHOICES, NOT_A_CHOICE, {QuestionKind::DRAGON})) {
      case 'R': {
        // The way is asked even when the dragon is about to bar it.
        const char letter = chooseEscapeDirection(console, exits, playerRoom);
        // The cape is tested first: with both cape and shoes the player walks past unseen, and the
        // shoes' anger is not added.
        if (unseen || fast) {
          console.write(unseen ? RUN_UNSEEN : RUN_FAST);
          console.endLine();
          if (!unseen) raiseAnger(dragonAnger, SHOES_RUN_ANGER);
          // Running this way ends the encounter even if the move itself kills the player.
          movePlayer(console, letter, exits, names, locations, dragonRoom, dragonKilled, playerRoom,
                     playerDead);
          encounterOver = true;
        } else {
          // A blocked run leaves encounterOver false, so the dragon still answers below.
          writeLines(console, RUN_BLOCKED);
          raiseAnger(dragonAnger, BLOCKED_RUN_ANGER);
        }
        break;
      }
      case 'I':
        // This ends the encounter without a move, and the ignore count is not raised.
        if (unseen) {
          // The player stays put; the dragon may well wander off, or not.
          writeLines(console, IGNORED_UNSEEN);
          encounterOver = true;
        } else {
          ++ignoreCount;
          if (ignoreCount < FIRST_ANNOYING_IGNORE) {
            writeLines(console, IGNORED_GRIN);
          } else if (ignoreCount < FIRST_IRRITATING_IGNORE) {
            writeLines(console, IGNORED_ANNOYED);
            raiseAnger(dragonAnger, ANNOYING_IGNORE_ANGER);
          } else {
            writeLines(console, IGNORED_IRRITATED);
            raiseAnger(dragonAnger, IRRITATING_IGNORE_ANGER);
          }
        }
        break;
      default:  // 'A'
        attackDragon(console, names, locations, scepterOfWar, dragonAnger, dragonKilled,
                     playerDead);
        break;
    }
    // Skipped after a way out, the player's death or the dragon's death in this round, including a
    // death from the move or from attackDragon.
    if (!encounterOver && !playerDead && !dragonKilled) {
      dragonAssault(console, random, locations, dragonAnger, playerDead);
    }
  } while (!encounterOver && !playerDead && !dragonKilled);
}
