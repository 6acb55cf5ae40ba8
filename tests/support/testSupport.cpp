/*
 * Shared helpers for the tests: a baseline game state, the screen of one room's description, line
 * splitting, column counting and reading a whole file.
 */
#include "support/testSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "world/exitMap.hpp"
#include "world/objects.hpp"
#include "world/roomTexts.hpp"

GameState makeState() {
  GameState s;
  s.exits = INITIAL_EXITS;
  for (ObjectId id = 1; id <= OBJECT_COUNT; ++id) {
    s.objectNames[id] = INITIAL_OBJECT_NAMES[id - 1];
    // Every object starts in room 4 and the dragon in room 50, a fixed layout each test may
    // adjust.
    s.objectLocation[id] = 4;
  }
  s.playerRoom = START_ROOM;
  s.dragonRoom = 50;
  return s;
}

std::string roomScreen(RoomId room) {
  ScriptedConsole console;
  describeRoom(console, room);
  return console.screen();
}

// A trailing "\n" adds no empty last line: "a\n\nb" gives "a", "", "b", but "a\n" gives only "a".
std::vector<std::string> splitLines(std::string_view screen) {
  std::vector<std::string> lines;
  while (!screen.empty()) {
    const auto end = screen.find('\n');
    lines.emplace_back(screen.substr(0, end));
    if (end == std::string_view::npos) break;
    screen.remove_prefix(end + 1);
  }
  return lines;
}

std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) {
    // Counts characters, not bytes: a two-byte UTF-8 letter adds one column.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
  }
  return count;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
