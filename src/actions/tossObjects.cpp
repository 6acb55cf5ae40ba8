#include "actions/tossObjects.hpp"

#include <string>
#include <string_view>

#include "actions/getObjects.hpp"
#include "console/ask.hpp"

namespace {

constexpr std::string_view NOTHING_TO_TOSS = "You don't have anything to throw away!";
constexpr std::string_view ASK_TOSS = "Do you want to get rid of the ";
constexpr std::string_view OVER_LIMIT = "You can't hold as much as you now have!";
constexpr std::string_view ASK_SHED = "Will you get rid of the ";

constexpr Complaint TOSS_COMPLAINT = {"Answer yes or no please!", BellPlace::AFTER_TEXT};
constexpr Complaint SHED_COMPLAINT = {"Answer yes or no!", BellPlace::AFTER_TEXT};

void writeWithBell(Console& console, std::string_view text) {
  console.write(text);
  console.writeChar(BELL);
  console.endLine();
}

}  // namespace

void tossObjects(Console& console, const ObjectNames& names, ObjectLocations& locations,
                 RoomId playerRoom) {
  console.endLine();

  bool anythingCarried = false;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) anythingCarried |= isCarried(locations, id);
  if (!anythingCarried) {
    writeWithBell(console, NOTHING_TO_TOSS);
    console.endLine();
    return;
  }

  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    if (!isCarried(locations, id)) continue;
    if (askYesNo(console, std::string(ASK_TOSS) + names[id] + "? ", TOSS_COMPLAINT)) {
      locations[id] = playerRoom;
    }
  }

  // Dropping the bag with full hands: every held object is asked about in
  // each round, even after enough have gone, and the rounds go on until the
  // hands hold no more than GET would have let them.
  while (!isCarried(locations, OBJ_BAG) && heldObjectsCarried(locations) > HAND_LIMIT) {
    writeWithBell(console, OVER_LIMIT);
    for (ObjectId id = LAST_WORN_OBJECT + 1; id <= OBJECT_COUNT; ++id) {
      if (!isCarried(locations, id)) continue;
      if (askYesNo(console, std::string(ASK_SHED) + names[id] + "? ", SHED_COMPLAINT)) {
        locations[id] = playerRoom;
      }
    }
  }
  console.endLine();
}
