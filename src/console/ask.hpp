#pragma once

#include <string_view>

#include "console/console.hpp"

// Every question of the game is asked the same way: put it, take one typed
// line's answer, and on a refusal write a complaint and put it again, without
// limit. What differs from question to question is named here.

// Where a complaint's bell sounds: each question of the game has its habit.
enum class BellPlace { BEFORE_TEXT, AFTER_TEXT };

// The line written after a refused answer, and the second line that one
// complaint of the game adds below it.
struct Complaint {
  std::string_view text;
  BellPlace bell = BellPlace::BEFORE_TEXT;
  std::string_view secondLine = {};
};

void complain(Console& console, const Complaint& complaint);

// The loop itself. put() writes the question (and whatever is shown again
// with it, a menu or the ways out); the console is then told what the
// question accepts; read() takes one answer from the console; judge(answer)
// gives the complaint for a refused answer, or nullptr for one that is
// taken.
template <typename Put, typename Read, typename Judge>
auto askUntilTaken(Console& console, const Question& question, Put put, Read read, Judge judge) {
  for (;;) {
    put();
    console.expect(question);
    auto answer = read();
    const Complaint* complaint = judge(answer);
    if (complaint == nullptr) return answer;
    complain(console, *complaint);
  }
}

// A question answered by one letter: the first character of the typed line,
// upper-cased, once it is one of the given letters.
char askForLetter(Console& console, std::string_view text, std::string_view letters,
                  const Complaint& complaint, const Question& question);

// Writes the question without a line end and asks until the answer is Y or
// N (either case). True for yes.
bool askYesNo(Console& console, std::string_view question, const Complaint& complaint);
