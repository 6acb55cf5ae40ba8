#pragma once

#include <cstdint>
#include <string_view>

#include "game/gameState.hpp"
#include "game/mainLoop.hpp"

// What the page's map learns from a step of the game: only what the screen
// has just shown the player, never where an untaken way leads.
struct MapStep {
  RoomId room = 0;             // where the player is now
  std::string_view firstLine;  // that room's first line of text
  // Bit d - 1 for each direction d that the room's "You may go:" line names;
  // 0 where no such line is shown (at home, and in a room that kills).
  std::uint8_t waysNamed = 0;
  RoomId from = 0;          // the room of the way just taken, 0 for none
  Direction direction = 0;  // that way's direction, 0 for none
  bool newGame = false;     // the step is the setup of a game
  bool died = false;        // the player has just died, in this room
};

// Watches a game for the page's map and reports each step that changes what
// the map shows: a new game, a way taken (a loop included) and a death.
class MapWatch : public GameObserver {
 public:
  void afterStep(const GameState& state) override;

 protected:
  virtual void report(const MapStep& step) = 0;

 private:
  RoomId room_ = 0;
  std::uint32_t commandsRead_ = 0;
  bool dead_ = false;
};
