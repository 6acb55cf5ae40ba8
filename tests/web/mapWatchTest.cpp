#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainLoop.hpp"
#include "mapWatch.hpp"
#include "scripted/scriptedConsole.hpp"
#include "scripted/scriptedRandom.hpp"

namespace {

// One report as the test compares it: the room, the way into it, and what
// the map is told of the room.
struct Seen {
  RoomId room;
  RoomId from;
  char way;  // the direction's letter, or '-'
  std::uint8_t waysNamed;
  bool newGame;
  bool died;
  std::string firstLine;

  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.room << " from " << s.from << " " << s.way << " ways " << int(s.waysNamed)
             << (s.newGame ? " new" : "") << (s.died ? " died" : "") << " \"" << s.firstLine
             << "\"}";
}

class RecordingWatch final : public MapWatch {
 public:
  std::vector<Seen> seen;

 protected:
  void report(const MapStep& step) override {
    const char way = step.direction == 0 ? '-' : DIRECTION_LETTERS[step.direction - 1];
    seen.push_back({step.room, step.from, way, step.waysNamed, step.newGame, step.died,
                    std::string(step.firstLine)});
  }
};

// Bits of waysNamed, by the letters of the directions.
std::uint8_t ways(std::string_view letters) {
  std::uint8_t bits = 0;
  for (const char c : letters) bits |= static_cast<std::uint8_t>(1u << DIRECTION_LETTERS.find(c));
  return bits;
}

std::vector<Seen> watch(const std::vector<std::string>& lines, std::vector<double> draws) {
  ScriptedConsole console(lines);
  ScriptedRandom random(draws);
  RecordingWatch watch;
  playGrimdelve(console, random, &watch);
  EXPECT_EQ(console.linesLeft(), 0u);
  EXPECT_EQ(random.drawsLeft(), 0u);
  return watch.seen;
}

// A setup with the dragon and objects 1 to 12 in the twisty maze (46), out of
// the way, then draws that keep the dragon there.
std::vector<double> setupThenStays(int steps) {
  std::vector<double> draws(15, 0.9);
  draws.insert(draws.end(), steps, 0.0);
  return draws;
}

const std::string MOUTH = "You are in the mouth of a cave.";

TEST(MapWatch, TellsEveryWayTakenLoopsIncludedAndNothingElse) {
  // In, down the pit into the maze, round two of its loops, out east to the
  // dead end; a wall and HELP tell the map nothing.
  const auto seen = watch({"n", "n", "n", "e", "d", "e", "h", "", "n", "n", "w", "e", "q", "n"},
                          setupThenStays(9));
  const std::vector<Seen> expected = {
      {2, 0, '-', ways("NS"), true, false, "You are in front of the entrance to a cave."},
      {3, 2, 'N', ways("NSW"), false, false, MOUTH},
      {15, 3, 'N', ways("SEW"), false, false,
       "You are in a large cavern strewn with human remains."},
      {12, 15, 'E', ways("DEW"), false, false, "You are at the top of a pit.  It smells terrible."},
      {13, 12, 'D', ways("UN"), false, false, "You are at the bottom of a pit"},
      {45, 13, 'N', ways("UDNSEW"), false, false, "You are in a maze."},
      {45, 45, 'N', ways("UDNSEW"), false, false, "You are in a maze."},
      {45, 45, 'W', ways("UDNSEW"), false, false, "You are in a maze."},
      {4, 45, 'E', ways("E"), false, false, "You are at a dead end."},
  };
  EXPECT_EQ(seen, expected);
}

TEST(MapWatch, MarksADeathAndStartsAfreshWithTheNextGame) {
  // Up the volcano and east onto the burning sands without the shoes.
  const std::vector<std::string> lines = {"n", "n", "n", "w", "w", "n", "u", "e", "y", "q", "n"};
  std::vector<double> draws = setupThenStays(6);
  draws.insert(draws.end(), 15, 0.9);
  const auto seen = watch(lines, draws);
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen[7], (Seen{27, 35, 'E', 0, false, true, "You are standing on burning sands."}));
  EXPECT_EQ(seen[8], (Seen{2, 0, '-', ways("NS"), true, false,
                           "You are in front of the entrance to a cave."}));
}

TEST(MapWatch, TellsTheWayOfAFlightFromTheDragon) {
  // The dragon in the large cavern (15) and the cape in the mouth of the
  // cave (3): the player takes the cape, walks in on the dragon unseen and
  // runs back south.
  std::vector<double> draws = {11.5 / 47, 0.9, 0.9, 0.9, 0.9, 0.0};
  draws.insert(draws.end(), 9, 0.9);
  draws.insert(draws.end(), 3, 0.0);
  const auto seen = watch({"n", "n", "g", "y", "n", "r", "s", "q", "n"}, draws);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].room, 15);
  EXPECT_EQ(seen[3], (Seen{3, 15, 'S', ways("NSW"), false, false, MOUTH}));
}

}  // namespace
