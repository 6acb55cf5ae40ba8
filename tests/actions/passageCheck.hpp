#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "support/testSupport.hpp"

// The widest line a narrative passage may have on the 80-column screen.
inline constexpr std::size_t NARRATIVE_WIDTH = 65;

// A passage in our own words, then the command's closing empty line: exactly
// lineCount lines, none of them empty and none wider than a narrative line.
inline void expectPassageThenEmptyLine(std::string_view text, std::size_t lineCount) {
  const auto lines = splitLines(text);
  ASSERT_EQ(lines.size(), lineCount + 1) << text;
  for (std::size_t i = 0; i < lineCount; ++i) {
    EXPECT_FALSE(lines[i].empty()) << "line " << i + 1 << " of\n" << text;
    EXPECT_LE(columns(lines[i]), NARRATIVE_WIDTH) << lines[i];
  }
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(text.back(), '\n');
}
