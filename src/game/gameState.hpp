#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/deathCause.hpp"

// The one record of everything that changes during a game, and the small
// types and constants that every part of the game shares.

using RoomId = std::int16_t;          // a room 1..ROOM_COUNT
using ObjectId = int;                 // an object 1..OBJECT_COUNT
using Direction = int;                // 1 up, 2 down, 3 north, 4 south, 5 east, 6 west
using ObjectLocation = std::int16_t;  // CARRIED, GONE or a room 1..ROOM_COUNT

inline constexpr int ROOM_COUNT = 50;
inline constexpr int OBJECT_COUNT = 15;
inline constexpr int DIRECTION_COUNT = 6;

// A typed letter's direction is its position here, counted from 1.
inline constexpr std::string_view DIRECTION_LETTERS = "UDNSEW";

inline constexpr std::int16_t NO_EXIT = 0;
inline constexpr ObjectLocation CARRIED = 0;
inline constexpr ObjectLocation GONE = -1;  // left the world; only a repair does this

// The anger of a dragon that the glue fight has killed along with the player.
inline constexpr std::int16_t LAND_DESTROYED = -1;

inline constexpr ObjectId OBJ_ARMOR = 1;
inline constexpr ObjectId OBJ_CROWN = 2;
inline constexpr ObjectId OBJ_SHOES = 3;
inline constexpr ObjectId OBJ_HELMET = 4;
inline constexpr ObjectId OBJ_CAPE = 5;
inline constexpr ObjectId OBJ_SWORD = 6;
inline constexpr ObjectId OBJ_SHIELD = 7;
inline constexpr ObjectId OBJ_SCEPTER_A = 8;
inline constexpr ObjectId OBJ_SCEPTER_B = 9;
inline constexpr ObjectId OBJ_GLUE = 10;
inline constexpr ObjectId OBJ_RAFT = 11;
inline constexpr ObjectId OBJ_BAG = 12;
inline constexpr ObjectId OBJ_COINS = 13;
inline constexpr ObjectId OBJ_RUBY = 14;
inline constexpr ObjectId OBJ_ORB = 15;

// Objects up to this one are worn when carried; the rest are held.
inline constexpr ObjectId LAST_WORN_OBJECT = OBJ_CAPE;

inline constexpr RoomId HOME_ROOM = 1;
inline constexpr RoomId START_ROOM = 2;
inline constexpr RoomId BLACK_HOLE_ROOM = 6;
inline constexpr RoomId SAFE_CORRIDOR_ROOM = 7;
inline constexpr RoomId BURNING_SANDS_ROOM = 27;
inline constexpr RoomId TREASURE_ROOM = 28;

// Where each way out of each room leads: NO_EXIT, a room, or the negated room
// of a lake crossing, which the player takes only with the raft.
struct ExitMap {
  std::array<std::array<std::int16_t, DIRECTION_COUNT>, ROOM_COUNT> rows{};

  constexpr std::int16_t at(RoomId room, Direction direction) const {
    return rows[room - 1][direction - 1];
  }
  constexpr std::int16_t& at(RoomId room, Direction direction) {
    return rows[room - 1][direction - 1];
  }
};

// A value per object, indexed by ObjectId from 1.
template <typename T>
struct PerObject {
  std::array<T, OBJECT_COUNT> items{};

  constexpr T& operator[](ObjectId id) { return items[id - 1]; }
  constexpr const T& operator[](ObjectId id) const { return items[id - 1]; }
};

using ObjectNames = PerObject<std::string>;  // each at most 15 characters
using ObjectLocations = PerObject<ObjectLocation>;

// A yes-or-no field of the game state with a type of its own, so that two of
// them cannot trade places in a call: an operation that takes the player's
// death does not compile with the dragon's in its place, nor with a bare
// bool. It reads as a bool and is set from one.
template <typename Meaning>
class Flag {
 public:
  constexpr Flag() = default;
  constexpr explicit Flag(bool set) : set_(set) {}
  constexpr Flag& operator=(bool set) {
    set_ = set;
    return *this;
  }
  constexpr operator bool() const { return set_; }  // NOLINT(google-explicit-constructor)

 private:
  bool set_ = false;
};

using QuitRequested = Flag<struct QuitRequestedMeaning>;
using DragonKilled = Flag<struct DragonKilledMeaning>;

// The player's death and what caused it. It reads as a bool, as the flags
// do, but is set only from a cause, so that no death goes without its way.
class PlayerDead {
 public:
  constexpr PlayerDead() = default;
  constexpr PlayerDead& operator=(DeathCause cause) {
    cause_ = cause;
    return *this;
  }
  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr operator bool() const { return cause_ != DeathCause::NONE; }
  constexpr DeathCause cause() const { return cause_; }

 private:
  DeathCause cause_ = DeathCause::NONE;
};

struct GameState {
  RoomId dragonRoom = 0;  // never HOME, START, BLACK_HOLE or SAFE_CORRIDOR; kept once dead
  RoomId playerRoom = 0;  // where the player stands
  std::int16_t dragonAnger =
      0;                    // rises in positive steps; LAND_DESTROYED only after the glue fight
  char commandLetter = 0;   // the last command letter, or the play-again answer
  ObjectNames objectNames;  // what each object is called now (a repair renames object 8)
  ExitMap exits;            // this game's map; laid by setUpWorld, never changed
  ObjectLocations objectLocation;  // where each object is
  QuitRequested quitRequested;     // the player chose QUIT in this game
  DragonKilled dragonKilled;       // the dragon is dead; the player still has to get home
  PlayerDead playerDead;           // the player is dead, and how
  // Commands read in this game, 0 at its setup: a watcher of the game's steps
  // tells by it the step that a command itself made from those that follow.
  std::uint32_t commandsRead = 0;
};

inline bool isCarried(const ObjectLocations& locations, ObjectId id) {
  return locations[id] == CARRIED;
}

// The repaired Scepter of War in hand: object 8 carried while object 9 has
// left the world, which only a repair brings about.
inline bool holdsScepterOfWar(const ObjectLocations& locations) {
  return isCarried(locations, OBJ_SCEPTER_A) && locations[OBJ_SCEPTER_B] < 0;
}

// Anger only ever grows during a game. It stops at the type's maximum rather
// than wrapping to a negative value, which would calm the dragon for good or
// pass for LAND_DESTROYED.
inline void raiseAnger(std::int16_t& anger, int amount) {
  constexpr int MAX_ANGER = std::numeric_limits<std::int16_t>::max();
  anger = static_cast<std::int16_t>(anger + amount > MAX_ANGER ? MAX_ANGER : anger + amount);
}
