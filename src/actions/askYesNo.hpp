#pragma once

#include <string_view>

#include "console/console.hpp"

// Where a complaint's bell sounds: each question of the game has its habit.
enum class BellPlace { BEFORE_TEXT, AFTER_TEXT };

// The line written after an answer that is neither yes nor no.
struct Complaint {
  std::string_view text;
  BellPlace bell;
};

// Writes the question without a line end and reads the answer's first
// letter, asking again after every complaint until it is Y or N (either
// case). True for yes.
bool askYesNo(Console& console, std::string_view question, const Complaint& complaint);
