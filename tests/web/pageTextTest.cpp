/*
 * Checks the mapping between the game's bytes and the page's UTF-16 strings. Valid UTF-8 becomes
 * its characters, and each byte that starts or ends no character becomes a lone surrogate from
 * U+DC80 to U+DCFF, so the way back gives every byte again. JSON strings escape quotes,
 * backslashes and control characters, DEL included.
 */
#include <gtest/gtest.h>

#include <string>

#include "pageText.hpp"

namespace {

struct Case {
  std::string bytes;
  std::u16string text;  // the page's string of them
  std::string json;     // the same as JSON
  const char* why;
};

TEST(PageText, EveryLineGoesToThePageAndBackByteForByte) {
  const Case CASES[] = {
      {"2 sword", u"2 sword", R"("2 sword")", "plain text"},
      {std::string("2\0", 2), std::u16string(u"2\0", 2), R"("2\u0000")",
       "a zero is a unit like any"},
      {"\x1b"
       "n",
       u"\x1b"
       "n",
       R"("\u001bn")", "an Esc stays for the game to judge"},
      {"caf\xC3\xA9 \xF0\x9F\x90\x89", u"caf\u00e9 \U0001F409", "\"caf\xC3\xA9 \xF0\x9F\x90\x89\"",
       "characters of two and four bytes"},
      {"a\xFF"
       "b",
       u"a\xDCFF"
       "b",
       R"("a\udcffb")", "a byte of no character"},
      {"\xC3", u"\xDCC3", R"("\udcc3")", "a character cut short"},
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", R"("\udced\udca0\udc80")",
       "a surrogate spelled in UTF-8 is no character"},
      {"\"\\\x7f", u"\"\\\x7f", R"("\"\\\u007f")", "quotes, backslashes and DEL escaped"},
  };
  // Each case must hold both ways and as JSON; e.g. byte 0xFF becomes U+DCFF, U+DC00 plus the
  // byte.
  for (const Case& c : CASES) {
    EXPECT_EQ(pageTextOf(c.bytes), c.text) << c.why;
    EXPECT_EQ(bytesOfPageText(c.text), c.bytes) << c.why;
    std::string json;
    appendPageJsonString(json, c.bytes);
    EXPECT_EQ(json, c.json) << c.why;
  }
}

TEST(PageText, ALoneSurrogateOfNoByteIsAReplacementCharacter) {
  // Only U+DC80 to U+DCFF stand for bytes; a string may hold other lone
  // surrogates (a broken paste), which no UTF-8 can hold.
  EXPECT_EQ(bytesOfPageText(u"\xD83D"
                            "x"),
            "\xEF\xBF\xBD"
            "x");
  // U+DC41 would stand for a byte below 0x80, which never needs one, so it becomes U+FFFD, EF BF
  // BD in UTF-8.
  EXPECT_EQ(bytesOfPageText(u"\xDC41"), "\xEF\xBF\xBD");
  EXPECT_EQ(bytesOfPageText(u"x\xDBFF"), "x\xEF\xBF\xBD");
}

}  // namespace
