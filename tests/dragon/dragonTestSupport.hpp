#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.hpp"

// Narrative passages are held to the width the room texts keep.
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
