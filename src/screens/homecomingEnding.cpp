#include "screens/homecomingEnding.hpp"

#include <initializer_list>

#include "screens/endingTexts.hpp"

namespace {

bool carriesAny(const ObjectLocations& locations, std::initializer_list<ObjectId> objects) {
  for (const ObjectId id : objects) {
    if (isCarried(locations, id)) return true;
  }
  return false;
}

// The first rule that matches decides, so the order is the ranking: the
// crown outranks everything, the Orb everything but the crown, and an
// object that a matching rule does not ask about changes nothing.
Ending chooseEnding(const ObjectLocations& locations, bool scepterOfWar,
                    DragonKilled dragonKilled) {
  using enum Ending;
  const auto carries = [&](ObjectId id) { return isCarried(locations, id); };

  if (carries(OBJ_CROWN)) {
    if (carries(OBJ_ORB) && scepterOfWar && dragonKilled) return BELOVED_KING;
    if (carries(OBJ_ORB) && scepterOfWar) return WARY_KING;
    if (carries(OBJ_ORB)) return SHORT_REIGNING_KING;
    if (scepterOfWar) return DEPOSED_KING;
    if (dragonKilled) return BETRAYED_KING;
    return CAPTURED_KING;
  }
  if (carries(OBJ_ORB)) return scepterOfWar ? MILITARY_ADVISOR : ADVICE_COLUMNIST;
  // Either half, whole or not, or any piece of war gear.
  if (carriesAny(locations,
                 {OBJ_SCEPTER_A, OBJ_SCEPTER_B, OBJ_ARMOR, OBJ_SHIELD, OBJ_HELMET, OBJ_SWORD})) {
    return SOLDIER;
  }
  if (carriesAny(locations, {OBJ_COINS, OBJ_RUBY})) return RICH_VICTIM;
  if (carries(OBJ_SHOES)) return TRACK_STAR;
  if (carries(OBJ_GLUE)) return REPAIR_SHOP;
  // A dragon-slayer is a hero whatever odds and ends remain in hand.
  if (dragonKilled) return DRAGON_SLAYER_HERO;
  if (carries(OBJ_RAFT)) return FERRYMAN;
  if (carries(OBJ_CAPE)) return MAGICIAN;
  if (carries(OBJ_BAG)) return PETTY_THIEF;
  return COWARDS_EXILE;
}

}  // namespace

Ending showHomecomingEnding(Console& console, const ObjectLocations& locations,
                            DragonKilled dragonKilled) {
  const bool scepterOfWar = holdsScepterOfWar(locations);
  const Ending ending = chooseEnding(locations, scepterOfWar, dragonKilled);
  const EndingText& text = endingText(ending);

  bool variantHolds = false;
  switch (text.variantBy) {
    case VariantBy::NOTHING:
      break;
    case VariantBy::DRAGON_ALIVE:
      variantHolds = !dragonKilled;
      break;
    case VariantBy::SCEPTER_OF_WAR:
      variantHolds = scepterOfWar;
      break;
  }

  writeLines(console, text.opening);
  writeLines(console, variantHolds ? text.ifTrue : text.ifFalse);
  console.endLine();
  return ending;
}
