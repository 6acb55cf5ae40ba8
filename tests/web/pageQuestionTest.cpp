// The buttons the page offers at each question: what they are named and the
// line each one sends, and whole games played by nothing else.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "pageQuestion.hpp"
#include "support/passages.hpp"
#include "support/questionsOnScreen.hpp"
#include "support/recordingConsole.hpp"

namespace {

using enum QuestionKind;

// Bit 0 is the first direction: bits 2 and 3 give the north and south buttons below, bits 0 and 5
// up and west.
constexpr WaySet NORTH_AND_SOUTH = 1u << 2 | 1u << 3;
constexpr WaySet UP_AND_WEST = 1u << 0 | 1u << 5;

// Flattens each answer to "line=label", with "way " before a way, so a row of buttons compares as
// strings; e.g. a command's north button reads "way N=North".
std::vector<std::string> shown(const std::vector<PageAnswer>& answers) {
  std::vector<std::string> buttons;
  for (const PageAnswer& a : answers) {
    buttons.push_back((a.way ? "way " : "") + a.line + "=" + a.label);
  }
  return buttons;
}

TEST(PageAnswers, OfferWhatEachQuestionTakesAndSendWhatAPlayerWouldType) {
  const struct {
    const char* what;
    Question question;
    std::vector<std::string> buttons;  // "line=label", "way " before a way
    std::string hint;
  } CASES[] = {
      {"a command: the room's ways, then the seven others",
       {COMMAND, NORTH_AND_SOUTH},
       {"way N=North", "way S=South", "I=Inventory", "G=Get", "T=Toss", "R=Repair", "L=Look",
        "H=Help", "Q=Quit"},
       "Type a letter: N north, S south, I inventory, G get, T toss, R repair, L look, H help, "
       "Q quit."},
      {"a command in a room with no way out",
       {COMMAND},
       {"I=Inventory", "G=Get", "T=Toss", "R=Repair", "L=Look", "H=Help", "Q=Quit"},
       "Type a letter: I inventory, G get, T toss, R repair, L look, H help, Q quit."},
      {"a flight: the ways alone",
       {RUN_WAY, UP_AND_WEST},
       {"way U=Up", "way W=West"},
       "Type a letter: U up, W west."},
      {"yes or no", {YES_NO}, {"Y=Yes", "N=No"}, "Type a letter: Y yes, N no."},
      {"the welcome's free line, where only Y means yes",
       {FREE_LINE},
       {"Y=Yes", "N=No"},
       "Type a letter: Y yes, N no, or anything else."},
      {"the dragon",
       {DRAGON},
       {"A=Attack", "R=Run", "I=Ignore"},
       "Type a letter: A attack, R run, I ignore."},
      {"a weapon, by its number, named without the menu's full stop",
       {WEAPON, 0, {"your bare hands.", "the sword.", "the bottle of glue."}},
       {"1=1 your bare hands", "2=2 the sword", "3=3 the bottle of glue"},
       "Type a number: 1 your bare hands, 2 the sword, 3 the bottle of glue."},
      {"Press <RETURN>: an empty line", {CONTINUE}, {"=Continue"}, "Press Enter to continue."},
  };
  // SCOPED_TRACE names the case in any failure inside this loop.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shown(pageAnswers(c.question)), c.buttons);
    EXPECT_EQ(pageHint(c.question), c.hint);
  }
}

TEST(PageAnswers, GoToThePageAsJson) {
  // The JSON holds kind, hint and answers in that order, each answer as line, label and way.
  EXPECT_EQ(pageQuestionJson({RUN_WAY, UP_AND_WEST}),
            R"({"kind":"runWay","hint":"Type a letter: U up, W west.","answers":[)"
            R"({"line":"U","label":"Up","way":true},{"line":"W","label":"West","way":true}]})");
  EXPECT_EQ(pageQuestionJson({CONTINUE}),
            R"({"kind":"continue","hint":"Press Enter to continue.","answers":[)"
            R"({"line":"","label":"Continue","way":false}]})");
  EXPECT_EQ(pageQuestionJson({WEAPON, 0, {"the \"odd\" \\ one\t."}}),
            R"({"kind":"weapon","hint":"Type a number: 1 the \"odd\" \\ one\u0009.","answers":[)"
            R"({"line":"1","label":"1 the \"odd\" \\ one\u0009","way":false}]})");
  // Every kind has its own name, and its own answers.
  const struct {
    QuestionKind kind;
    const char* name;
  } KINDS[] = {{COMMAND, "command"},   {YES_NO, "yesNo"},  {DRAGON, "dragon"},
               {RUN_WAY, "runWay"},    {WEAPON, "weapon"}, {CONTINUE, "continue"},
               {FREE_LINE, "freeLine"}};
  // Counts the enumerators from 0 to FREE_LINE, so a kind added before FREE_LINE stops the build
  // until it is listed here.
  static_assert(std::size(KINDS) == static_cast<std::size_t>(FREE_LINE) + 1);
  for (const auto& k : KINDS) {
    SCOPED_TRACE(k.name);
    EXPECT_TRUE(
        pageQuestionJson({k.kind}).starts_with(std::string(R"({"kind":")") + k.name + "\""));
    // Each kind gets ways and a weapon to offer, so an empty list means a kind no button can
    // answer.
    EXPECT_FALSE(pageAnswers({k.kind, UP_AND_WEST, {"your bare hands."}}).empty());
  }
}

// What the game says when it refuses an answer; a button never gets one.
constexpr std::string_view REFUSALS[] = {
    "That's not a legal command! Try again.",
    "Answer the question yes or no!",
    "Respond with yes or no",
    "Answer yes or no",
    "Enter A for attack, R for run, or I for ignore please!",
    "Enter a letter indicating a direction please!",
    "You can't go that way!  Try again.",
    "You only have the listed weapons!",
};

constexpr std::string_view FAREWELLS[] = {"I don't blame you for stopping.\n",
                                          "I hope you enjoyed yourself!\n"};

// A player who taps at random, but walks, takes things, says yes and attacks
// more often than anything else, so that some games get as far as a fight
// with something in hand, and plays again more often than not.
int thumbWeight(const PageAnswer& answer) {
  // Ways, get, yes and attack weigh 4, the rest 1; a command with ways north and south weighs
  // 4,4,1,4,1,1,1,1,1, so a way is picked 8 times in 18.
  if (answer.way) return 4;
  if (answer.line == "Q") return 1;
  if (answer.line == "G" || answer.line == "Y" || answer.line == "A") return 4;
  return 1;
}

TEST(PageAnswers, WholeGamesPlayedByButtonsAloneAreNeverRefusedAndComeToTheirEnd) {
  // Each run's number seeds both the thumb and the game, so a failing run can be played again
  // exactly.
  constexpr int RUNS = 120;
  constexpr std::size_t MAX_READS = 20000;
  std::set<QuestionKind> kindsMet;
  for (int run = 1; run <= RUNS; ++run) {
    SCOPED_TRACE(run);
    std::mt19937 thumb(static_cast<std::uint32_t>(run));
    std::size_t reads = 0;
    RecordingConsole console([&](const Question& question) {
      // Past MAX_READS answers the game is stopped by a closed input, which the catch below
      // reports as a failure.
      if (++reads > MAX_READS) throw EndOfInput{};
      const std::vector<PageAnswer> answers = pageAnswers(question);
      EXPECT_FALSE(answers.empty());
      std::vector<int> weights;
      for (const PageAnswer& answer : answers) weights.push_back(thumbWeight(answer));
      // Picks an index with probability of its weight over the weights' sum.
      std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
      return answers[pick(thumb)].line;
    });
    MersenneRandom random(static_cast<std::uint32_t>(run));
    try {
      playGrimdelve(console, random);
    } catch (const EndOfInput&) {
      ADD_FAILURE() << "still playing after " << MAX_READS << " answers";
    }
    const std::string& screen = console.screen();
    // A run that ends by itself ends on one of the two farewells; one cut off after MAX_READS
    // answers does not.
    EXPECT_TRUE(screen.ends_with(FAREWELLS[0]) || screen.ends_with(FAREWELLS[1]));
    for (const std::string_view refusal : REFUSALS) {
      // No refusal may appear, since a button should only ever send a line the game accepts.
      EXPECT_EQ(screen.find(refusal), std::string::npos) << refusal;
    }
    // Gathers the question kinds met over all runs, so the check after the loop sees the whole of
    // the random play.
    expectQuestionsAgreeWithTheScreen(console, kindsMet);
    for (const auto& passage : console.passages()) expectNarrativeLines(passage);
  }
  // Fails if the weights stop leading some run to a dragon, a flight or a weapon menu.
  EXPECT_EQ(kindsMet, (std::set<QuestionKind>{COMMAND, YES_NO, DRAGON, RUN_WAY, WEAPON, CONTINUE,
                                              FREE_LINE}));
}

}  // namespace
