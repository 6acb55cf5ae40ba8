/*
 * Runs the program from the welcome screen to the farewell line. playGrimdelve sets up each game
 * and calls playTurn until the player dies, quits or reaches HOME_ROOM, then writes the closing
 * text and asks whether to play again. One GameState s is shared by every step and passed by
 * reference to each action, to the dragon's moves and to the encounter. After each step, notify
 * hands s to the optional observer. The play-again answer is left in s.commandLetter as 'Y' or
 * 'N'.
 */
#include "game/mainLoop.hpp"

#include <string_view>

#include "actions/getObjects.hpp"
#include "actions/help.hpp"
#include "actions/inventory.hpp"
#include "actions/look.hpp"
#include "actions/movePlayer.hpp"
#include "actions/repairScepter.hpp"
#include "actions/tossObjects.hpp"
#include "console/ask.hpp"
#include "dragon/dragonEncounter.hpp"
#include "dragon/dragonWander.hpp"
#include "game/commands.hpp"
#include "game/gameState.hpp"
#include "game/readCommand.hpp"
#include "screens/homecomingEnding.hpp"
#include "screens/tombstone.hpp"
#include "screens/welcome.hpp"
#include "world/roomPresentation.hpp"
#include "world/roomTexts.hpp"
#include "world/setUpWorld.hpp"

namespace {

// The flood is twenty lines of eight: seven written whole and the eighth without its trailing
// blank, 7 × 10 + 9 = 79 characters a line.
constexpr std::string_view QUITTER = "Quitter!! ";
constexpr int QUIT_FLOOD_LINES = 20;
constexpr int QUITTERS_PER_LINE = 8;

constexpr std::string_view NO_FUNERAL = "No one is left in the land to have a funeral for you.";

constexpr std::string_view ASK_REVIVE = "Would you like to be revived? ";
constexpr std::string_view ASK_QUITTER = "Do want to attempt the difficult task again, Quitter? ";
constexpr std::string_view ASK_AGAIN = "Would you like to play again? ";
constexpr Complaint YES_OR_NO = {"Answer the question yes or no!", BellPlace::AFTER_TEXT};

constexpr std::string_view AGAIN_AFTER_DEFEAT =
    "Some people never learn to stay out of dragon lairs.";
constexpr std::string_view AGAIN_AFTER_HOMECOMING = "Hope you have good luck this time.";
constexpr std::string_view FAREWELL_AFTER_DEFEAT = "I don't blame you for stopping.";
constexpr std::string_view FAREWELL_AFTER_HOMECOMING = "I hope you enjoyed yourself!";

// Any letter in DIRECTION_LETTERS goes to movePlayer; every other letter goes to the switch in
// playTurn.
bool isDirectionLetter(char letter) {
  return DIRECTION_LETTERS.find(letter) != std::string_view::npos;
}

// Checked before each turn, so a death, a QUIT or a step into HOME_ROOM ends the game as soon as
// the turn that caused it is over.
bool gameOver(const GameState& s) {
  return s.playerDead || s.quitRequested || s.playerRoom == HOME_ROOM;
}

void writeQuitFlood(Console& console) {
  for (int line = 0; line < QUIT_FLOOD_LINES; ++line) {
    for (int i = 1; i < QUITTERS_PER_LINE; ++i) console.write(QUITTER);
    console.write(QUITTER.substr(0, QUITTER.size() - 1));  // no blank at the end of the line
    console.endLine();
  }
}

// A null observer is allowed, and the game runs the same without one.
void notify(GameObserver* observer, const GameState& s) {
  if (observer != nullptr) observer->afterStep(s);
}

void runEncounter(Console& console, Random& random, GameState& s, GameObserver* observer) {
  dragonEncounter(console, random, s.exits, s.objectNames, s.objectLocation, s.dragonRoom,
                  s.playerRoom, s.dragonAnger, s.dragonKilled, s.playerDead);
  notify(observer, s);
}

void playTurn(Console& console, Random& random, GameState& s, GameObserver* observer) {
  // The ways of the room the player stands in, which its last "You may go:"
  // line named: a move, a flight and a new game all show the new room's.
  readCommand(console, waysOutOf(s.exits, s.playerRoom), s.commandLetter);
  // Counted for every command read, HELP and QUIT included.
  ++s.commandsRead;

  if (isDirectionLetter(s.commandLetter)) {
    movePlayer(console, s.commandLetter, s.exits, s.objectNames, s.objectLocation, s.dragonRoom,
               s.dragonKilled, s.playerRoom, s.playerDead);
    notify(observer, s);
    // After a move, the dragon is met only when the player lived through the move, the dragon is
    // still alive and it now stands in the player's room.
    if (!s.playerDead && !s.dragonKilled && s.dragonRoom == s.playerRoom) {
      runEncounter(console, random, s, observer);
    }
  } else {
    switch (s.commandLetter) {
      case 'I':
        showInventory(console, s.objectNames, s.objectLocation);
        break;
      case 'G':
        getObjects(console, s.objectNames, s.objectLocation, s.playerRoom);
        break;
      case 'T':
        tossObjects(console, s.objectNames, s.objectLocation, s.playerRoom);
        break;
      case 'R':
        repairScepter(console, s.objectNames, s.objectLocation, s.playerDead);
        break;
      case 'L':
        look(console, random, s.objectNames, s.objectLocation, s.playerRoom, s.dragonRoom,
             s.dragonKilled, s.exits);
        break;
      case 'H':
        showHelp(console);
        break;
      case 'Q':
        // The flag ends the game at the next gameOver check and keeps the dragon from wandering
        // below.
        s.quitRequested = true;
        writeQuitFlood(console);
        break;
      default:
        break;  // readCommand returns no other letter
    }
    notify(observer, s);
  }

  // Every command but HELP costs time, even a walk into a wall, and lets
  // the dragon take its step.
  if (!s.playerDead && !s.dragonKilled && !s.quitRequested &&
      findCommand(s.commandLetter)->costsTime && s.playerRoom != HOME_ROOM) {
    // Also reached after a move and its encounter when both the player and the dragon lived, so
    // the dragon still takes its step.
    dragonWander(console, random, s.exits, s.objectLocation, s.playerRoom, s.dragonRoom,
                 s.dragonAnger);
    notify(observer, s);
    // The wander can bring the dragon into the player's room, which starts an encounter at once.
    if (s.dragonRoom == s.playerRoom) runEncounter(console, random, s, observer);
  }
}

// A death is checked first; a dragonAnger of LAND_DESTROYED replaces the tombstone with the
// no-funeral line.
void writeClosingText(Console& console, const GameState& s, GameObserver* observer) {
  if (s.playerDead) {
    if (s.dragonAnger == LAND_DESTROYED) {
      console.write(NO_FUNERAL);
      console.endLine();
    } else {
      showTombstone(console);
    }
    if (observer != nullptr) observer->playerDied(s.playerDead.cause());
  } else if (s.playerRoom == HOME_ROOM) {
    const Ending ending = showHomecomingEnding(console, s.objectLocation, s.dragonKilled);
    if (observer != nullptr) observer->endingShown(ending);
  }
  // After QUIT the flood has said it all.
}

void askToPlayAgain(Console& console, GameState& s) {
  // A death asks about revival and a QUIT asks the quitter; only a homecoming gets the plain
  // question.
  const std::string_view question =
      s.playerDead ? ASK_REVIVE : (s.quitRequested ? ASK_QUITTER : ASK_AGAIN);
  // commandLetter is reused to carry the answer back to playGrimdelve.
  s.commandLetter = askYesNo(console, question, YES_OR_NO) ? 'Y' : 'N';
}

}  // namespace

// s is built once, and only quitRequested, dragonAnger and commandsRead are reset here before
// setUpWorld; anything setUpWorld does not set carries over from the last game.
void playGrimdelve(Console& console, Random& random, GameObserver* observer) {
  showWelcome(console);
  GameState s;
  for (;;) {
    s.quitRequested = false;
    s.dragonAnger = 0;
    s.commandsRead = 0;
    setUpWorld(random, s);
    notify(observer, s);
    describeRoom(console, s.playerRoom);
    showExits(console, s.exits, s.playerRoom);
    showObjectsHere(console, s.objectNames, s.objectLocation, s.playerRoom);

    while (!gameOver(s)) playTurn(console, random, s, observer);

    writeClosingText(console, s, observer);
    askToPlayAgain(console, s);

    // A death and a QUIT share one pair of closing lines; a homecoming gets the other.
    const bool defeated = s.playerDead || s.quitRequested;
    if (s.commandLetter == 'Y') {
      console.write(defeated ? AGAIN_AFTER_DEFEAT : AGAIN_AFTER_HOMECOMING);
      console.endLine();
      continue;
    }
    // Declining writes a blank line before the farewell; accepting writes its one line and starts
    // the next game at the top of the loop.
    console.endLine();
    console.write(defeated ? FAREWELL_AFTER_DEFEAT : FAREWELL_AFTER_HOMECOMING);
    console.endLine();
    return;
  }
}
