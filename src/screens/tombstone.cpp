#include "screens/tombstone.hpp"

#include <string>
#include <string_view>

namespace {

constexpr int STONE_WIDTH = 36;
constexpr int FIELD_WIDTH = STONE_WIDTH - 2;  // between the two side walls

// The cross, as spaces before its blocks: an upright two wide, a crossbar
// four wide on the second and third rows, both centred over the stone.
struct CrossRow {
  int indent;
  int blocks;
};
constexpr CrossRow CROSS[] = {{17, 2}, {16, 4}, {16, 4}, {17, 2}, {17, 2}};

constexpr std::string_view RIP = "R.I.P.";

// Each line fills the field exactly: one space, the verse, spaces to the wall.
constexpr std::string_view EPITAPH[] = {
    " Spare me your pity and despair;  ",
    " For I was blind to every snare,  ",
    " And fool enough to go, and so    ",
    " I died within the dragon's lair. ",
};
static_assert(
    [] {
      for (const std::string_view line : EPITAPH) {
        if (line.size() != FIELD_WIDTH) return false;
      }
      return true;
    }(),
    "an epitaph line must fill the field between the walls");

void writeBlocks(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.write(FULL_BLOCK);
}

void writeSpaces(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.writeChar(' ');
}

void writeWalled(Console& console, std::string_view inside) {
  console.write(FULL_BLOCK);
  console.write(inside);
  console.write(FULL_BLOCK);
  console.endLine();
}

void writeEmptyRow(Console& console) {
  constexpr std::string_view BLANK_FIELD = "                                  ";
  static_assert(BLANK_FIELD.size() == FIELD_WIDTH);
  writeWalled(console, BLANK_FIELD);
}

}  // namespace

void showTombstone(Console& console) {
  std::string words(RIP);
  for (std::string_view line : EPITAPH) {
    while (line.ends_with(' ')) line.remove_suffix(1);
    words += line;
  }
  console.beginDrawing(words);
  for (const CrossRow row : CROSS) {
    writeSpaces(console, row.indent);
    writeBlocks(console, row.blocks);
    console.endLine();
  }

  writeBlocks(console, STONE_WIDTH);
  console.endLine();
  writeEmptyRow(console);

  const int ripMargin = (FIELD_WIDTH - static_cast<int>(RIP.size())) / 2;
  console.write(FULL_BLOCK);
  writeSpaces(console, ripMargin);
  console.write(RIP);
  writeSpaces(console, ripMargin);
  console.write(FULL_BLOCK);
  console.endLine();

  writeEmptyRow(console);
  for (const std::string_view line : EPITAPH) writeWalled(console, line);
  writeEmptyRow(console);

  writeBlocks(console, STONE_WIDTH);
  console.endDrawing();
  // A bare line feed and then the line end: one empty line under the stone,
  // with the cursor back at the left for the question that follows.
  console.writeChar('\n');
  console.endLine();
}
