#include <gtest/gtest.h>

#include <optional>

#include "console/console.hpp"

namespace {

TEST(ParseWholeNumber, ReadsSignedDecimalAndDollarHex) {
  const struct {
    const char* line;
    std::optional<std::int16_t> number;
  } CASES[] = {
      {"3", 3},
      {"  3", 3},    // leading blanks are skipped
      {"\t3  ", 3},  // and trailing ones allowed
      {"+7", 7},
      {"-1", -1},
      {"0", 0},
      {"007", 7},
      {"$2", 2},  // "$" introduces hexadecimal
      {"$1f", 31},
      {"$7FFF", 32767},
      {"32767", 32767},
      {"-32768", -32768},
      {"", std::nullopt},  // an empty line holds no number
      {"   ", std::nullopt},
      {"two", std::nullopt},
      {"2 sword", 2},  // a blank ends the number and the rest is dropped
      {" 3 4", 3},
      {"$1F x", 31},
      {"-2\tback", -2},
      {"3x", std::nullopt},  // the first word must be the number alone
      {"2.", std::nullopt},
      {"x2", std::nullopt},
      {"32768 x", std::nullopt},  // still too large, whatever follows
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"$g", std::nullopt},
      {"-$5", std::nullopt},
      {"$-5", std::nullopt},
      {"1.5", std::nullopt},
      {"32768", std::nullopt},  // too large for the type
      {"-32769", std::nullopt},
      {"$8000", std::nullopt},
      {"99999999999999999999999999", std::nullopt},  // no overflow on the way
      {"\r", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseWholeNumber(c.line), c.number);
  }
}

TEST(TypedText, KeepsWhatTheConsolesLineEditingLeaves) {
  const std::string LONG(300, 'x');
  const struct {
    std::string line;
    std::string kept;
  } CASES[] = {
      {"north", "north"},
      {"yes\r", "yes"},  // a CR LF line end
      {"a\r\r", "a\r"},  // only the one CR of the line end
      {"x\x1b"
       "n",
       "n"},  // Esc clears what came before it
      {"q\x1b", ""},
      {"\x1b"
       "1\x1b"
       "2",
       "2"},  // the last Esc counts
      {LONG, LONG.substr(0, MAX_TYPED_LINE)},
      {LONG + "\x1b"
              "w",
       "w"},  // an Esc beyond the limit still clears
      {std::string(MAX_TYPED_LINE, 'x') + "\r", std::string(MAX_TYPED_LINE, 'x')},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(typedText(c.line), c.kept);
  }
}

TEST(UpperCase, ChangesOnlyLowerCaseLetters) {
  EXPECT_EQ(upperCase('a'), 'A');
  EXPECT_EQ(upperCase('z'), 'Z');
  EXPECT_EQ(upperCase('Q'), 'Q');
  EXPECT_EQ(upperCase('1'), '1');
  EXPECT_EQ(upperCase(' '), ' ');
  EXPECT_EQ(upperCase(END_OF_LINE_CHAR), END_OF_LINE_CHAR);
  EXPECT_EQ(upperCase('\xe9'), '\xe9');  // a Latin-1 letter is no a..z
}

}  // namespace
