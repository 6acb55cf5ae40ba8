#include "actions/repairScepter.hpp"

#include <string_view>

#include "world/objects.hpp"

namespace {

constexpr std::string_view NO_GLUE = "You can't fix anything without glue!";

constexpr std::string_view REPAIRED[] = {
    "The magic glue repairs the scepter so completely",
    "that it looks like it has never been broken.",
};

constexpr std::string_view GLUE_ACCIDENT[] = {
    "You twist and tug at the glue's stuck cap until it gives at last.",
    "The glue gushes out all over you and sets you fast to the ground.",
    "When the dragon comes by later, he is much amused to find you.",
    "He leaves you where you are as a decoration for his lair, and",
    "there you stay, unable to move, until you die of thirst.",
};

}  // namespace

void repairScepter(Console& console, ObjectNames& names, ObjectLocations& locations,
                   PlayerDead& playerDead) {
  console.endLine();
  // The glue is looked for first, so a second repair, which finds it gone,
  // is told there is no glue rather than glued to the floor.
  if (!isCarried(locations, OBJ_GLUE)) {
    console.writeChar(BELL);
    console.write(NO_GLUE);
    console.endLine();
  } else if (isCarried(locations, OBJ_SCEPTER_A) && isCarried(locations, OBJ_SCEPTER_B)) {
    writeLines(console, REPAIRED);
    // Object 8 becomes the whole scepter; object 9 and the glue leave the
    // world, and object 9 being gone is what marks the repair.
    names[OBJ_SCEPTER_A] = SCEPTER_OF_WAR_NAME;
    locations[OBJ_SCEPTER_B] = GONE;
    locations[OBJ_GLUE] = GONE;
  } else {
    writeLines(console, GLUE_ACCIDENT);
    playerDead = DeathCause::GLUED_DOWN;
  }
  console.endLine();
}
