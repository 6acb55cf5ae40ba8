/*
 * Checks the random-number pieces. randomIndex takes the integer part of a draw times a count.
 * MersenneRandom gives reals in [0,1) and repeats them for a seed. seedFromClock varies between
 * calls. ScriptedRandom hands out fixed draws and throws once they run out. parseDraws reads draw
 * files line by line and parseSeed reads seeds.
 */
#include <gtest/gtest.h>

#include <set>

#include "console/random.hpp"
#include "scripted/scriptedRandom.hpp"

namespace {

TEST(RandomIndex, IsTheIntegerPartOfTheDrawTimesTheCount) {
  const struct {
    double r;
    int n;
    int index;
  } CASES[] = {
      {0.0, 7, 0},
      {0.999999, 7, 6},
      {3.0 / 7.0, 7, 3},
      {0.5, 2, 1},
      {4294967295.0 / 4294967296.0, 48, 47},  // the largest real the generator gives
  };
  for (const auto& c : CASES) {
    ScriptedRandom random({c.r});
    EXPECT_EQ(randomIndex(random, c.n), c.index) << c.r << " of " << c.n;
  }
}

TEST(MersenneRandom, GivesRealsInTheHalfOpenUnitRangeAndRepeatsForASeed) {
  MersenneRandom a(7);
  MersenneRandom b(7);
  // Two generators with the same seed are compared draw by draw; ASSERT stops at the first bad
  // draw instead of reporting ten thousand.
  for (int i = 0; i < 10000; ++i) {
    const double r = a.next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ASSERT_EQ(r, b.next());
  }
}

TEST(SeedFromClock, DiffersBetweenRunsStartedTogether) {
  std::set<std::uint32_t> seeds;
  // Twenty seeds taken in quick succession need only include two that differ.
  for (int i = 0; i < 20; ++i) seeds.insert(seedFromClock());
  EXPECT_GT(seeds.size(), 1u);
}

TEST(ScriptedRandom, HandsOutItsDrawsInOrderThenRefuses) {
  ScriptedRandom random({0.25, 0.75});
  EXPECT_EQ(random.next(), 0.25);
  EXPECT_EQ(random.next(), 0.75);
  EXPECT_EQ(random.drawsLeft(), 0u);
  // Running out is an exception, not a repeated or default draw.
  EXPECT_THROW(random.next(), OutOfDraws);
}

TEST(ParseDraws, SkipsCommentsAndEmptyLinesAndNamesTheFirstBadLine) {
  // Comment lines, empty lines, blanks around a number and a CR line end are skipped, and the last
  // line needs no line end. A badLine of 0 means every line was good.
  const ParsedDraws good = parseDraws("# a game\n0.5\n\n  0.25 \r\n0\n# done\n0.999");
  EXPECT_EQ(good.badLine, 0u);
  EXPECT_EQ(good.draws, (std::vector<double>{0.5, 0.25, 0.0, 0.999}));

  const struct {
    const char* text;
    std::size_t badLine;
  } BAD[] = {
      {"0.5\n1.0\n", 2},                                       // 1 is outside [0,1)
      {"0.5\n\n-0.1\n", 3}, {"half\n", 1}, {"0.5 0.25\n", 1},  // one real a line
      {"nan\n", 1},
  };
  for (const auto& c : BAD) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDraws(c.text).badLine, c.badLine);
  }
}

}  // namespace

namespace {

// Only plain decimal digits are accepted, up to 4294967295; a sign, a blank, a prefix or an
// exponent makes the text no seed.
TEST(ParseSeed, TakesDecimalDigitsOnlyFromZeroTo4294967295) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> seed;
  } CASES[] = {
      {"0", 0u},
      {"42", 42u},
      {"007", 7u},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},   // one past the largest
      {"99999999999", std::nullopt},  // too long to be one
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // an Arabic-Indic digit one
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSeed(c.text), c.seed);
  }
}

}  // namespace
