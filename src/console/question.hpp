#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a read is about to accept, told to the console just before it reads,
// so that a console with more than a keyboard (the browser's page, with its
// buttons) can offer the answers without reading the question's text. The
// game asks exactly as before whatever the console makes of it.

enum class QuestionKind {
  COMMAND,    // a command letter; the ways are those the room's line shows
  YES_NO,     // Y or N
  DRAGON,     // A, R or I: attack, run or ignore the dragon
  RUN_WAY,    // the letter of one of the ways, the only ones taken
  WEAPON,     // the number of one of the weapons, counted from 1
  CONTINUE,   // any line, an empty one as good as another
  FREE_LINE,  // any line; only one beginning with Y or y means yes
};

// Ways out of a room: bit d - 1 for each direction d (U D N S E W).
using WaySet = std::uint8_t;

struct Question {
  QuestionKind kind = QuestionKind::FREE_LINE;
  WaySet ways = 0;                     // COMMAND and RUN_WAY only
  std::vector<std::string> weapons{};  // WEAPON only: each label as the menu shows it

  bool operator==(const Question&) const = default;
};
