#include "world/objects.hpp"

// In object order. Objects 1 to 5 are worn, the rest held; two names use all
// fifteen characters a name may have.
const std::array<std::string_view, OBJECT_COUNT> INITIAL_OBJECT_NAMES = {
    "suit of armor",    //  1 OBJ_ARMOR
    "crown",            //  2 OBJ_CROWN
    "golden shoes",     //  3 OBJ_SHOES
    "helmet",           //  4 OBJ_HELMET
    "purple cape",      //  5 OBJ_CAPE
    "sword",            //  6 OBJ_SWORD
    "shield",           //  7 OBJ_SHIELD
    "half a scepter",   //  8 OBJ_SCEPTER_A
    "half of scepter",  //  9 OBJ_SCEPTER_B
    "glue",             // 10 OBJ_GLUE
    "inflatable raft",  // 11 OBJ_RAFT
    "bag",              // 12 OBJ_BAG
    "gold coins",       // 13 OBJ_COINS
    "ruby",             // 14 OBJ_RUBY
    "Orb of Wisdom",    // 15 OBJ_ORB
};
