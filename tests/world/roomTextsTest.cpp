/*
 * Checks each room's text from roomText against a table of fixed opening lines and line counts,
 * then against layout rules: width, no trailing blank and two spaces after a full stop. Further
 * tests require every line to be unique across all rooms and check that describeRoom writes the
 * text plus one empty line.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scripted/scriptedConsole.hpp"
#include "world/roomTexts.hpp"

namespace {

// opening must equal the room's first line exactly; lines is the exact number of lines in its
// text.
struct RoomTextRule {
  RoomId room;
  const char* opening;
  std::size_t lines;
};

// The fixed opening of every room and the number of lines its text has.
constexpr RoomTextRule RULES[] = {
    {1, "You are back in the kingdom of Qwerty.", 1},
    {2, "You are in front of the entrance to a cave.", 2},
    {3, "You are in the mouth of a cave.", 2},
    {4, "You are at a dead end.", 1},
    {5, "You are in the dragon's torture chamber.", 3},
    {6, "You are in a black hole", 4},
    {7, "You are in a small corridor", 3},
    {8, "You are on a high mountain ledge", 2},
    {9, "You are in a black forest.", 4},
    {10, "You are in a barren land.", 2},
    {11, "You are in the dragon's kitchen.", 3},
    {12, "You are at the top of a pit.  It smells terrible.", 1},
    {13, "You are at the bottom of a pit", 2},
    {14, "You are on the shore of a large, foul smelling lake.", 1},
    {15, "You are in a large cavern strewn with human remains.", 1},
    {16, "You are in a small cavern filled with bats.", 1},
    {17, "You are in a deep gully.", 1},
    {18, "You are in a dark cave.  You can't see much.", 1},
    {19, "You are in the dragon's dining room.", 2},
    {20, "You are in a garbage dump", 3},
    {21, "You are in a tunnel.", 1},
    {22, "You are at a place where a tunnel turns a corner.", 1},
    {23, "You are in a warp.", 1},
    {24, "You are in a boneyard.", 3},
    {25, "You are on a rocky mountainside.", 1},
    {26, "You are in the dragon's sauna.", 3},
    {27, "You are standing on burning sands.", 1},
    {28, "You are in the dragon's horde where his treasures are stored.", 3},
    {29, "You are in an open area.", 1},
    {30, "You are on a footpath beside an awful smelling lake.", 1},
    {31, "You are in a chasm at the edge of a hole.", 1},
    {32, "You are at the edge of a polluted spring.", 1},
    {33, "You are in a very muddy swamp.", 4},
    {34, "You are in the tomb of the dragon's parents.", 2},
    {35, "You are on top of a smoldering volcano.", 1},
    {36, "You are in the dragon's dental lab.", 3},
    {37, "You are in the dragon's target practice area.", 6},
    {38, "You are on an old lava flow.", 1},
    {39, "You are in an abandoned camp.", 2},
    {40, "You are in a long hallway lined with skulls.", 1},
    {41, "You have stumbled into a warp.", 1},
    {42, "You are in the dragon's temple.", 3},
    {43, "You are in a passageway decorated with skeletons.", 1},
    {44, "You are in the dragon's dungeon.", 4},
    {45, "You are in a maze.", 1},
    {46, "You are in a twisty maze.", 1},
    {47, "You are in a labyrinth.", 1},
    {48, "You are at the bottom of a gorge.", 1},
    {49, "You are in a dark cavern.  It's hard to see anything.", 1},
    {50, "You are in the dragon's bedroom.", 5},
};

TEST(RoomTexts, EveryRoomHasItsOpeningLineCountAndWidth) {
  // The table size is tied to ROOM_COUNT at compile time, so a room added without a rule fails the
  // build.
  static_assert(std::size(RULES) == ROOM_COUNT);
  for (const RoomTextRule& rule : RULES) {
    SCOPED_TRACE(rule.room);
    const auto text = roomText(rule.room);
    // A wrong count ends the whole test here, not just this room, so text[0] is never read from an
    // empty text.
    ASSERT_EQ(text.size(), rule.lines);
    EXPECT_EQ(text[0], rule.opening);
    for (const std::string_view line : text) {
      // 65 is the widest line the game's console prose may have.
      EXPECT_LE(line.size(), 65u) << line;
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line.back(), ' ') << "no trailing blank: " << line;
      // A full stop inside a line is followed by two spaces.
      for (std::size_t dot = line.find(". "); dot != std::string_view::npos;
           dot = line.find(". ", dot + 1)) {
        // For "pit.  It smells", find stops at the dot and substr gives ".  ", which passes. A
        // single space, as in ". It", gives ". I" and fails. The search starts again at dot + 1,
        // so each full stop is checked once.
        EXPECT_EQ(line.substr(dot, 3), ".  ") << line;
      }
    }
  }
}

// emplace keeps the first room for a line, so where->second names the earlier room. A line
// repeated within one room fails too.
TEST(RoomTexts, NoTwoRoomsShareALine) {
  std::map<std::string_view, RoomId> seen;
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    for (const std::string_view line : roomText(room)) {
      const auto [where, inserted] = seen.emplace(line, room);
      EXPECT_TRUE(inserted) << "rooms " << where->second << " and " << room << ": " << line;
    }
  }
}

// Rooms outside 1 to ROOM_COUNT, here 0 and 51, write no text but still write the empty line. Room
// 2's second line is taken from roomText itself, so only its opening and the line breaks are fixed
// here.
TEST(DescribeRoom, WritesTheTextAndOneEmptyLine) {
  const struct {
    RoomId room;
    std::string screen;
  } CASES[] = {
      {1, "You are back in the kingdom of Qwerty.\n\n"},  // home: one line
      {12, "You are at the top of a pit.  It smells terrible.\n\n"},
      {2, "You are in front of the entrance to a cave.\n" + std::string(roomText(2)[1]) + "\n\n"},
      {0, "\n"},   // no such room: only the empty line
      {51, "\n"},  // nor this
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.room);
    ScriptedConsole console;
    describeRoom(console, c.room);
    describeRoom(console, c.room);  // the same twice: texts depend on nothing
    // Two calls must give the same screen twice over.
    EXPECT_EQ(console.screen(), c.screen + c.screen);
  }
}

}  // namespace
