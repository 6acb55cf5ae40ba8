#pragma once

// The rules that hold after every step of any run, whatever is typed and
// whatever the dice say: the world's own rules (where the dragon, the player
// and the objects may be, how anger moves) and the screen's (no line wider
// than the console, no endless output between two questions).
//
// Header-only and free of GoogleTest, so that the fuzzer, the soak test and
// the fuzzer's regression test all check the very same rules. A breach is
// thrown as InvariantBreach through the game code to whoever runs it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "actions/getObjects.hpp"
#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"
#include "game/mainLoop.hpp"
#include "world/exitMap.hpp"
#include "world/objects.hpp"
#include "world/roomRules.hpp"

struct InvariantBreach {
  std::string what;
};

namespace invariants {

// No screen of the game comes near this between two reads (the longest, a
// death with its tombstone or the quit flood, is below 4 KiB); a loop that
// never asks again soon passes it.
inline constexpr std::size_t MAX_OUTPUT_PER_READ = 16 * 1024;

// The console's width. A line may fill it, not pass it.
inline constexpr std::size_t SCREEN_COLUMNS = 80;

// Set-up draws again on a refused room, so a run may take a few dozen draws
// between two reads; with a fair generator a thousand never happens.
inline constexpr long MAX_DRAWS_PER_READ = 1000;

inline bool isRoom(int value) { return value >= 1 && value <= ROOM_COUNT; }

inline bool gameOver(const GameState& s) {
  return s.playerDead || s.quitRequested || s.playerRoom == HOME_ROOM;
}

// Where the dragon may be one wander later: where it was, or at the end of
// one of its exits (a lake crossing counts by its absolute value).
inline bool isDragonStep(const ExitMap& exits, RoomId from, RoomId to) {
  if (from == to) return true;
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    const int exit = exits.at(from, d);
    if ((exit < 0 ? -exit : exit) == to) return true;
  }
  return false;
}

}  // namespace invariants

// Watches a whole run (any number of games) through GameObserver and throws
// InvariantBreach at the first step that breaks a rule of the game.
class InvariantChecker final : public GameObserver {
 public:
  void afterStep(const GameState& s) override {
    ++steps_;
    // The main loop reports the set-up first and never a step after the game
    // is over, so a step after a finished game must be a new game's set-up.
    const bool setUp = !last_ || invariants::gameOver(*last_);
    if (setUp) ++games_;
    checkAlways(s);
    if (setUp) {
      checkFreshWorld(s);
    } else {
      checkStepFrom(*last_, s);
    }
    last_ = s;
  }

  long steps() const { return steps_; }
  long games() const { return games_; }

 private:
  [[noreturn]] void breach(const GameState& s, const std::string& rule) const {
    std::ostringstream text;
    text << "game " << games_ << ", step " << steps_ << " (command " << printable(s.commandLetter)
         << "): " << rule << " [playerRoom " << s.playerRoom << ", dragonRoom " << s.dragonRoom
         << ", dragonAnger " << s.dragonAnger << ", locations";
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) text << ' ' << s.objectLocation[id];
    text << (s.playerDead ? ", player dead" : "") << (s.dragonKilled ? ", dragon killed" : "")
         << (s.quitRequested ? ", quit" : "") << "]";
    throw InvariantBreach{text.str()};
  }

  static std::string printable(char c) {
    if (c >= ' ' && c < 127) return std::string(1, c);
    return "code " + std::to_string(static_cast<unsigned char>(c));
  }

  void checkAlways(const GameState& s) const {
    if (!invariants::isRoom(s.playerRoom)) breach(s, "the player is outside the rooms");
    if (!invariants::isRoom(s.dragonRoom)) breach(s, "the dragon is outside the rooms");
    if (isOneOf(s.dragonRoom, DRAGON_BARRED_ROOMS)) breach(s, "the dragon is in a barred room");
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      const ObjectLocation where = s.objectLocation[id];
      if (where != CARRIED && where != GONE && !invariants::isRoom(where)) {
        breach(s, "object " + std::to_string(id) + " is nowhere a location can be");
      }
      if (where == GONE && id != OBJ_SCEPTER_B && id != OBJ_GLUE) {
        breach(s,
               "object " + std::to_string(id) + " is gone, which only a repair does to 9 and 10");
      }
    }
    if (s.dragonAnger < 0 && !(s.dragonAnger == LAND_DESTROYED && s.playerDead && s.dragonKilled)) {
      breach(s, "the anger is negative without the glue fight that kills both");
    }
    if (s.exits.rows != INITIAL_EXITS.rows) breach(s, "the map is not the map of the caves");
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      const bool renamed = id == OBJ_SCEPTER_A && s.objectLocation[OBJ_SCEPTER_B] == GONE;
      const std::string_view expected =
          renamed ? SCEPTER_OF_WAR_NAME : INITIAL_OBJECT_NAMES[id - 1];
      if (s.objectNames[id] != expected) {
        breach(s, "object " + std::to_string(id) + " is called \"" + s.objectNames[id] + "\"");
      }
    }
    if (!isCarried(s.objectLocation, OBJ_BAG) && heldObjectsCarried(s.objectLocation) > 2) {
      breach(s, "more than two held objects are carried without the bag");
    }
  }

  void checkFreshWorld(const GameState& s) const {
    if (s.playerRoom != START_ROOM) breach(s, "a new game does not start at the cave");
    if (s.dragonAnger != 0) breach(s, "a new game starts with an angry dragon");
    if (s.playerDead || s.dragonKilled || s.quitRequested) {
      breach(s, "a new game starts with someone dead or the quit still standing");
    }
    if (s.dragonRoom < 4) breach(s, "the dragon starts before room 4");
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      const ObjectLocation where = s.objectLocation[id];
      if (where == CARRIED || where == GONE || where == HOME_ROOM || where == START_ROOM ||
          where == BLACK_HOLE_ROOM) {
        breach(s, "object " + std::to_string(id) + " starts where no object may");
      }
      if (id >= OBJ_COINS && where != TREASURE_ROOM) {
        breach(s, "treasure " + std::to_string(id) + " does not start in the treasure room");
      }
    }
    if (isOneOf(s.objectLocation[OBJ_SHOES], SHOES_NEVER_START))
      breach(s, "the shoes start out of reach");
    if (isOneOf(s.objectLocation[OBJ_RAFT], RAFT_NEVER_START))
      breach(s, "the raft starts out of reach");
  }

  void checkStepFrom(const GameState& before, const GameState& s) const {
    // Anger only rises, stops at the top instead of wrapping, and turns
    // negative only in the glue fight.
    if (s.dragonAnger != LAND_DESTROYED && s.dragonAnger < before.dragonAnger) {
      breach(s, "the anger fell from " + std::to_string(before.dragonAnger));
    }
    if (before.dragonAnger == LAND_DESTROYED && s.dragonAnger != LAND_DESTROYED) {
      breach(s, "the land came back after it was destroyed");
    }
    if (before.dragonKilled && !s.dragonKilled) breach(s, "the dead dragon came back to life");
    if (before.dragonKilled && s.dragonRoom != before.dragonRoom)
      breach(s, "the dead dragon moved");
    if (!invariants::isDragonStep(s.exits, before.dragonRoom, s.dragonRoom)) {
      breach(s, "the dragon jumped from room " + std::to_string(before.dragonRoom));
    }
    checkObjectsMoved(before, s);
  }

  // Objects never move by themselves: GET takes them from the player's room,
  // TOSS drops them there, and a repair uses up the second half and the glue.
  void checkObjectsMoved(const GameState& before, const GameState& s) const {
    bool repaired = false;
    for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
      const ObjectLocation from = before.objectLocation[id];
      const ObjectLocation to = s.objectLocation[id];
      if (from == to) continue;
      const std::string object = "object " + std::to_string(id);
      if (from == GONE) breach(s, object + " came back after it was gone");
      if (to == GONE) {
        if (s.commandLetter != 'R' || from != CARRIED) {
          breach(s, object + " is gone without a repair of what was carried");
        }
        repaired = true;
      } else if (to == CARRIED) {
        if (s.commandLetter != 'G' || from != s.playerRoom) {
          breach(s, object + " was taken without GET in its room");
        }
      } else if (s.commandLetter != 'T' || from != CARRIED || to != s.playerRoom) {
        breach(s, object + " moved without TOSS in the player's room");
      }
    }
    if (repaired &&
        !(s.objectLocation[OBJ_SCEPTER_B] == GONE && s.objectLocation[OBJ_GLUE] == GONE &&
          isCarried(s.objectLocation, OBJ_SCEPTER_A))) {
      breach(s, "a repair used up only part of what it needs");
    }
  }

  std::optional<GameState> last_;
  long steps_ = 0;
  long games_ = 0;
};

// Hands everything on to the console underneath and checks what the game
// itself writes: the typed lines echoed by a terminal are the player's, not
// the game's, so a read ends the line the game was writing.
class CheckedConsole final : public Console {
 public:
  explicit CheckedConsole(Console& inner) : inner_(inner) {}

  void write(std::string_view text) override {
    for (const char c : text) take(c);
    inner_.write(text);
  }
  void writeChar(char c) override {
    take(c);
    inner_.writeChar(c);
  }
  void endLine() override {
    take('\n');
    inner_.endLine();
  }
  void clearScreen() override {
    newLine();  // the cursor is back at the top left
    inner_.clearScreen();
  }
  void flush() override { inner_.flush(); }

  char readChar() override {
    startRead();
    return inner_.readChar();
  }
  void skipLine() override {
    startRead();
    inner_.skipLine();
  }
  std::optional<std::int16_t> readNumber() override {
    startRead();
    return inner_.readNumber();
  }

  long reads() const { return reads_; }

 private:
  void startRead() {
    ++reads_;
    sinceRead_ = 0;
    newLine();
  }

  void take(char c) {
    if (++sinceRead_ > invariants::MAX_OUTPUT_PER_READ) {
      throw InvariantBreach{"more than " + std::to_string(invariants::MAX_OUTPUT_PER_READ) +
                            " bytes written after read " + std::to_string(reads_) +
                            " without asking again"};
    }
    if (c == '\n') {
      newLine();
      return;
    }
    if (c == BELL) return;  // sounds, takes no column
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 127) {
      throw InvariantBreach{"control character " + std::to_string(byte) + " written after read " +
                            std::to_string(reads_) + " on the line \"" + line_ + "\""};
    }
    line_ += c;
    // Columns are characters, not bytes: a UTF-8 continuation byte adds none.
    if ((byte & 0xC0) != 0x80 && ++column_ > invariants::SCREEN_COLUMNS) {
      throw InvariantBreach{"a line wider than " + std::to_string(invariants::SCREEN_COLUMNS) +
                            " columns after read " + std::to_string(reads_) + ": \"" + line_ +
                            "\""};
    }
  }

  void newLine() {
    line_.clear();
    column_ = 0;
  }

  Console& inner_;
  std::string line_;
  std::size_t column_ = 0;
  std::size_t sinceRead_ = 0;
  long reads_ = 0;
};

// Hands on the draws of the random source underneath and stops a run that
// draws on and on without asking the player anything.
class CheckedRandom final : public Random {
 public:
  CheckedRandom(Random& inner, const CheckedConsole& console) : inner_(inner), console_(console) {}

  double next() override {
    if (console_.reads() != readsSeen_) {
      readsSeen_ = console_.reads();
      sinceRead_ = 0;
    }
    if (++sinceRead_ > invariants::MAX_DRAWS_PER_READ) {
      throw InvariantBreach{"more than " + std::to_string(invariants::MAX_DRAWS_PER_READ) +
                            " draws after read " + std::to_string(readsSeen_) +
                            " without asking again"};
    }
    return inner_.next();
  }

 private:
  Random& inner_;
  const CheckedConsole& console_;
  long readsSeen_ = 0;
  long sinceRead_ = 0;
};
