#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/testSupport.hpp"

// The widest line a narrative passage may have, as the room texts keep it.
inline constexpr std::size_t NARRATIVE_WIDTH = 65;

// Every line from `from` on fits the narrative width and none is empty, so a
// passage that lost or gained a line shows up in the line count instead.
inline void expectNarrativeLines(const std::vector<std::string>& lines, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(columns(lines[i]), NARRATIVE_WIDTH);
    EXPECT_FALSE(lines[i].empty());
  }
}

// A passage in our own words, then the command's closing empty line: exactly
// lineCount narrative lines and the empty one.
inline void expectPassageThenEmptyLine(std::string_view text, std::size_t lineCount) {
  auto lines = splitLines(text);
  ASSERT_EQ(lines.size(), lineCount + 1) << text;
  EXPECT_EQ(lines.back(), "");
  lines.pop_back();
  expectNarrativeLines(lines);
}
