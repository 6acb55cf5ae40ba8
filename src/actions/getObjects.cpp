#include "actions/getObjects.hpp"

#include <string>
#include <string_view>

#include "console/ask.hpp"

namespace {

constexpr std::string_view NOTHING_TO_GET = "There is nothing here to get!";
constexpr std::string_view ASK_GET = "Do you want to get the ";
constexpr std::string_view NOW_WEARING = "You are now wearing the ";
constexpr std::string_view NOW_HOLDING = "You are now holding the ";
constexpr std::string_view HANDS_FULL = "You can't hold any more!";

// The two passes complain differently, and sound the bell at opposite ends.
constexpr Complaint WORN_COMPLAINT = {"Respond with yes or no please!", BellPlace::AFTER_TEXT};
constexpr Complaint HELD_COMPLAINT = {"Respond with yes or no!", BellPlace::BEFORE_TEXT};

bool offer(Console& console, const std::string& name, const Complaint& complaint) {
  return askYesNo(console, std::string(ASK_GET) + name + "? ", complaint);
}

void announce(Console& console, std::string_view message, const std::string& name) {
  console.write(message);
  console.write(name);
  console.writeChar('.');
  console.endLine();
}

}  // namespace

int heldObjectsCarried(const ObjectLocations& locations) {
  int held = 0;
  for (ObjectId id = LAST_WORN_OBJECT + 1; id <= OBJECT_COUNT; ++id) {
    held += isCarried(locations, id) ? 1 : 0;
  }
  return held;
}

void getObjects(Console& console, const ObjectNames& names, ObjectLocations& locations,
                RoomId playerRoom) {
  console.endLine();

  bool anythingHere = false;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) anythingHere |= locations[id] == playerRoom;
  if (!anythingHere) {
    console.writeChar(BELL);
    console.write(NOTHING_TO_GET);
    console.endLine();
    console.endLine();
    return;
  }

  // Worn things take no hands, so nothing limits them.
  for (ObjectId id = 1; id <= LAST_WORN_OBJECT; ++id) {
    if (locations[id] != playerRoom) continue;
    if (offer(console, names[id], WORN_COMPLAINT)) {
      announce(console, NOW_WEARING, names[id]);
      locations[id] = CARRIED;
    }
  }

  // The limit is fixed before the held pass, so objects offered before the
  // bag still count against two hands; taking the bag lifts it for the rest.
  int limit = isCarried(locations, OBJ_BAG) ? BAG_LIMIT : HAND_LIMIT;
  int held = heldObjectsCarried(locations);

  for (ObjectId id = LAST_WORN_OBJECT + 1; id <= OBJECT_COUNT; ++id) {
    if (locations[id] != playerRoom) continue;
    if (!offer(console, names[id], HELD_COMPLAINT)) continue;
    if (id == OBJ_BAG) limit = BAG_LIMIT;  // so the bag itself always fits
    if (held < limit) {
      announce(console, NOW_HOLDING, names[id]);
      locations[id] = CARRIED;
      ++held;
    } else {
      console.write(HANDS_FULL);
      console.writeChar(BELL);
      console.endLine();
    }
  }
  console.endLine();
}
