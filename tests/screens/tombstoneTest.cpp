/*
 * Checks the tombstone screen on two consoles. ScriptedConsole gives the exact bytes and the width
 * of each row. LineEndMarkingConsole writes each console operation as a visible tag, which shows
 * how the rows are ended and how the drawing is framed. STONE keeps the rows with '#' marks, and
 * withBlocks turns them into FULL_BLOCK strings before any comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/tombstone.hpp"
#include "support/testSupport.hpp"

namespace {

// The stone as it stands on the screen, a '#' for each full block.
constexpr std::string_view STONE[] = {
    "                 ##",
    "                ####",
    "                ####",
    "                 ##",
    "                 ##",
    "####################################",
    "#                                  #",
    "#              R.I.P.              #",
    "#                                  #",
    "# Spare me your pity and despair;  #",
    "# For I was blind to every snare,  #",
    "# And fool enough to go, and so    #",
    "# I died within the dragon's lair. #",
    "#                                  #",
    "####################################",
};

// Copies the row with each '#' replaced by the whole FULL_BLOCK string, so "##" becomes two blocks
// and every other character is kept as it is.
std::string withBlocks(std::string_view row) {
  std::string text;
  for (const char c : row) {
    if (c == '#') {
      text += FULL_BLOCK;
    } else {
      text += c;
    }
  }
  return text;
}

TEST(ShowTombstone, DrawsTheStoneByteForByte) {
  std::string expected;
  // Each row gets its own line feed, so the fifteen rows give fifteen lines before the extra empty
  // one.
  for (const std::string_view row : STONE) expected += withBlocks(row) + "\n";
  expected += "\n";  // the empty line under the stone

  ScriptedConsole console;
  showTombstone(console);
  EXPECT_EQ(console.screen(), expected);
}

TEST(ShowTombstone, KeepsEveryRowToItsWidth) {
  ScriptedConsole console;
  showTombstone(console);
  const std::vector<std::string> rows = splitLines(console.screen());

  // The cross has nothing after its last block; the stone is 36 wide.
  const std::size_t WIDTHS[] = {19, 20, 20, 19, 19, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 0};
  // The row count must match first, so that indexing WIDTHS in the loop below stays in range.
  ASSERT_EQ(rows.size(), std::size(WIDTHS));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(columns(rows[i]), WIDTHS[i]);
  }
  // Between the walls of the epitaph rows: a space, then the verse.
  for (std::size_t i = 9; i < 13; ++i) {
    // Indices 9 to 12 are the four verse rows; the byte just after the left wall, reached by
    // skipping FULL_BLOCK.size() bytes, must be a space.
    EXPECT_EQ(rows[i].substr(FULL_BLOCK.size(), 1), " ");
  }
}

// Tells a line end from a bare line feed, which a terminal shows alike.
class LineEndMarkingConsole final : public Console {
 public:
  void write(std::string_view text) override { screen += text; }
  void writeChar(char c) override { screen += c; }
  void endLine() override { screen += "<EOL>"; }
  void clearScreen() override { screen += "<CLEAR>"; }
  void flush() override {}
  void beginDrawing(std::string_view words) override {
    screen += "<DRAWING " + std::string(words) + ">";
  }
  void endDrawing() override { screen += "</DRAWING>"; }
  // Every read throws EndOfInput, so the tombstone passes only if it draws without reading
  // anything.
  char readChar() override { throw EndOfInput{}; }
  void skipLine() override { throw EndOfInput{}; }
  std::optional<std::int16_t> readNumber() override { throw EndOfInput{}; }

  std::string screen;
};

TEST(ShowTombstone, EndsTheFootWithALineFeedAndThenTheLineEnd) {
  LineEndMarkingConsole console;
  showTombstone(console);
  std::string foot;
  for (int i = 0; i < 36; ++i) foot += FULL_BLOCK;
  EXPECT_TRUE(console.screen.ends_with("<EOL>" + foot + "</DRAWING>\n<EOL>"));
  // A line feed followed by "<EOL>" makes up the last six characters, and find returns the first
  // line feed, so no line feed comes before it.
  EXPECT_EQ(console.screen.find('\n'), console.screen.size() - 6);  // the only line feed
}

TEST(ShowTombstone, IsOneDrawingHeardByItsWords) {
  LineEndMarkingConsole console;
  showTombstone(console);
  // The drawing opens with the epitaph's words joined by single spaces, followed directly by the
  // cross's first row of seventeen spaces and two blocks.
  EXPECT_TRUE(console.screen.starts_with(
      "<DRAWING R.I.P. Spare me your pity and despair; For I was blind to every snare, And fool "
      "enough to go, and so I died within the dragon's lair.>                 " +
      withBlocks("##")));
  // Searching from position 1 skips the opening tag, so a second drawing would be found.
  EXPECT_EQ(console.screen.find("<DRAWING", 1), std::string::npos);
}

}  // namespace
