#include "pageQuestion.hpp"

#include <string_view>

#include "game/commands.hpp"
#include "game/gameState.hpp"
#include "game/savedGameJson.hpp"

namespace {

using enum QuestionKind;

// The commands that are no direction, in the order the pad shows them.
constexpr std::string_view OTHER_COMMANDS = "IGTRLHQ";

constexpr std::string_view KIND_NAMES[] = {
    "command", "yesNo", "dragon", "runWay", "weapon", "continue", "freeLine",
};
static_assert(std::size(KIND_NAMES) == static_cast<std::size_t>(FREE_LINE) + 1);

PageAnswer commandAnswer(char letter, bool way) {
  return {std::string(1, letter), std::string(findCommand(letter)->helpWord), way};
}

void addWays(std::vector<PageAnswer>& answers, WaySet ways) {
  for (std::size_t d = 0; d < DIRECTION_LETTERS.size(); ++d) {
    if ((ways >> d & 1u) != 0) answers.push_back(commandAnswer(DIRECTION_LETTERS[d], true));
  }
}

void addYesAndNo(std::vector<PageAnswer>& answers) {
  answers.push_back({"Y", "Yes"});
  answers.push_back({"N", "No"});
}

}  // namespace

std::vector<PageAnswer> pageAnswers(const Question& question) {
  std::vector<PageAnswer> answers;
  switch (question.kind) {
    case COMMAND:
      addWays(answers, question.ways);
      for (const char letter : OTHER_COMMANDS) answers.push_back(commandAnswer(letter, false));
      break;
    case RUN_WAY:
      addWays(answers, question.ways);
      break;
    case YES_NO:
    case FREE_LINE:
      addYesAndNo(answers);
      break;
    case DRAGON:
      answers.push_back({"A", "Attack"});
      answers.push_back({"R", "Run"});
      answers.push_back({"I", "Ignore"});
      break;
    case WEAPON:
      for (std::size_t i = 0; i < question.weapons.size(); ++i) {
        answers.push_back({std::to_string(i + 1), question.weapons[i]});
      }
      break;
    case CONTINUE:
      answers.push_back({"", "Continue"});
      break;
  }
  return answers;
}

std::string pageQuestionJson(const Question& question) {
  std::string json = "{\"kind\":";
  appendJsonString(json, KIND_NAMES[static_cast<std::size_t>(question.kind)]);
  json += ",\"answers\":[";
  bool first = true;
  for (const PageAnswer& answer : pageAnswers(question)) {
    if (!first) json += ',';
    first = false;
    json += "{\"line\":";
    appendJsonString(json, answer.line);
    json += ",\"label\":";
    appendJsonString(json, answer.label);
    json += answer.way ? ",\"way\":true}" : ",\"way\":false}";
  }
  json += "]}";
  return json;
}
