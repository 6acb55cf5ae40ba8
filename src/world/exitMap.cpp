#include "world/exitMap.hpp"

// One row a room, in room order; the columns follow DIRECTION_LETTERS
// (U D N S E W). A negative entry is a lake crossing: the player needs the
// raft to take it, the dragon and the Orb treat it as the room it names.
// clang-format off
const ExitMap INITIAL_EXITS = {{{
    {{  0,   0,   0,   0,   0,   0}},  //  1 the kingdom (home)
    {{  0,   0,   3,   1,   0,   0}},  //  2 in front of the cave entrance
    {{  0,   0,  15,   2,   0,   4}},  //  3 mouth of the cave
    {{  0,   0,   0,   0,   3,   0}},  //  4 dead end
    {{  0,   0,  37,  44,  36,   0}},  //  5 torture chamber
    {{  0,   0,   0,   0,   0,   0}},  //  6 black hole
    {{  0,   0,   0,   0,  20,  48}},  //  7 small corridor
    {{ 35,   9,   0,   0,  25,   0}},  //  8 high mountain ledge
    {{  0,   0,   0,  33,  47,  10}},  //  9 black forest
    {{  0,   0,   0,  17,   9,  39}},  // 10 barren land
    {{  0,   0,   0,  19,   0,  16}},  // 11 kitchen
    {{  0,  13,   0,   0,  21,  15}},  // 12 top of a pit
    {{ 12,   0,  45,   0,   0,   0}},  // 13 bottom of a pit
    {{  0,   0, -32,   0, -30,  26}},  // 14 shore of the lake
    {{  0,   0,   0,   3,  12,  29}},  // 15 large cavern
    {{  0,   0,  22,   0,  11,   0}},  // 16 cavern with bats
    {{  0,   0,  10,  48,   0,   0}},  // 17 deep gully
    {{  0,   0,  31,   0,  16,   0}},  // 18 dark cave
    {{  0,   0,  11,   0,   0,  50}},  // 19 dining room
    {{  0,   0,  44,   0,   0,   7}},  // 20 garbage dump
    {{  0,   0,   0,   0,  22,  12}},  // 21 tunnel
    {{  0,   0,   0,  16,   0,  21}},  // 22 tunnel corner
    {{ 34,  13,  35,  39,  33,   5}},  // 23 warp
    {{  8,   0,   0,   0,  44,   0}},  // 24 boneyard
    {{  0,   0,  38,   0,   0,   8}},  // 25 rocky mountainside
    {{  0,   0,   0,   0,  14,  27}},  // 26 sauna
    {{  0,   0,   0,  43,  26,  35}},  // 27 burning sands
    {{  0,   0,   0,  40,  41,  42}},  // 28 treasure room
    {{  0,   0,   0,   0,  15,  25}},  // 29 open area
    {{  0,   0,  40,   6,   0, -14}},  // 30 footpath beside the lake
    {{  0,  23,  48,  18,   0,   0}},  // 31 chasm
    {{  0,   0,  42, -14,   0,   0}},  // 32 polluted spring
    {{  0,   0,   9,   0,   0,   0}},  // 33 muddy swamp
    {{  0,   0,  36,   0,   0,  44}},  // 34 tomb
    {{  0,  38,   0,  50,  27,   0}},  // 35 top of a volcano
    {{  0,   0,   0,  34,  37,   5}},  // 36 dental lab
    {{  0,   0,   0,   5,   0,  36}},  // 37 target practice area
    {{ 35,   0,   0,  25,   0,   0}},  // 38 old lava flow
    {{  0,   0,  49,   0,  10,   0}},  // 39 abandoned camp
    {{  0,   0,  28,  30,   0,   0}},  // 40 hallway of skulls
    {{ 31,  50,  20,  24,  11,  35}},  // 41 warp
    {{  0,   0,   0,  32,  28,   0}},  // 42 temple
    {{  0,   0,  27,  47,   0,   0}},  // 43 passageway
    {{  0,   0,   5,  20,  34,  24}},  // 44 dungeon
    {{ 47,  46,  45,  13,   4,  45}},  // 45 maze
    {{  0,  47,  43,   0,  45,   0}},  // 46 twisty maze
    {{ 47,  47,  45,   0,  46,   9}},  // 47 labyrinth
    {{  0,   0,  17,  31,   7,   0}},  // 48 bottom of a gorge
    {{ 23,   0,   0,  39,  41,   0}},  // 49 dark cavern
    {{  0,   0,  35,   0,  19,   0}},  // 50 bedroom
}}};
// clang-format on
