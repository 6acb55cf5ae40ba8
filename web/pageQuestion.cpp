#include "pageQuestion.hpp"

#include <string_view>

#include "game/commands.hpp"
#include "game/gameState.hpp"
#include "game/savedGameJson.hpp"

namespace {

using enum QuestionKind;

// The commands that are no direction, in the order the pad shows them.
constexpr std::string_view OTHER_COMMANDS = "IGTRLHQ";

// An answer before the page's naming of it: name is how the game calls it.
struct Offer {
  std::string line;
  std::string name;
  bool way = false;
};
using Offers = std::vector<Offer>;

Offer commandOffer(char letter, bool way) {
  return {std::string(1, letter), std::string(findCommand(letter)->helpWord), way};
}

void addWays(Offers& offers, const Question& question) {
  for (std::size_t d = 0; d < DIRECTION_LETTERS.size(); ++d) {
    if ((question.ways >> d & 1u) != 0) offers.push_back(commandOffer(DIRECTION_LETTERS[d], true));
  }
}

void addCommands(Offers& offers, const Question& question) {
  addWays(offers, question);
  for (const char letter : OTHER_COMMANDS) offers.push_back(commandOffer(letter, false));
}

void addYesAndNo(Offers& offers, const Question&) {
  offers.push_back({"Y", "Yes"});
  offers.push_back({"N", "No"});
}

void addDragonChoices(Offers& offers, const Question&) {
  offers.push_back({"A", "Attack"});
  offers.push_back({"R", "Run"});
  offers.push_back({"I", "Ignore"});
}

void addWeapons(Offers& offers, const Question& question) {
  for (std::size_t i = 0; i < question.weapons.size(); ++i) {
    offers.push_back({std::to_string(i + 1), question.weapons[i]});
  }
}

void addContinue(Offers& offers, const Question&) { offers.push_back({"", "Continue"}); }

// How the page offers each kind of question. A new kind is one more row.
struct KindRow {
  QuestionKind kind;
  std::string_view name;      // the kind as the page knows it
  std::string_view typeWhat;  // the hint's "Type a letter", or the whole hint
  bool numbered;              // each button is led by the line it sends
  std::string_view hintEnd;   // what the hint adds after the answers
  void (*offer)(Offers&, const Question&);
};

constexpr KindRow KINDS[] = {
    {COMMAND, "command", "Type a letter", false, ".", addCommands},
    {YES_NO, "yesNo", "Type a letter", false, ".", addYesAndNo},
    {DRAGON, "dragon", "Type a letter", false, ".", addDragonChoices},
    {RUN_WAY, "runWay", "Type a letter", false, ".", addWays},
    {WEAPON, "weapon", "Type a number", true, ".", addWeapons},
    {CONTINUE, "continue", "Press Enter to continue.", false, "", addContinue},
    {FREE_LINE, "freeLine", "Type a letter", false, ", or anything else.", addYesAndNo},
};

const KindRow& rowOf(QuestionKind kind) {
  for (const KindRow& row : KINDS) {
    if (row.kind == kind) return row;
  }
  return KINDS[0];  // every kind has its row: the test of the table holds it
}

Offers offersFor(const Question& question) {
  Offers offers;
  rowOf(question.kind).offer(offers, question);
  return offers;
}

// A name as a button shows it: without the full stop the menu ends it with.
std::string_view clean(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::vector<PageAnswer> answersOf(const KindRow& row, const Offers& offers) {
  std::vector<PageAnswer> answers;
  for (const Offer& offer : offers) {
    std::string label(clean(offer.name));
    if (row.numbered) label = offer.line + " " + label;
    answers.push_back({offer.line, std::move(label), offer.way});
  }
  return answers;
}

std::string hintOf(const KindRow& row, const Offers& offers) {
  std::string hint(row.typeWhat);
  if (row.hintEnd.empty()) return hint;
  const char* between = ": ";
  for (const Offer& offer : offers) {
    hint += between;
    hint += offer.line + " " + lowerCase(clean(offer.name));
    between = ", ";
  }
  return hint + std::string(row.hintEnd);
}

}  // namespace

std::vector<PageAnswer> pageAnswers(const Question& question) {
  return answersOf(rowOf(question.kind), offersFor(question));
}

std::string pageHint(const Question& question) {
  return hintOf(rowOf(question.kind), offersFor(question));
}

std::string pageQuestionJson(const Question& question) {
  const KindRow& row = rowOf(question.kind);
  const Offers offers = offersFor(question);
  std::string json = "{\"kind\":";
  appendJsonString(json, row.name);
  json += ",\"hint\":";
  appendJsonString(json, hintOf(row, offers));
  json += ",\"answers\":[";
  bool first = true;
  for (const PageAnswer& answer : answersOf(row, offers)) {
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
