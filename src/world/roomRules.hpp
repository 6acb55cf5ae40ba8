#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "game/gameState.hpp"

// The rooms that the rules name by list, each list written once for the
// game and its tests alike.

// Rooms the dragon never enters: the kingdom and the cave's doorstep, the
// black hole he set as a trap, and the corridor too narrow for him. Set-up
// draws his first room again while it is one of them, and he never wanders
// into one.
inline constexpr std::array<RoomId, 4> DRAGON_BARRED_ROOMS = {
    HOME_ROOM,
    START_ROOM,
    BLACK_HOLE_ROOM,
    SAFE_CORRIDOR_ROOM,
};

// Rooms the golden shoes never start in: the black hole, the burning sands
// and every room that can be reached only across them (the sauna, the lake
// shore and what lies over the lake), and the warp at 41. The warp can be
// walked into from the dark cavern, so no rule of the map keeps the shoes
// out of it; the list keeps it out all the same, as the game always has.
// In the order set-up tests them.
inline constexpr std::array<RoomId, 10> SHOES_NEVER_START = {27, 26, 14, 30, 32, 6, 40, 28, 42, 41};

// Rooms the raft never starts in: the black hole, every room reached only
// across the lake, and the warp at 41, kept out like the shoes.
inline constexpr std::array<RoomId, 7> RAFT_NEVER_START = {30, 32, 6, 40, 28, 42, 41};

constexpr bool isOneOf(RoomId room, std::span<const RoomId> rooms) {
  return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}
