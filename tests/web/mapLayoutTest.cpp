#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/gameState.hpp"
#include "world/exitMap.hpp"

namespace {

// The page's map draws every room in a cell of web/mapLayout.json, which is
// data made once for this exit map. Its checks here hold it to the map.
struct Layout {
  int columns = 0;
  int rows = 0;
  std::map<RoomId, std::pair<int, int>> cells;  // room -> (column, row)
};

Layout readLayout() {
  std::ifstream file(std::filesystem::path(GRIMDELVE_TEST_DATA).parent_path() / "web" /
                     "mapLayout.json");
  std::stringstream text;
  text << file.rdbuf();
  const std::string json = text.str();
  Layout layout;
  std::smatch size;
  if (std::regex_search(json, size, std::regex(R"re("columns":\s*(\d+),\s*"rows":\s*(\d+))re"))) {
    layout.columns = std::stoi(size[1]);
    layout.rows = std::stoi(size[2]);
  }
  const std::regex cell(R"re("(\d+)":\s*\[(\d+),\s*(\d+)\])re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), cell); it != std::sregex_iterator();
       ++it) {
    const auto room = static_cast<RoomId>(std::stoi((*it)[1]));
    EXPECT_FALSE(layout.cells.contains(room)) << "room " << room << " is placed twice";
    layout.cells[room] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
  }
  // The page puts the file inside a <script> element.
  EXPECT_EQ(json.find('<'), std::string::npos);
  return layout;
}

// Columns follow DIRECTION_LETTERS; up and down have no compass bearing.
constexpr std::array<std::pair<int, int>, DIRECTION_COUNT> BEARINGS = {
    {{0, 0}, {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}}};

}  // namespace

TEST(MapLayout, PlacesEveryRoomOnceInACellOfItsOwn) {
  const Layout layout = readLayout();
  ASSERT_EQ(layout.cells.size(), static_cast<std::size_t>(ROOM_COUNT));
  std::set<std::pair<int, int>> taken;
  for (const auto& [room, cell] : layout.cells) {
    EXPECT_GE(room, 1);
    EXPECT_LE(room, ROOM_COUNT);
    EXPECT_TRUE(cell.first >= 0 && cell.first < layout.columns) << "room " << room;
    EXPECT_TRUE(cell.second >= 0 && cell.second < layout.rows) << "room " << room;
    EXPECT_TRUE(taken.insert(cell).second) << "room " << room << " shares a cell";
  }
}

TEST(MapLayout, HomeLiesSouthOfTheCaveAndMostCompassWaysPointTheirWay) {
  const Layout layout = readLayout();
  ASSERT_EQ(layout.cells.size(), static_cast<std::size_t>(ROOM_COUNT));
  const auto at = [&](RoomId room) { return layout.cells.at(room); };
  // Home lies just south of the cave's entrance, and the cave's mouth north.
  EXPECT_EQ(at(HOME_ROOM), std::make_pair(at(START_ROOM).first, at(START_ROOM).second + 1));
  EXPECT_EQ(at(3), std::make_pair(at(START_ROOM).first, at(START_ROOM).second - 1));
  // The cave cannot be drawn true (its ways bend and loop), but a map whose
  // arrows mostly point against their words would mislead more than help.
  int ways = 0;
  int wrong = 0;
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    for (Direction d = 3; d <= DIRECTION_COUNT; ++d) {
      const RoomId to = static_cast<RoomId>(std::abs(INITIAL_EXITS.at(room, d)));
      if (to == NO_EXIT || to == room) continue;
      ++ways;
      const auto [dx, dy] = BEARINGS[d - 1];
      const int along =
          (at(to).first - at(room).first) * dx + (at(to).second - at(room).second) * dy;
      if (along <= 0) ++wrong;
    }
  }
  EXPECT_LE(wrong * 5, ways) << wrong << " of " << ways << " compass ways point wrong";
}
