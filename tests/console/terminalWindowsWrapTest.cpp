#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminalWindowsWrap.hpp"

namespace {

// What of the text reaches a console that wraps at once; "|" places the
// cursor back at column 0, as the echo of a typed line leaves it.
std::u32string kept(RowWrap& wrap, const std::u32string& text) {
  std::u32string out;
  for (const char32_t c : text) {
    if (c == U'|') {
      wrap.place(0, 80);
    } else if (wrap.advance(c)) {
      out += c;
    }
  }
  return out;
}

TEST(RowWrap, LeavesOutOnlyTheLineEndRightAfterAFullRow) {
  const std::u32string full(80, U'x');
  const std::u32string blocks(80, U'\u2588');
  const struct {
    const char* what;
    std::uint32_t column;
    std::uint32_t width;
    std::u32string text;
    std::u32string kept;
  } CASES[] = {
      {"a full row", 0, 80, full + U"\nnext\n", full + U"next\n"},
      {"a row one short", 0, 80, full.substr(1) + U"\n", full.substr(1) + U"\n"},
      {"two full rows", 0, 80, full + full + U"\n", full + full},
      {"a full row and a bit", 0, 80, full + U"x\n", full + U"x\n"},
      {"a full row, then an empty line", 0, 80, full + U"\n\n", full + U"\n"},
      {"a full row of blocks", 0, 80, blocks + U"\n", blocks},
      {"the bell counts no column", 0, 80, U"\a" + full + U"\a\n", U"\a" + full + U"\a"},
      {"a full row ended by CR LF", 0, 80, full + U"\r\n", full + U"\r"},
      {"a CR, then more on the row", 0, 80, full + U"\rx\n", full + U"\rx\n"},
      {"started mid-row", 20, 80, full.substr(20) + U"\n", full.substr(20)},
      {"a wider window", 0, 120, full + U"\n", full + U"\n"},
      {"a width that cannot be told", 0, 0, full + U"\n", full + U"\n"},
      // The console moved the cursor itself: the wrap before is forgotten.
      {"placed again after a full row", 0, 80, full + U"|\n", full + U"\n"},
      {"a full row after being placed", 0, 80, U"ab|" + full + U"\n", U"ab" + full},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    RowWrap wrap;
    wrap.place(c.column, c.width);
    EXPECT_EQ(kept(wrap, c.text), c.kept);
  }
}

}  // namespace
