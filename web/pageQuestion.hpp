#pragma once

#include <string>
#include <vector>

#include "console/question.hpp"

// What the page offers for a question: one button an answer, each sending
// exactly the line a player would type for it, so that a game played by
// buttons is the game played by keys.
struct PageAnswer {
  std::string line;   // the typed line it sends: a letter, a number or nothing
  std::string label;  // the button's name, as the page shows it
  bool way = false;   // a direction, for the page to lay out as one

  bool operator==(const PageAnswer&) const = default;
};

// For a command, the ways the room's line names (in the order U D N S E W)
// and then the seven other commands: a direction the room does not show
// still answers as the game answers it, but is not offered. For a flight,
// the ways alone; for a weapon, each number with its label as the menu shows
// it, led by the number; Yes and No; Attack, Run and Ignore; an empty line
// to continue. The welcome's free line takes anything, and only Yes means
// yes, so Yes and No are offered there too.
std::vector<PageAnswer> pageAnswers(const Question& question);

// The line under the page's field that names what to type for each answer
// ("Type a letter: Y yes, N no."), for a player who answers by keys.
std::string pageHint(const Question& question);

// The question as the object the page's expect() hook receives, in JSON:
//   {"kind":"command","hint":"Type a letter: ...",
//    "answers":[{"line":"N","label":"North","way":true},...]}
// kind is one of command, yesNo, dragon, runWay, weapon, continue,
// freeLine; answers are pageAnswers in order, hint is pageHint.
std::string pageQuestionJson(const Question& question);
