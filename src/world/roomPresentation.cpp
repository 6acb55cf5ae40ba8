#include "world/roomPresentation.hpp"

#include <array>
#include <string_view>

namespace {

// In direction order.
constexpr std::array<std::string_view, DIRECTION_COUNT> DIRECTION_WORDS = {
    "up", "down", "north", "south", "east", "west",
};

}  // namespace

std::string_view directionWord(Direction direction) { return DIRECTION_WORDS[direction - 1]; }

WaySet waysOutOf(const ExitMap& exits, RoomId room) {
  WaySet ways = 0;
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    if (exits.at(room, d) != NO_EXIT) ways |= static_cast<WaySet>(1u << (d - 1));
  }
  return ways;
}

void showExits(Console& console, const ExitMap& exits, RoomId room) {
  console.write("You may go: ");
  // The line names the very ways that the questions are told of.
  const WaySet ways = waysOutOf(exits, room);
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    if ((ways >> (d - 1) & 1u) == 0) continue;
    console.write(directionWord(d));
    console.writeChar(' ');  // every word, the last too, is followed by a blank
  }
  // The line feed before the line end leaves one empty line under the list.
  console.writeChar('\n');
  console.endLine();
}

void showObjectsHere(Console& console, const ObjectNames& names, const ObjectLocations& locations,
                     RoomId room) {
  console.write("The objects here are: ");
  // Starting the count at 2 leaves room for the header: three names on the
  // first line, five on each line after it.
  int count = 2;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    if (locations[id] != room) continue;
    console.write(names[id]);
    console.writeChar(',');
    ++count;
    if (count % 5 == 0) console.endLine();
  }
  if (count == 2) {
    console.write("nothing");
    console.endLine();
  } else if (count % 5 != 0) {
    console.endLine();
  }
  console.endLine();
}
