#pragma once

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"

inline constexpr std::int16_t CALM_ANGER_LIMIT = 12;
inline constexpr std::int16_t FURY_ANGER_LIMIT = 113;
inline constexpr std::int16_t BERSERK_ANGER_LIMIT = 266;

// The dragon's answer to one exchange: a warning, fire, a squeeze or the club,
// or a berserk fury, as its anger decides.
void dragonAssault(Console& console, Random& random, const ObjectLocations& locations,
                   std::int16_t& dragonAnger, PlayerDead& playerDead);
