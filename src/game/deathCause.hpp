#pragma once

#include <string_view>

// Every way the game can kill the player. The names are what a record of the
// player's deaths shows, one per way, however the death's own text tells it.
enum class DeathCause {
  NONE,            // the player lives
  DROWNED,         // waded into the lake without the raft
  BLACK_HOLE,      // walked into the black hole
  BURNING_SANDS,   // walked onto the burning sands without the golden shoes
  GLUED_DOWN,      // a repair without both halves of the scepter
  ROASTED,         // the dragon's fire, with no shield
  SQUEEZED,        // the dragon's squeeze, with no armor
  CLUBBED,         // the dragon's club, with no helmet
  BURIED,          // the berserk dragon, whom nothing stops
  SUNK_WITH_LAND,  // the glue fight, which takes the dragon and the land too
};

constexpr std::string_view deathCauseName(DeathCause cause) {
  switch (cause) {
    case DeathCause::NONE:
      break;
    case DeathCause::DROWNED:
      return "Drowned in the lake";
    case DeathCause::BLACK_HOLE:
      return "Crushed in the black hole";
    case DeathCause::BURNING_SANDS:
      return "Burned up on the sands";
    case DeathCause::GLUED_DOWN:
      return "Glued to the ground";
    case DeathCause::ROASTED:
      return "Roasted by the dragon";
    case DeathCause::SQUEEZED:
      return "Squeezed by the dragon";
    case DeathCause::CLUBBED:
      return "Clubbed by the dragon";
    case DeathCause::BURIED:
      return "Buried by the raging dragon";
    case DeathCause::SUNK_WITH_LAND:
      return "Sunk in the lava with the dragon";
  }
  return "";
}
