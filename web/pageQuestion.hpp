#pragma once

#include <string>
#include <vector>

#include "console/question.hpp"

// What the page offers for a question: one button an answer, each sending
// exactly the line a player would type for it, so that a game played by
// buttons is the game played by keys.
struct PageAnswer {
  std::string line;   // the typed line it sends: a letter, a number or nothing
  std::string label;  // the button's name
  bool way = false;   // a direction, for the page to lay out as one

  bool operator==(const PageAnswer&) const = default;
};

// For a command, the ways the room's line names (in the order U D N S E W)
// and then the seven other commands: a direction the room does not show
// still answers as the game answers it, but is not offered. For a flight,
// the ways alone; for a weapon, each number with its label as the menu shows
// it; Yes and No; Attack, Run and Ignore; an empty line to continue. The
// welcome's free line takes anything, and only Yes means yes, so Yes and No
// are offered there too.
std::vector<PageAnswer> pageAnswers(const Question& question);

// The question as the object the page's expect() hook receives, in JSON:
//   {"kind":"command","answers":[{"line":"N","label":"North","way":true},...]}
// kind is one of command, yesNo, dragon, runWay, weapon, continue,
// freeLine; answers are pageAnswers in order.
std::string pageQuestionJson(const Question& question);
