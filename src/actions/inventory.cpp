#include "actions/inventory.hpp"

#include <string_view>

namespace {

constexpr std::string_view YOU_HAVE = "You have: ";
constexpr std::string_view NOTHING = "nothing";
constexpr char SEPARATOR = '|';
constexpr int NAMES_PER_LINE = 5;

}  // namespace

void showInventory(Console& console, const ObjectNames& names, const ObjectLocations& locations) {
  console.endLine();
  console.write(YOU_HAVE);
  // Starting the count at 1 lets the header take the place of one name:
  // four names on the first line, five on each line after it.
  int count = 1;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    if (!isCarried(locations, id)) continue;
    console.write(names[id]);
    console.writeChar(SEPARATOR);
    ++count;
    if (count % NAMES_PER_LINE == 0) console.endLine();
  }
  if (count == 1) {
    console.write(NOTHING);
    console.endLine();
  } else if (count % NAMES_PER_LINE != 0) {
    console.endLine();
  }
  console.endLine();
}
