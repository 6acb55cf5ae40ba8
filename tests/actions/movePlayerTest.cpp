#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/movePlayer.hpp"
#include "support/passages.hpp"
#include "support/testSupport.hpp"

namespace {

const std::string NOTHING_HERE = "The objects here are: nothing\n\n";
const std::string BLUNDER = "You have just blundered into the place where the dragon is!\n";

struct Moved {
  std::string screen;
  GameState state;
};

// makeState() leaves every object in the dead end (room 4); the ones named
// here are carried instead.
Moved move(RoomId from, char letter, const std::vector<ObjectId>& carried = {},
           RoomId dragonRoom = 50, bool dragonKilled = false) {
  GameState s = makeState();
  s.playerRoom = from;
  s.dragonRoom = dragonRoom;
  s.dragonKilled = dragonKilled;
  for (const ObjectId id : carried) s.objectLocation[id] = CARRIED;
  ScriptedConsole console;
  movePlayer(console, letter, s.exits, s.objectNames, s.objectLocation, s.dragonRoom,
             s.dragonKilled, s.playerRoom, s.playerDead);
  return {console.screen(), s};
}

TEST(MovePlayer, ShowsWhatEachArrivalCallsFor) {
  const struct {
    const char* what;
    RoomId from;
    char letter;
    std::vector<ObjectId> carried;
    RoomId dragonRoom;
    bool dragonKilled;
    RoomId to;
    bool dead;
    std::string screen;
  } CASES[] = {
      {"a wall: bell first, nothing changes",
       2,
       'E',
       {},
       50,
       false,
       2,
       false,
       "\n<BELL>You can't go that way!\n\n"},
      {"an up into a wall", 3, 'U', {}, 50, false, 3, false, "\n<BELL>You can't go that way!\n\n"},
      {"home: its description and nothing else",
       2,
       'S',
       {},
       50,
       false,
       1,
       false,
       "\n" + roomScreen(1) + "\n"},
      {"the black hole: its description is the death",
       30,
       'S',
       {},
       50,
       false,
       6,
       true,
       "\n" + roomScreen(6) + "\n"},
      {"an ordinary room, lists after the description",
       2,
       'N',
       {},
       50,
       false,
       3,
       false,
       "\n" + roomScreen(3) + "You may go: north south west \n\n" + NOTHING_HERE + "\n"},
      {"the objects lying in the room entered",
       3,
       'W',
       {},
       50,
       false,
       4,
       false,
       "\n" + roomScreen(4) + "You may go: east \n\n" +
           "The objects here are: suit of armor,crown,golden shoes,\n"
           "helmet,purple cape,sword,shield,half a scepter,\n"
           "half of scepter,glue,inflatable raft,bag,gold coins,\n"
           "ruby,Orb of Wisdom,\n\n\n"},
      {"across the lake north with the raft",
       14,
       'N',
       {OBJ_RAFT},
       50,
       false,
       32,
       false,
       "\n" + roomScreen(32) + "You may go: north south \n\n" + NOTHING_HERE + "\n"},
      {"across the lake east with the raft",
       14,
       'E',
       {OBJ_RAFT},
       50,
       false,
       30,
       false,
       "\n" + roomScreen(30) + "You may go: north south west \n\n" + NOTHING_HERE + "\n"},
      {"back over the lake from the spring",
       32,
       'S',
       {OBJ_RAFT},
       50,
       false,
       14,
       false,
       "\n" + roomScreen(14) + "You may go: north east west \n\n" + NOTHING_HERE + "\n"},
      {"the burning sands in the golden shoes",
       26,
       'W',
       {OBJ_SHOES},
       50,
       false,
       27,
       false,
       "\n" + roomScreen(27) + "You may go: south east west \n\n" + NOTHING_HERE + "\n"},
      {"the dragon's room: the blunder after both lists",
       2,
       'N',
       {},
       3,
       false,
       3,
       false,
       "\n" + roomScreen(3) + "You may go: north south west \n\n" + NOTHING_HERE + BLUNDER + "\n"},
      {"a dead dragon is no blunder",
       2,
       'N',
       {},
       3,
       true,
       3,
       false,
       "\n" + roomScreen(3) + "You may go: north south west \n\n" + NOTHING_HERE + "\n"},
      {"the maze north leads back into itself",
       45,
       'N',
       {},
       50,
       false,
       45,
       false,
       "\n" + roomScreen(45) + "You may go: up down north south east west \n\n" + NOTHING_HERE +
           "\n"},
      {"the maze west, with the dragon in it",
       45,
       'W',
       {},
       45,
       false,
       45,
       false,
       "\n" + roomScreen(45) + "You may go: up down north south east west \n\n" + NOTHING_HERE +
           BLUNDER + "\n"},
      {"the labyrinth up leads back into itself",
       47,
       'U',
       {},
       50,
       false,
       47,
       false,
       "\n" + roomScreen(47) + "You may go: up down north east west \n\n" + NOTHING_HERE + "\n"},
      {"the labyrinth down, with the dragon in it",
       47,
       'D',
       {},
       47,
       false,
       47,
       false,
       "\n" + roomScreen(47) + "You may go: up down north east west \n\n" + NOTHING_HERE + BLUNDER +
           "\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    const Moved m = move(c.from, c.letter, c.carried, c.dragonRoom, c.dragonKilled);
    EXPECT_EQ(m.screen, c.screen);
    EXPECT_EQ(m.state.playerRoom, c.to);
    EXPECT_EQ(m.state.playerDead, c.dead);
    // Walking uses nothing up: the raft and the shoes are still carried.
    for (const ObjectId id : c.carried) EXPECT_TRUE(isCarried(m.state.objectLocation, id));
  }
}

TEST(MovePlayer, SwimmingWithoutTheRaftDrownsThePlayerOnTheShore) {
  const struct {
    RoomId from;
    char letter;
  } CROSSINGS[] = {{14, 'N'}, {14, 'E'}, {30, 'W'}, {32, 'S'}};
  for (const auto& c : CROSSINGS) {
    SCOPED_TRACE(testing::Message() << "room " << c.from << " going " << c.letter);
    // The shoes are no help in the water.
    const Moved m = move(c.from, c.letter, {OBJ_SHOES});
    EXPECT_TRUE(m.state.playerDead);
    EXPECT_EQ(m.state.playerRoom, c.from);
    ASSERT_EQ(m.screen.front(), '\n');
    expectPassageThenEmptyLine(std::string_view(m.screen).substr(1), 3);
  }
}

TEST(MovePlayer, BurningSandsWithoutTheShoesKillAfterTheDescription) {
  const struct {
    RoomId from;
    char letter;
  } WAYS_IN[] = {{26, 'W'}, {35, 'E'}, {43, 'N'}};
  const std::string arrival = "\n" + roomScreen(BURNING_SANDS_ROOM);
  for (const auto& c : WAYS_IN) {
    SCOPED_TRACE(testing::Message() << "room " << c.from << " going " << c.letter);
    // With the dragon waiting there, the dead player still hears nothing of it.
    const Moved m = move(c.from, c.letter, {OBJ_RAFT}, BURNING_SANDS_ROOM);
    EXPECT_TRUE(m.state.playerDead);
    EXPECT_EQ(m.state.playerRoom, BURNING_SANDS_ROOM);
    ASSERT_EQ(m.screen.substr(0, arrival.size()), arrival);
    expectPassageThenEmptyLine(std::string_view(m.screen).substr(arrival.size()), 4);
  }
}

}  // namespace
