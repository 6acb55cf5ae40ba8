/*
 * Checks PageOutput, which keeps the text the game writes and, beside it, where passages and
 * drawings start and end, counted in UTF-16 units as the page's strings count them. A bell is kept
 * as a flag, not as text. clear empties the text, and a passage still open carries over into the
 * next piece from offset 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pageOutput.hpp"

namespace {

using Bounds = std::vector<std::uint32_t>;

TEST(PageOutput, KeepsTheTextAsWrittenAndThePassagesBesideIt) {
  PageOutput output;
  output.write("You are here.\n");
  output.beginPassage();
  output.write("One line\nand another.\n");
  output.endPassage();
  output.writeChar('?');
  EXPECT_EQ(output.text(), "You are here.\nOne line\nand another.\n?");
  // "You are here.\n" is 14 units, so the passage starts at 14; its 22 units end it at 36.
  EXPECT_EQ(output.passageBounds(), (Bounds{14, 36}));
}

TEST(PageOutput, CountsOffsetsAsThePagesStringsDo) {
  PageOutput output;
  // A full block is three bytes of UTF-8 and one unit of UTF-16; a character
  // beyond the Basic Multilingual Plane is four bytes and two units.
  output.write("\u2588\u2588\n");
  output.beginPassage();
  output.write("a\n");
  output.endPassage();
  output.write("\U0001F409\n");
  output.beginPassage();
  output.write("b\n");
  output.endPassage();
  EXPECT_EQ(output.passageBounds(), (Bounds{3, 5, 8, 10}));
}

TEST(PageOutput, RingsTheBellBesideTheTextAndCountsNoPlaceForIt) {
  PageOutput output;
  output.writeChar('\a');
  // The bell alone makes the output non-empty, though it adds no text.
  EXPECT_FALSE(output.empty());
  output.write("You can't go that way!\a\n");
  output.beginPassage();
  output.write("A\n");
  output.endPassage();
  EXPECT_EQ(output.text(),
            "You can't go that way!\n"
            "A\n");
  EXPECT_TRUE(output.bell());
  // The bell is dropped from the text, so the passage starts at 23, the length of the first line.
  EXPECT_EQ(output.passageBounds(), (Bounds{23, 25}));
  output.clear();
  output.write("quiet\n");
  EXPECT_FALSE(output.bell());
}

TEST(PageOutput, MarksADrawingWithItsWordsWhereThePageCountsIt) {
  PageOutput output;
  output.write("\u00e9\n");
  output.beginDrawing("R.I.P.");
  output.write("\u2588R.I.P.\u2588\n\u2588\u2588");
  output.endDrawing();
  output.write("\n\n");
  const std::vector<PageOutput::Drawing> drawings = output.drawings();
  ASSERT_EQ(drawings.size(), 1u);
  // é and its line end are 2 units; the drawing's block, six letters, block, line end and two
  // blocks are 11 more, ending it at 13.
  EXPECT_EQ(drawings[0].start, 2u);
  EXPECT_EQ(drawings[0].end, 13u);
  EXPECT_EQ(drawings[0].words, "R.I.P.");
  output.clear();
  EXPECT_TRUE(output.drawings().empty());
}

TEST(PageOutput, APassageOpenAtTheEndOfAPieceRunsOnIntoTheNext) {
  PageOutput output;
  output.write("x\n");
  output.beginPassage();
  output.write("first half\n");
  EXPECT_EQ(output.passageBounds(), (Bounds{2, 13}));
  output.clear();
  EXPECT_TRUE(output.empty());
  output.write("second half\n");
  output.endPassage();
  // After clear, the open passage restarts at 0 and "second half\n" closes it at 12.
  EXPECT_EQ(output.passageBounds(), (Bounds{0, 12}));
  output.clear();
  output.write("after\n");
  EXPECT_EQ(output.passageBounds(), Bounds{});
}

}  // namespace
