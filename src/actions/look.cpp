#include "actions/look.hpp"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "world/roomPresentation.hpp"
#include "world/roomTexts.hpp"

namespace {

constexpr std::string_view ORB_SPEAKS[] = {
    "You suddenly feel very strange.  The Orb of Wisdom",
    "is showing you a place you are not at.",
};

constexpr std::string_view EXIT_VISION = "You will find yourself here if you go ";
constexpr std::string_view OBJECT_VISION_START = "You will find the ";
constexpr std::string_view OBJECT_VISION_END = " if you arrive here.";
constexpr std::string_view DRAGON_VISION = "You see the dragon here.";
constexpr std::string_view SCEPTER_VISION =
    "You see the Scepter of War causing a sword to kill a dragon.";

// Each bound is tested with "r < bound" against one shared draw, in order.
constexpr double SCEPTER_BOUND = 0.1;
constexpr double OBJECT_BOUND = 0.25;
constexpr double DRAGON_BOUND = 0.85;
constexpr double EXIT_BOUND_AFTER_DRAGON_DIES = 0.3;

// Carried and gone objects lie nowhere, so only a room number elsewhere counts.
bool liesElsewhere(ObjectLocation location, RoomId playerRoom) {
  return location > 0 && location != playerRoom;
}

bool noObjectElsewhere(const ObjectLocations& locations, RoomId playerRoom) {
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    if (liesElsewhere(locations[id], playerRoom)) return false;
  }
  return true;
}

}  // namespace

void look(Console& console, Random& random, const ObjectNames& names,
          const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom,
          DragonKilled dragonKilled, const ExitMap& exits) {
  console.endLine();
  showObjectsHere(console, names, locations, playerRoom);
  if (isCarried(locations, OBJ_ORB)) {
    writeLines(console, ORB_SPEAKS);
    console.endLine();
    showOrbVision(console, random, names, locations, playerRoom, dragonRoom, dragonKilled, exits);
  }
  console.endLine();
}

void showOrbVision(Console& console, Random& random, const ObjectNames& names,
                   const ObjectLocations& locations, RoomId playerRoom, RoomId dragonRoom,
                   DragonKilled dragonKilled, const ExitMap& exits) {
  const bool nothingElsewhere = noObjectElsewhere(locations, playerRoom);
  if (dragonKilled && nothingElsewhere) {
    showExitVision(console, random, exits, playerRoom);  // the only vision left: no draw to choose
    return;
  }

  const double r = random.next();
  if (dragonKilled) {
    if (r < EXIT_BOUND_AFTER_DRAGON_DIES) {
      showExitVision(console, random, exits, playerRoom);
    } else {
      showObjectVision(console, random, names, locations, playerRoom);
    }
  } else if (r < SCEPTER_BOUND) {
    showScepterVision(console);
  } else if (!nothingElsewhere && r < OBJECT_BOUND) {
    showObjectVision(console, random, names, locations, playerRoom);
  } else if (r < DRAGON_BOUND) {
    showDragonVision(console, dragonRoom);
  } else {
    showExitVision(console, random, exits, playerRoom);
  }
}

void showExitVision(Console& console, Random& random, const ExitMap& exits, RoomId playerRoom) {
  struct Candidate {
    RoomId room;
    Direction direction;
  };
  std::vector<Candidate> candidates;
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    const std::int16_t exit = exits.at(playerRoom, d);
    // A lake crossing shows its far shore, raft or no raft.
    if (exit != NO_EXIT) candidates.push_back({static_cast<RoomId>(std::abs(exit)), d});
  }
  // A room with no way out has nothing beyond it to show; only the kingdom
  // and the black hole are such rooms, and no one looks from either.
  if (candidates.empty()) return;

  const Candidate& seen = candidates[randomIndex(random, static_cast<int>(candidates.size()))];
  describeRoom(console, seen.room);
  console.write(EXIT_VISION);
  console.write(directionWord(seen.direction));
  console.writeChar('.');
  console.endLine();
}

void showObjectVision(Console& console, Random& random, const ObjectNames& names,
                      const ObjectLocations& locations, RoomId playerRoom) {
  std::vector<ObjectId> candidates;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    if (liesElsewhere(locations[id], playerRoom)) candidates.push_back(id);
  }
  if (candidates.empty()) return;  // never chosen then; kept safe for any caller

  // One pick per object, so a room with several objects is seen more often.
  const ObjectId seen = candidates[randomIndex(random, static_cast<int>(candidates.size()))];
  describeRoom(console, static_cast<RoomId>(locations[seen]));
  console.write(OBJECT_VISION_START);
  console.write(names[seen]);
  console.write(OBJECT_VISION_END);
  console.endLine();
}

void showDragonVision(Console& console, RoomId dragonRoom) {
  // The dragon's room is shown even when it is the player's own.
  describeRoom(console, dragonRoom);
  console.write(DRAGON_VISION);
  console.endLine();
}

void showScepterVision(Console& console) {
  console.write(SCEPTER_VISION);
  console.endLine();
}
