// Thousands of whole games typed by a player who picks at random among the
// answers each question takes, and some it does not, with the game's own
// generator on fixed seeds: every step keeps the rules of the game, every
// game ends with its closing text and the question of playing again.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/gameState.hpp"
#include "game/mainLoop.hpp"
#include "screens/homecomingEnding.hpp"
#include "screens/tombstone.hpp"
#include "scripted/scriptedConsole.hpp"
#include "support/invariants.hpp"

namespace {

constexpr long GAMES_PER_RUN = 500;
constexpr int RUNS_PER_SHARD = 10;  // 4 shards: 20,000 games

constexpr std::string_view ASK_REVIVE = "Would you like to be revived? ";
constexpr std::string_view ASK_QUITTER = "Do want to attempt the difficult task again, Quitter? ";
constexpr std::string_view ASK_AGAIN = "Would you like to play again? ";
constexpr std::string_view NO_FUNERAL = "No one is left in the land to have a funeral for you.\n";
constexpr std::string_view FAREWELL_AFTER_DEFEAT = "I don't blame you for stopping.";
constexpr std::string_view FAREWELL_AFTER_HOMECOMING = "I hope you enjoyed yourself!";

struct Answer {
  int weight;
  std::string_view line;
};

using Answers = std::vector<Answer>;

// Lines no question takes, to be typed now and then at every question.
const Answers NONSENSE = {
    {4, ""},
    {2, " y"},
    {2, "?"},
    {1, "7"},
    {1, "\r"},
    {1, std::string_view("\0n", 2)},
    {1, "\xff\xfe"},
    {1, "\xe2\x96\x88"},
    {1,
     "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
     "z"},
};

const Answers COMMANDS = {
    {60, "n"}, {60, "s"}, {60, "e"}, {60, "w"}, {50, "u"},     {50, "d"},    {40, "N"}, {40, "S"},
    {40, "E"}, {40, "W"}, {20, "U"}, {20, "D"}, {20, "north"}, {20, "west"}, {80, "g"}, {50, "t"},
    {30, "i"}, {50, "l"}, {30, "r"}, {10, "h"}, {15, "q"},     {20, "Get"},
};
const Answers YES_OR_NO = {{45, "y"}, {40, "n"}, {5, "Yes"}, {5, "no"}};
const Answers SHED = {{60, "y"}, {35, "n"}};
const Answers FIGHT = {{30, "a"}, {30, "r"}, {30, "i"}, {5, "A"}, {5, "run"}};
const Answers WAY = {{15, "u"}, {15, "d"}, {15, "n"},   {15, "s"},
                     {15, "e"}, {15, "w"}, {5, "North"}};
const Answers WEAPON = {{30, "1"}, {25, "2"}, {15, "3"}, {10, "4"},  {5, "5"},     {3, "0"},
                        {3, "-1"}, {3, "12"}, {3, "$2"}, {3, " 2 "}, {3, "99999"}, {3, "x"}};
const Answers PRESS_RETURN = {{80, ""}, {20, "whatever"}};
const Answers AGAIN_YES = {{80, "y"}, {10, "Y"}, {10, "yes please"}};
const Answers AGAIN_NO = {{80, "n"}, {10, "N"}, {10, "no thanks"}};

// The questions of the game and what a player may type at each.
struct Question {
  std::string_view start;
  const Answers* answers;
  int nonsensePercent;
};
const Question QUESTIONS[] = {
    {"What do you want to do? ", &COMMANDS, 4},
    {"Would you like to know the background of this game? ", &YES_OR_NO, 10},
    {"Press <RETURN>", &PRESS_RETURN, 0},
    {"Do you want to get the ", &YES_OR_NO, 8},
    {"Do you want to get rid of the ", &YES_OR_NO, 8},
    {"Will you get rid of the ", &SHED, 5},
    {"Do you want to (A)ttack, (R)un, or (I)gnore the dragon? ", &FIGHT, 8},
    {"Which way do you want to go? ", &WAY, 10},
    {"Enter the number of the weapon you want to use: ", &WEAPON, 5},
};

// What the main loop must write at the end of the game that ended in s,
// by the operations that draw each closing screen.
std::string closingText(const GameState& s) {
  if (s.playerDead && s.dragonAnger == LAND_DESTROYED) return std::string(NO_FUNERAL);
  ScriptedConsole screen;
  if (s.playerDead) {
    showTombstone(screen);
  } else if (s.playerRoom == HOME_ROOM) {
    showHomecomingEnding(screen, s.objectLocation, s.dragonKilled);
  }
  return screen.screen();
}

std::string_view closingQuestion(const GameState& s) {
  return s.playerDead ? ASK_REVIVE : (s.quitRequested ? ASK_QUITTER : ASK_AGAIN);
}

// A player at a terminal who types at random, fitting the question on the
// screen most of the time, and who plays again until the run has had its
// games. The screen is kept as ScriptedConsole keeps it.
class RandomPlayer final : public LineConsole {
 public:
  RandomPlayer(std::uint32_t seed, long games) : generator_(seed), gamesWanted_(games) {}

  void write(std::string_view text) override { show(text); }
  void writeChar(char c) override { c == BELL ? show("<BELL>") : show(std::string_view(&c, 1)); }
  void endLine() override { show("\n"); }
  void clearScreen() override { show("<CLEAR>"); }
  void flush() override {}

  // The step that ended a game: from here to the next question comes its
  // closing text.
  void gameEnded(const GameState& s) {
    ended_ = s;
    closingStart_ = sinceRead_.size();
    closingChecked_ = false;
    ++gamesEnded_;
  }

  long gamesEnded() const { return gamesEnded_; }
  const GameState& lastEnded() const { return *ended_; }
  std::string lastLine() const {
    std::string_view screen = sinceRead_;
    screen.remove_suffix(1);
    return std::string(screen.substr(screen.rfind('\n') + 1));
  }
  std::string tail() const { return tail_; }

 private:
  void show(std::string_view text) {
    sinceRead_ += text;
    tail_ += text;
    if (tail_.size() > 6000) tail_.erase(0, tail_.size() - 3000);
  }

  std::string_view pick(const Answers& answers) {
    std::vector<int> weights;
    for (const Answer& a : answers) weights.push_back(a.weight);
    std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
    return answers[choose(generator_)].line;
  }

  bool chance(int percent) {
    return std::uniform_int_distribution<int>(1, 100)(generator_) <= percent;
  }

  std::string_view answerTo(std::string_view prompt) {
    if (ended_) return answerAtTheEnd(prompt);
    for (const Question& q : QUESTIONS) {
      if (prompt.substr(0, q.start.size()) == q.start) {
        return chance(q.nonsensePercent) ? pick(NONSENSE) : pick(*q.answers);
      }
    }
    // A question this player does not know: anything at all.
    const Question& any = QUESTIONS[std::uniform_int_distribution<std::size_t>(
        0, std::size(QUESTIONS) - 1)(generator_)];
    return pick(*any.answers);
  }

  std::string_view answerAtTheEnd(std::string_view prompt) {
    if (prompt != closingQuestion(*ended_)) {
      throw InvariantBreach{"the game ended but the question is \"" + std::string(prompt) + "\""};
    }
    if (!closingChecked_) {
      const std::string_view closing =
          std::string_view(sinceRead_)
              .substr(closingStart_, sinceRead_.size() - closingStart_ - prompt.size());
      if (closing != closingText(*ended_)) {
        throw InvariantBreach{"the game ended with the wrong closing text:\n" +
                              std::string(closing)};
      }
      closingChecked_ = true;
    }
    if (chance(8)) return pick(NONSENSE);  // asked again, without a new closing text
    const bool again = gamesEnded_ < gamesWanted_;
    ended_.reset();
    return pick(again ? AGAIN_YES : AGAIN_NO);
  }

  // The reads themselves are LineConsole's, as every console's are.
  std::string_view readLine() override {
    typed_ = typeLine();
    return typed_;
  }

  std::string typeLine() {
    // The question is what stands on the last line, after any clear.
    std::string_view prompt = sinceRead_;
    for (const std::string_view end : {std::string_view("\n"), std::string_view("<CLEAR>")}) {
      const std::size_t at = prompt.rfind(end);
      if (at != std::string_view::npos) prompt.remove_prefix(at + end.size());
    }
    std::string line(answerTo(prompt));
    show(line);
    show("\n");
    sinceRead_.clear();
    return line;
  }

  std::mt19937 generator_;
  long gamesWanted_;
  long gamesEnded_ = 0;
  std::string sinceRead_;  // written since the last typed line
  std::string tail_;       // the end of the screen, for a failure's message
  std::optional<GameState> ended_;
  std::size_t closingStart_ = 0;
  bool closingChecked_ = false;
  std::string typed_;  // the line just typed, kept until the next read
};

class Referee final : public GameObserver {
 public:
  explicit Referee(RandomPlayer& player) : player_(player) {}
  void afterStep(const GameState& s) override {
    rules_.afterStep(s);
    if (invariants::gameOver(s)) player_.gameEnded(s);
  }

 private:
  InvariantChecker rules_;
  RandomPlayer& player_;
};

class Soak : public testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, EveryGameKeepsTheRulesAndEndsWithItsClosingText) {
  long games = 0;
  for (int run = 0; run < RUNS_PER_SHARD; ++run) {
    const std::uint32_t seed = GetParam() * 1000 + static_cast<std::uint32_t>(run);
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPlayer player(seed, GAMES_PER_RUN);
    CheckedConsole console(player);
    MersenneRandom dice(seed);
    CheckedRandom random(dice, console);
    Referee referee(player);
    try {
      playGrimdelve(console, random, &referee);
    } catch (const InvariantBreach& breach) {
      FAIL() << breach.what << "\n--- the end of the screen ---\n" << player.tail();
    }
    ASSERT_EQ(player.gamesEnded(), GAMES_PER_RUN) << player.tail();
    const GameState& last = player.lastEnded();
    EXPECT_EQ(player.lastLine(), last.playerDead || last.quitRequested ? FAREWELL_AFTER_DEFEAT
                                                                       : FAREWELL_AFTER_HOMECOMING)
        << player.tail();
    games += player.gamesEnded();
  }
  EXPECT_EQ(games, GAMES_PER_RUN * RUNS_PER_SHARD);
}

INSTANTIATE_TEST_SUITE_P(FourShards, Soak, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
