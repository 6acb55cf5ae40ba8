/*
 * Checks both directions of the JSON used with the page: a saved game's reading is written out as
 * JSON, and a JSON array of strings is read back into typed lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/savedGameJson.hpp"
#include "game/version.hpp"

namespace {

TEST(SavedGameJson, GivesTheReadingAsThePageTakesIt) {
  const std::string header =
      "GRIMDELVE saved game, format 1\nversion " + std::string(VERSION_NUMBER) + "\nseed 7\n";
  EXPECT_EQ(savedGameReadingJson(readSavedGame(header, "a.txt")), R"({"seed":7,"lines":[]})");
  EXPECT_EQ(savedGameReadingJson(readSavedGame(
                header + "n\n\na \"b\" \\\\c\\x09\\x00\\x1F\xC3\x86\\xFF\n", "a.txt")),
            R"({"seed":7,"lines":["n","","a \"b\" \\c\u0009\u0000\u001f)"
            "\xC3\x86\uFFFD\"]}");
  // A file that is no saved game gives a problem object instead, with the quotes in its name
  // escaped.
  EXPECT_EQ(savedGameReadingJson(readSavedGame("hello\n", "my \"game\".txt")),
            R"({"problem":"'my \"game\".txt' is not a saved game of GRIMDELVE."})");
}

TEST(SavedGameJson, ReadsTheLinesAsJsonStringifyWritesThem) {
  const struct {
    const char* json;
    std::vector<std::string> strings;
  } CASES[] = {
      {"[]", {}},
      {" [ \"\" ] ", {""}},  // one empty line, not none
      {R"(["n","I am ready"])", {"n", "I am ready"}},
      {R"(["a\"b\\c\/d"])", {"a\"b\\c/d"}},
      {R"(["\b\f\n\r\t\u0000\u001b"])", {std::string("\b\f\n\r\t\0\x1b", 7)}},
      {"[\"\xC3\x86r\xC3\xB8 \\u2588\"]", {"\xC3\x86r\xC3\xB8 \xE2\x96\x88"}},
      {R"(["\ud83d\udc09"])", {"\xF0\x9F\x90\x89"}},                    // a pair
      {R"(["\ud83d!", "\udc09"])", {"\xEF\xBF\xBD!", "\xEF\xBF\xBD"}},  // lone halves
      {R"(["\ud83d\u0041"])",
       {"\xEF\xBF\xBD"
        "A"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.json);
    // Surrogate pairs join into one four-byte UTF-8 character, and each unpaired half becomes
    // U+FFFD.
    const std::optional<std::vector<std::string>> strings = stringsFromJson(c.json);
    ASSERT_TRUE(strings.has_value());
    EXPECT_EQ(*strings, c.strings);
  }
}

TEST(SavedGameJson, RefusesWhatIsNoArrayOfStrings) {
  // These are refused: an unclosed or trailing-comma array, a non-string, trailing text, a raw
  // newline, an unknown or short escape, and a missing comma.
  for (const char* json : {"", "{}", "[", "[\"a\"", "[\"a\",]", "[1]", "[\"a\"] x", "[\"a\nb\"]",
                           "[\"\\x41\"]", "[\"\\u12\"]", "[\"a\\\"]", "[\"a\" \"b\"]"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(stringsFromJson(json).has_value());
  }
}

}  // namespace
