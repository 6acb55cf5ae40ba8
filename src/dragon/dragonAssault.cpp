/*
 * Decides the dragon's turn in one exchange from its anger alone: up to 12 it only warns, above
 * 266 it kills outright, and in between it makes one of three attacks. A first random draw picks
 * the attack, with odds that favour the club above anger 113. A second draw, taken only while the
 * cape is carried, may make the attack miss. Each attack is a row of constants, so attack()
 * handles fire, squeeze and club the same way: it writes a passage, then either raises anger or
 * records the death.
 */
#include "dragon/dragonAssault.hpp"

#include <span>
#include <string_view>

namespace {

using Passage = std::span<const std::string_view>;

constexpr std::string_view BERSERK[] = {
    "The dragon has had enough of you.  In a blind fury he swings his",
    "club at everything within reach, and that includes you.  A",
    "blow you never see coming knocks you off your feet, and still he",
    "does not stop.  He pounds the ground until it splits, and earth",
    "and stones rain down on you in a crushing heap.  When at last the",
    "dragon calms down and looks about for you, there is nothing to",
    "see but a mound of rubble.  You have long been dead by then,",
    "buried deep under the wreckage of his rage.",
};

constexpr std::string_view WARNING[] = {
    "A growl rolls up from deep in the dragon's chest: \"I am not yet",
    "angry enough to bother hurting you.  That will change soon.",
    "There is nothing I hate more than uninvited guests, unless it is",
    "the thieves who come for my treasures.\"  He does not mention",
    "that he stole every one of those treasures himself.",
};
constexpr std::string_view WARNING_UNSEEN[] = {
    "You are lucky that he cannot see you.  But not being able to",
    "see the one who trespasses in his caves irritates the dragon",
    "all the more.",
};

constexpr std::string_view FIRE_MISSED[] = {
    "The flame roars past, a yard to your left.  He cannot see you,",
    "and missing you makes the dragon crosser than ever.",
};
constexpr std::string_view FIRE_BY_SHIELD[] = {
    "You raise your shield and it turns the flame aside.",
    "The dragon squawks in outrage.",
};
constexpr std::string_view FIRE_DEATH[] = {"You have just been roasted to death."};

constexpr std::string_view SQUEEZE_MISSED[] = {
    "His claws close on empty air as you slip out of his grasp",
    "unseen.  That irritates the dragon no end.",
};
constexpr std::string_view SQUEEZE_BY_ARMOR[] = {
    "He squeezes with all his strength, but the suit of armor holds",
    "without a single dent.  At last the dragon lets go of you,",
    "panting and frustrated.",
};
constexpr std::string_view SQUEEZE_DEATH[] = {
    "His grip tightens until your ribs give way, and then your spine.",
    "He does not let go until your whole body is crushed to pulp.",
    "It is a gruesome way to die.",
};

constexpr std::string_view CLUB_MISSED[] = {
    "The club whistles past your ear.  The dragon cannot see what he",
    "is aiming at, and that makes him angrier still.",
};
constexpr std::string_view CLUB_BY_HELMET[] = {
    "The club rings off your helmet like a church bell.  Your ears",
    "hum, but your head is still in one piece.  The dragon is",
    "infuriated to see you standing.",
};
constexpr std::string_view CLUB_DEATH[] = {
    "The club smashes your head like an egg.",
    "You are dead before you hit the ground.",
};

// One of the dragon's three attacks: each has its own chance of missing an
// unseen player and its own piece of gear that stops it.
struct Attack {
  std::string_view announcement;
  double capeBound;  // with the cape, a second draw above this misses
  // Added when the cape makes the attack miss. It is smaller than protectedAnger for every attack,
  // so gear that stops a blow angers the dragon more than dodging it does.
  int missedAnger;
  Passage missed;
  // Carrying this object turns the attack aside whenever the cape did not make it miss.
  ObjectId protection;
  int protectedAnger;
  Passage thwarted;
  Passage death;
  // Stored in playerDead when neither the cape nor the protection saves the player.
  DeathCause cause;
};

constexpr Attack FIRE = {
    "The dragon spits fire at you.",
    0.25,
    3,
    FIRE_MISSED,
    OBJ_SHIELD,
    6,
    FIRE_BY_SHIELD,
    FIRE_DEATH,
    DeathCause::ROASTED,
};
constexpr Attack SQUEEZE = {
    "The dragon attempts to grab you and squeeze you.",
    0.1,
    1,
    SQUEEZE_MISSED,
    OBJ_ARMOR,
    5,
    SQUEEZE_BY_ARMOR,
    SQUEEZE_DEATH,
    DeathCause::SQUEEZED,
};
constexpr Attack CLUB = {
    "The dragon swings his club at your head.",
    0.4,
    6,
    CLUB_MISSED,
    OBJ_HELMET,
    13,
    CLUB_BY_HELMET,
    CLUB_DEATH,
    DeathCause::CLUBBED,
};

// A draw below the fire bound is fire, below the squeeze bound a squeeze,
// anything else the club. A furious dragon reaches for the club more often.
struct AttackOdds {
  double fireBound;
  double squeezeBound;
};
// Example: a draw of 0.5 is a squeeze under ANGRY_ODDS (0.4 to 0.7) but the club under
// FURIOUS_ODDS (0.4 and above).
constexpr AttackOdds ANGRY_ODDS = {0.4, 0.7};
constexpr AttackOdds FURIOUS_ODDS = {0.25, 0.4};

// Bounds are tested in order and strictly, so a draw exactly equal to a bound falls to the next
// attack.
const Attack& chooseAttack(double draw, const AttackOdds& odds) {
  if (draw < odds.fireBound) return FIRE;
  if (draw < odds.squeezeBound) return SQUEEZE;
  return CLUB;
}

void attack(Console& console, Random& random, const ObjectLocations& locations,
            std::int16_t& dragonAnger, PlayerDead& playerDead) {
  // Strictly above 113 counts as furious: anger 113 still uses the angry odds, and 114 uses the
  // furious ones.
  const AttackOdds& odds = dragonAnger > FURY_ANGER_LIMIT ? FURIOUS_ODDS : ANGRY_ODDS;
  const Attack& chosen = chooseAttack(random.next(), odds);
  console.write(chosen.announcement);
  console.endLine();

  // The miss is drawn only for a player the dragon cannot see; a failed miss
  // still leaves the gear to do its work.
  if (isCarried(locations, OBJ_CAPE) && random.next() > chosen.capeBound) {
    writeLines(console, chosen.missed);
    raiseAnger(dragonAnger, chosen.missedAnger);
  } else if (isCarried(locations, chosen.protection)) {
    writeLines(console, chosen.thwarted);
    raiseAnger(dragonAnger, chosen.protectedAnger);
  } else {
    // Neither the cape nor the gear saved the player, and playerDead now reads true for the
    // encounter loop to check.
    writeLines(console, chosen.death);
    playerDead = chosen.cause;
  }
}

}  // namespace

void dragonAssault(Console& console, Random& random, const ObjectLocations& locations,
                   std::int16_t& dragonAnger, PlayerDead& playerDead) {
  // The limits are strict: anger 266 still brings an ordinary attack, and 267 brings the berserk
  // death.
  if (dragonAnger > BERSERK_ANGER_LIMIT) {
    // Nothing the player carries helps now, and there is nothing to draw.
    writeLines(console, BERSERK);
    playerDead = DeathCause::BURIED;
  } else if (dragonAnger > CALM_ANGER_LIMIT) {
    attack(console, random, locations, dragonAnger, playerDead);
  } else {
    // Anger 12 or less: the dragon only warns, adding 1, or 2 with the cape. By warnings alone,
    // anger 0 reaches the attacking range after thirteen warnings, or after seven with the cape (7
    // × 2 = 14).
    writeLines(console, WARNING);
    raiseAnger(dragonAnger, 1);
    if (isCarried(locations, OBJ_CAPE)) {
      writeLines(console, WARNING_UNSEEN);
      raiseAnger(dragonAnger, 1);
    }
  }
}
