/*
 * Checks movePlayer by the screen it prints and the state it leaves, one move per run. The move
 * helper builds a fresh state, sets the player's room, the dragon and the carried objects, then
 * returns what a ScriptedConsole showed along with the changed state. The table test covers each
 * kind of arrival: walls, home, the black hole, ordinary rooms, the lake and sands when properly
 * equipped, the dragon, the maze and the labyrinth. The last two tests cover the deaths that need
 * a missing object, checking their passage only by its shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/movePlayer.hpp"
#include "support/passages.hpp"
#include "support/testSupport.hpp"

namespace {

// Every room except the dead end shows this list, since makeState keeps all uncarried objects
// there.
const std::string NOTHING_HERE = "The objects here are: nothing\n\n";
// Printed after both lists only when the player enters the dragon's room while the dragon lives.
const std::string BLUNDER = "You have just blundered into the place where the dragon is!\n";

// The console's whole screen and the state as movePlayer left it, returned by value so each case
// inspects its own copy.
struct Moved {
  std::string screen;
  GameState state;
};

// makeState() leaves every object in the dead end (room 4); the ones named
// here are carried instead.
Moved move(RoomId from, char letter, const std::vector<ObjectId>& carried = {},
           RoomId dragonRoom = 50, bool dragonKilled = false) {
  // A new state for every call, so nothing one case moves or kills can reach the next.
  GameState s = makeState();
  s.playerRoom = from;
  s.dragonRoom = dragonRoom;
  s.dragonKilled = dragonKilled;
  // A carried object leaves the dead end, so it drops out of room 4's object list.
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  ScriptedConsole console;
  // The state goes in field by field; among them the player's room and death are what the cases
  // expect to change.
  movePlayer(console, letter, s.exits, s.objectNames, s.objectLocation, s.dragonRoom,
             s.dragonKilled, s.playerRoom, s.playerDead);
  return {console.screen(), s};
}

TEST(MovePlayer, ShowsWhatEachArrivalCallsFor) {
  // The bell sounds before the text here, and the player's room stays as it was.
  const std::string WALL = "\n<BELL>You can't go that way!\n\n";
  // The screen of an ordinary arrival: the description, the ways out, the
  // objects and the empty line of the command's end; `after` follows the
  // objects' list.
  const auto arrival = [](RoomId room, const std::string& ways, const std::string& after = "") {
    // For example, arrival(3, "north south west ") gives a newline, room 3's screen, "You may go:
    // north south west " with two line ends, NOTHING_HERE and a final newline. Every way is
    // followed by a space, the last one included.
    return "\n" + roomScreen(room) + "You may go: " + ways + "\n\n" + NOTHING_HERE + after + "\n";
  };
  // Designated initializers let each case set only what it changes. The default dragon room is one
  // that no case arrives in, so BLUNDER shows only where a case places the dragon.
  const struct {
    const char* what;
    RoomId from;
    char letter;
    std::vector<ObjectId> carried = {};
    RoomId dragonRoom = 50;
    bool dragonKilled = false;
    RoomId to;
    bool dead = false;
    std::string screen;
  } CASES[] = {
      // clang-format off
      {.what = "a wall: bell first, nothing changes",
       .from = 2, .letter = 'E', .to = 2, .screen = WALL},
      {.what = "an up into a wall",
       .from = 3, .letter = 'U', .to = 3, .screen = WALL},
      {.what = "home: its description and nothing else",
       .from = 2, .letter = 'S', .to = 1, .screen = "\n" + roomScreen(1) + "\n"},
      {.what = "the black hole: its description is the death",
       .from = 30, .letter = 'S', .to = 6, .dead = true, .screen = "\n" + roomScreen(6) + "\n"},
      {.what = "an ordinary room, lists after the description",
       .from = 2, .letter = 'N', .to = 3, .screen = arrival(3, "north south west ")},
      {.what = "the objects lying in the room entered",
       .from = 3, .letter = 'W', .to = 4,
       .screen = "\n" + roomScreen(4) + "You may go: east \n\n" +
                 "The objects here are: suit of armor,crown,golden shoes,\n"
                 "helmet,purple cape,sword,shield,half a scepter,\n"
                 "half of scepter,glue,inflatable raft,bag,gold coins,\n"
                 "ruby,Orb of Wisdom,\n\n\n"},
      {.what = "across the lake north with the raft",
       .from = 14, .letter = 'N', .carried = {OBJ_RAFT}, .to = 32,
       .screen = arrival(32, "north south ")},
      {.what = "across the lake east with the raft",
       .from = 14, .letter = 'E', .carried = {OBJ_RAFT}, .to = 30,
       .screen = arrival(30, "north south west ")},
      {.what = "back over the lake from the spring",
       .from = 32, .letter = 'S', .carried = {OBJ_RAFT}, .to = 14,
       .screen = arrival(14, "north east west ")},
      {.what = "the burning sands in the golden shoes",
       .from = 26, .letter = 'W', .carried = {OBJ_SHOES}, .to = 27,
       .screen = arrival(27, "south east west ")},
      {.what = "the dragon's room: the blunder after both lists",
       .from = 2, .letter = 'N', .dragonRoom = 3, .to = 3,
       .screen = arrival(3, "north south west ", BLUNDER)},
      {.what = "a dead dragon is no blunder",
       .from = 2, .letter = 'N', .dragonRoom = 3, .dragonKilled = true, .to = 3,
       .screen = arrival(3, "north south west ")},
      {.what = "the maze north leads back into itself",
       .from = 45, .letter = 'N', .to = 45,
       .screen = arrival(45, "up down north south east west ")},
      {.what = "the maze west, with the dragon in it",
       .from = 45, .letter = 'W', .dragonRoom = 45, .to = 45,
       .screen = arrival(45, "up down north south east west ", BLUNDER)},
      {.what = "the labyrinth up leads back into itself",
       .from = 47, .letter = 'U', .to = 47,
       .screen = arrival(47, "up down north east west ")},
      {.what = "the labyrinth down, with the dragon in it",
       .from = 47, .letter = 'D', .dragonRoom = 47, .to = 47,
       .screen = arrival(47, "up down north east west ", BLUNDER)},
      // clang-format on
  };
  // Each case checks the screen, the room arrived in and whether the player died, and it checks
  // that every carried object is still carried.
  for (const auto& c : CASES) {
    // Names the failing case in gtest's output, since every case shares the same assertions.
    SCOPED_TRACE(c.what);
    const Moved m = move(c.from, c.letter, c.carried, c.dragonRoom, c.dragonKilled);
    EXPECT_EQ(m.screen, c.screen);
    EXPECT_EQ(m.state.playerRoom, c.to);
    EXPECT_EQ(m.state.playerDead, c.dead);
    // The cause is only asked for when a death is expected.
    if (c.dead) {
      EXPECT_EQ(m.state.playerDead.cause(), DeathCause::BLACK_HOLE);  // the only death here
    }
    // Walking uses nothing up: the raft and the shoes are still carried.
    for (const ObjectId id : c.carried) EXPECT_TRUE(isCarried(m.state.objectLocation, id));
  }
}

// Each crossing here is one the raft makes in the table, attempted now without it. The player
// drowns and stays in the room he left.
TEST(MovePlayer, SwimmingWithoutTheRaftDrownsThePlayerOnTheShore) {
  const struct {
    RoomId from;
    char letter;
  } CROSSINGS[] = {{14, 'N'}, {14, 'E'}, {30, 'W'}, {32, 'S'}};
  for (const auto& c : CROSSINGS) {
    // The numbers and letters fill in for the missing descriptions, so the trace shows room and
    // direction.
    SCOPED_TRACE(testing::Message() << "room " << c.from << " going " << c.letter);
    // The shoes are no help in the water.
    const Moved m = move(c.from, c.letter, {OBJ_SHOES});
    EXPECT_EQ(m.state.playerDead.cause(), DeathCause::DROWNED);
    EXPECT_EQ(m.state.playerRoom, c.from);
    // The screen opens with the command's newline and no room screen; the check fails at once if
    // that newline is absent.
    ASSERT_EQ(m.screen.front(), '\n');
    // Only the passage's shape is checked: three lines, none empty and none wider than 65 columns,
    // then the empty line.
    expectPassageThenEmptyLine(std::string_view(m.screen).substr(1), 3);
  }
}

// Three directions lead into the burning sands. Without the shoes each one shows the sands'
// description, then a four-line death passage, and leaves the player in that room.
TEST(MovePlayer, BurningSandsWithoutTheShoesKillAfterTheDescription) {
  const struct {
    RoomId from;
    char letter;
  } WAYS_IN[] = {{26, 'W'}, {35, 'E'}, {43, 'N'}};
  // Only the room's screen comes before the passage; no ways out or object list follow it.
  const std::string arrival = "\n" + roomScreen(BURNING_SANDS_ROOM);
  for (const auto& c : WAYS_IN) {
    SCOPED_TRACE(testing::Message() << "room " << c.from << " going " << c.letter);
    // With the dragon waiting there, the dead player still hears nothing of it.
    const Moved m = move(c.from, c.letter, {OBJ_RAFT}, BURNING_SANDS_ROOM);
    EXPECT_EQ(m.state.playerDead.cause(), DeathCause::BURNING_SANDS);
    EXPECT_EQ(m.state.playerRoom, BURNING_SANDS_ROOM);
    // Stops before the passage is cut out if the description prefix does not match.
    ASSERT_EQ(m.screen.substr(0, arrival.size()), arrival);
    expectPassageThenEmptyLine(std::string_view(m.screen).substr(arrival.size()), 4);
  }
}

}  // namespace
