/*
 * Runs the player's attack on the dragon: a numbered menu of bare hands and every carried object
 * past the worn ones, asked until a listed number comes, then an outcome picked by the weapon and
 * whether the Scepter of War is held. The sword with the Scepter kills the dragon, scepter A with
 * it pokes him, the glue ends the land and the player, and anything else beats him. A poke or a
 * beating raises the anger a second time when the cape is carried; results go back through
 * dragonAnger, dragonKilled and playerDead.
 */
#include "dragon/attackDragon.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/ask.hpp"

namespace {

constexpr std::string_view MENU_HEADER = "You may attack the dragon with one of the following:";
constexpr std::string_view OPTION_SEPARATOR = "...";
constexpr int OPTION_NUMBER_WIDTH = 3;
constexpr std::string_view WHICH_WEAPON = "Enter the number of the weapon you want to use: ";
constexpr Complaint NOT_LISTED = {
    "You only have the listed weapons!", BellPlace::BEFORE_TEXT,
    "You must enter the number of the weapon that you want to attack the dragon with!"};

constexpr std::string_view BARE_HANDS = "your bare hands.";
// Labels are cut to 20 bytes counting "the " and the full stop: a 17-character name makes 22 bytes
// and loses its last letter and the stop.
constexpr std::size_t MAX_LABEL_LENGTH = 20;

constexpr std::string_view ATTACK_WITH = "You attack the dragon with ";

constexpr std::string_view DRAGON_SLAIN[] = {
    "The Scepter of War flares in your other hand.  The sword tears",
    "itself from your grip, leaps at the dragon and sinks to the hilt",
    "in the one soft spot under his left foreleg.  The dragon shrieks",
    "once, staggers and falls dead with a crash that shakes the earth.",
    "The sword pulls itself out of the carcass, wipes itself clean on",
    "his scales and floats gently back into your hands.",
    "Congradulations, you have just killed the dragon.",
};

constexpr std::string_view POKE_WITH = "You poke the dragon in a soft spot with ";
constexpr std::string_view POKED[] = {
    "The dragon yelps with pain, and now he is openly hostile.",
    "That was not a wise thing to do.",
};
constexpr std::string_view POKED_UNSEEN[] = {
    "Being poked by someone he cannot see makes the dragon angrier",
    "still.  He snaps and claws at the empty air around him.",
};

constexpr std::string_view GLUE_FIGHT[] = {
    "The cap pops off the bottle of glue as it hits the dragon, and",
    "the glue drenches you both.  In a moment you are stuck fast to",
    "the ground, and to the dragon, and he to you.",
    "The dragon struggles to break free, and his thrashing shakes",
    "everything around you, then the mountains, then the whole land.",
    "The earth splits open, and lava boils up through the cracks.",
    "Every living thing that can still run flees for its life.",
    "You and the dragon cannot run.  The lava wells up on every side,",
    "and for all your struggling neither of you can move an inch.",
    "The dragon dies with a last furious roar, and you die with him.",
    "The land is left empty, and for a hundred years nothing stirs",
    "in it but the smoke rising from the cooling rock.",
};

// The weapon's label goes in the middle of the second line.
constexpr std::string_view BEATING_FIRST =
    "You put all your strength into it and beat on the dragon";
constexpr std::string_view BEATING_WITH = "with ";
constexpr std::string_view BEATING_REST = "  The blows do him no harm at all,";
constexpr std::string_view BEATING_LAST = "but he is starting to find you rather irritating.";
constexpr std::string_view BEATEN_UNSEEN[] = {
    "Being struck by something he cannot see annoys the dragon",
    "even more than being struck at all.",
};

constexpr int POKE_ANGER = 13;
constexpr int BEATING_ANGER = 1;

// Bare hands first, then every held object carried, in object order. Worn
// objects are no weapons.
std::vector<WeaponOption> buildWeaponMenu(const ObjectNames& names,
                                          const ObjectLocations& locations) {
  std::vector<WeaponOption> menu;
  // Bare hands carry id 0 and, as the last branch of attackDragon says, end in a beating.
  menu.push_back({std::string(BARE_HANDS), 0});
  // Ids run up to OBJECT_COUNT inclusive, so names is indexed with OBJECT_COUNT itself.
  for (ObjectId id = LAST_WORN_OBJECT + 1; id <= OBJECT_COUNT; ++id) {
    if (!isCarried(locations, id)) continue;
    std::string label = "the " + names[id] + ".";
    label.resize(std::min(label.size(), MAX_LABEL_LENGTH));
    menu.push_back({std::move(label), static_cast<std::int16_t>(id)});
  }
  return menu;
}

void writeMenu(Console& console, const std::vector<WeaponOption>& menu) {
  console.write(MENU_HEADER);
  console.endLine();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    // Shown numbers start at 1, one above the menu index; chooseWeapon takes the one back off.
    console.writeInt(static_cast<int>(i + 1), OPTION_NUMBER_WIDTH);
    console.write(OPTION_SEPARATOR);
    console.write(menu[i].label);
    console.endLine();
  }
}

// Asks until a listed number is typed. A line that holds no number at all is
// refused like any number off the menu.
const WeaponOption& chooseWeapon(Console& console, const std::vector<WeaponOption>& menu) {
  // With nothing in hand there is nothing to choose.
  if (menu.size() == 1) return menu.front();
  Question question{QuestionKind::WEAPON};
  // The labels go in menu order, matching the numbers the menu shows.
  for (const WeaponOption& option : menu) question.weapons.push_back(option.label);
  const std::optional<std::int16_t> number = askUntilTaken(
      console, question,
      [&] {
        // The whole menu comes again with every asking.
        writeMenu(console, menu);
        console.write(WHICH_WEAPON);
      },
      [&] { return console.readNumber(); },
      [&](const std::optional<std::int16_t>& n) {
        // No number, or one outside 1 to the menu's size, gets NOT_LISTED; nullptr takes the
        // answer. With three options, 0 and 4 are refused and 2 picks menu[1].
        const bool listed = n && *n >= 1 && *n <= static_cast<int>(menu.size());
        return listed ? nullptr : &NOT_LISTED;
      });
  // The check above takes only 1 to menu.size(), so the number is set here and number - 1 is a
  // valid index.
  return menu[static_cast<std::size_t>(*number - 1)];
}

}  // namespace

void attackDragon(Console& console, const ObjectNames& names, const ObjectLocations& locations,
                  bool holdsScepterOfWar, std::int16_t& dragonAnger, DragonKilled& dragonKilled,
                  PlayerDead& playerDead) {
  const std::vector<WeaponOption> menu = buildWeaponMenu(names, locations);
  const WeaponOption& weapon = chooseWeapon(console, menu);
  console.write(ATTACK_WITH);
  console.write(weapon.label);
  console.endLine();

  // Carrying the cape makes the player unseen; it matters only for the poke and the beating, not
  // for the kill or the glue.
  const bool unseen = isCarried(locations, OBJ_CAPE);
  // Without the Scepter of War held, the sword and scepter A fall through to the beating like any
  // other weapon.
  if (weapon.objectId == OBJ_SWORD && holdsScepterOfWar) {
    writeLines(console, DRAGON_SLAIN);
    dragonKilled = true;
  } else if (weapon.objectId == OBJ_SCEPTER_A && holdsScepterOfWar) {
    console.write(POKE_WITH);
    console.write(weapon.label);
    console.endLine();
    writeLines(console, POKED);
    // A poke passes POKE_ANGER, 13, to raiseAnger, and passes it once more when unseen; a beating
    // passes BEATING_ANGER, 1, the same way.
    raiseAnger(dragonAnger, POKE_ANGER);
    if (unseen) {
      writeLines(console, POKED_UNSEEN);
      raiseAnger(dragonAnger, POKE_ANGER);
    }
  } else if (weapon.objectId == OBJ_GLUE) {
    // The only way anger turns negative: the main loop reads it as the end
    // of the land and writes no tombstone.
    writeLines(console, GLUE_FIGHT);
    // The glue sets dragonKilled along with the negative anger, so both the dragon's death and the
    // land's are reported.
    dragonKilled = true;
    dragonAnger = LAND_DESTROYED;
    playerDead = DeathCause::SUNK_WITH_LAND;
  } else {
    // Bare hands, the unrepaired halves, the sword without the Scepter of
    // War, and everything else in hand. The weapon's label breaks the
    // passage's lines, so they are written and marked one by one.
    console.beginPassage();
    console.write(BEATING_FIRST);
    console.endLine();
    console.write(BEATING_WITH);
    console.write(weapon.label);
    // BEATING_REST opens with two spaces, so "with your bare hands." is followed on the same line
    // by "  The blows do him no harm at all,".
    console.write(BEATING_REST);
    console.endLine();
    console.write(BEATING_LAST);
    console.endLine();
    console.endPassage();
    raiseAnger(dragonAnger, BEATING_ANGER);
    if (unseen) {
      writeLines(console, BEATEN_UNSEEN);
      raiseAnger(dragonAnger, BEATING_ANGER);
    }
  }
}
