// The game marks the lines it broke only to fit its console, so that a
// narrower screen may let them flow; lines meant as lines stay unmarked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/help.hpp"
#include "dragon/attackDragon.hpp"
#include "screens/homecomingEnding.hpp"
#include "screens/tombstone.hpp"
#include "screens/welcome.hpp"
#include "support/passages.hpp"
#include "support/recordingConsole.hpp"
#include "support/testSupport.hpp"
#include "support/transcript.hpp"
#include "world/roomPresentation.hpp"
#include "world/roomTexts.hpp"

namespace {

std::vector<std::size_t> lineCounts(const RecordingConsole& console) {
  std::vector<std::size_t> counts;
  for (const auto& passage : console.passages()) counts.push_back(passage.size());
  return counts;
}

TEST(Passages, ProseIsMarkedAndLinesThatAreLinesAreNot) {
  const struct {
    const char* what;
    std::vector<std::string> typed;
    std::function<void(Console&)> show;
    std::vector<std::size_t> lineCounts;  // of each passage, in order
  } CASES[] = {
      // How to play, the license, the send-off; then the story's four paragraphs.
      {"the welcome and the story", {"y", ""}, showWelcome, {6, 5, 1, 7, 5, 3, 4}},
      {"the welcome without the story", {"n"}, showWelcome, {6, 5, 1}},
      {"a room", {}, [](Console& c) { describeRoom(c, 50); }, {5}},
      {"a room of one line", {}, [](Console& c) { describeRoom(c, 4); }, {1}},
      // The table of commands and the list of sayings.
      {"the help", {""}, showHelp, {}},
      {"the tombstone", {}, showTombstone, {}},
      {"the ways and the objects",
       {},
       [](Console& c) {
         const GameState s = makeState();
         showExits(c, s.exits, 45);
         showObjectsHere(c, s.objectNames, s.objectLocation, 4);
       },
       {}},
      // The line of the ending, then the line the Scepter of War adds to it.
      {"an ending in two parts",
       {},
       [](Console& c) {
         GameState s = makeState();
         s.objectLocation[OBJ_SCEPTER_A] = CARRIED;
         s.objectLocation[OBJ_SCEPTER_B] = GONE;
         showHomecomingEnding(c, s.objectLocation, DragonKilled(false));
       },
       {1, 2}},
      // The weapon's label sits in the middle of the beating's second line.
      {"a beating with bare hands",
       {},
       [](Console& c) {
         GameState s = makeState();
         attackDragon(c, s.objectNames, s.objectLocation, false, s.dragonAnger, s.dragonKilled,
                      s.playerDead);
       },
       {3}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    RecordingConsole console(c.typed);
    c.show(console);
    EXPECT_EQ(lineCounts(console), c.lineCounts) << console.screen();
    EXPECT_TRUE(console.faults().empty());
  }
}

TEST(Passages, ARoomIsOnePassageOfItsOwnLines) {
  for (RoomId room = 1; room <= ROOM_COUNT; ++room) {
    SCOPED_TRACE(room);
    RecordingConsole console(std::vector<std::string>{});
    describeRoom(console, room);
    const auto text = roomText(room);
    ASSERT_EQ(console.passages().size(), 1u);
    EXPECT_EQ(console.passages().front(), std::vector<std::string>(text.begin(), text.end()));
  }
}

TEST(Passages, EveryGoldenGameMarksOnlyWholeNarrowLinesAndNeverOneInsideAnother) {
  for (const std::string& name : transcriptNames()) {
    SCOPED_TRACE(name);
    const Transcript transcript = readTranscript(name);
    RecordingConsole console(transcript.typedLines);
    playTranscript(transcript, console);
    // Nesting, whole lines and no read or clear inside one are the
    // console's faults; the width is the test's.
    for (const std::string& fault : console.faults()) ADD_FAILURE() << fault;
    EXPECT_FALSE(console.passages().empty());
    for (const auto& passage : console.passages()) expectNarrativeLines(passage);
  }
}

}  // namespace
