/*
 * Tests the byte-at-a-time UTF-8 decoder and the reader that turns typed UTF-16 units into UTF-8
 * lines. decodeAll and readAll feed input piece by piece, as console reads arrive, so state
 * carried between calls is exercised: an open byte sequence, a first surrogate half held over, a
 * CR waiting for its LF, and the Ctrl-Z end mark. Table cases name themselves through
 * SCOPED_TRACE, so a failure shows which input broke.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/terminalWindowsText.hpp"
#include "console/textEncoding.hpp"

namespace {

// Feeds one byte per take call, then calls finish so that a sequence still open when the bytes run
// out is reported too, as the "never finished" case expects.
std::u32string decodeAll(const std::string& bytes) {
  Utf8Decoder decoder;
  std::u32string decoded;
  const auto put = [&](std::uint32_t codePoint) { decoded += static_cast<char32_t>(codePoint); };
  // The cast makes bytes from 0x80 up reach take as 128 to 255 rather than as negative values
  // where char is signed.
  for (const char c : bytes) decoder.take(static_cast<unsigned char>(c), put);
  decoder.finish(put);
  return decoded;
}

TEST(Utf8Decoder, DecodesWellFormedTextAndReplacesEachBrokenPieceOnce) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  } CASES[] = {
      {"ASCII", "R.I.P.\n", U"R.I.P.\n"},
      {"the least and most of two bytes", "\xC2\x80\xDF\xBF", U"\u0080\u07FF"},
      {"the least and most of three bytes", "\xE0\xA0\x80\xEF\xBF\xBF", U"\u0800\uFFFF"},
      {"either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
      {"the least and most of four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       U"\U00010000\U0010FFFF"},
      {"a stray continuation byte", "\x88x", U"\uFFFDx"},
      {"overlong two-byte forms", "\xC0\xAF\xC1\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD"},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a surrogate in UTF-8", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"leads UTF-8 never has", "\xF5\xF8\xFE\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      // The byte that breaks a sequence is read afresh, so nothing valid is lost.
      {"a sequence broken by ASCII", "\xE2\x96x", U"\uFFFDx"},
      {"a sequence broken by a lead", "\xE2\xC3\xA9", U"\uFFFD\u00E9"},
      {"a sequence broken by a four-byte lead", "\xF0\x9F\xF0\x9F\x90\x89", U"\uFFFD\U0001F409"},
      {"a sequence the stream never finished", "end\xF0\x9F\x90", U"end\uFFFD"},
      {"nothing", "", U""},
  };
  // Each broken piece yields one U+FFFD and the byte that broke it is read afresh: "\xE2\xC3\xA9"
  // gives one replacement for the cut-off lead, then decodes the next two bytes as U+00E9.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeAll(c.bytes), c.decoded);
  }
}

// Every code point but the surrogates, in its UTF-8, comes back as itself;
// and each comes one byte after another, as a write cut anywhere gives it.
TEST(Utf8Decoder, BringsBackEveryCodePoint) {
  // One decoder serves every code point and finish is never called, so each sequence must close
  // cleanly; leftover state would show up as a wrong count for the next code point.
  Utf8Decoder decoder;
  std::uint32_t decoded = 0;
  int given = 0;
  const auto put = [&](std::uint32_t codePoint) {
    decoded = codePoint;
    ++given;
  };
  for (std::uint32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    // Surrogates are skipped because UTF-8 refuses them, as the table above expects three
    // replacements for one.
    if (isHighSurrogate(codePoint) || isLowSurrogate(codePoint)) continue;
    char bytes[4];
    const std::size_t length = encodeUtf8(codePoint, bytes);
    given = 0;
    for (std::size_t i = 0; i < length; ++i)
      decoder.take(static_cast<unsigned char>(bytes[i]), put);
    // ASSERT stops at the first failure instead of reporting up to a million, and the code point
    // is printed in hex.
    ASSERT_EQ(given, 1) << std::hex << codePoint;
    ASSERT_EQ(decoded, codePoint);
  }
}

std::string readAll(const std::vector<std::u16string>& reads, Utf16LineReader& reader) {
  std::string typed;
  for (const std::u16string& units : reads) {
    // Each unit gives at most 3 bytes; the extra 3 covers a first half held from the previous
    // read. That half becomes 4 bytes with one new unit, or a 3-byte replacement plus the unit's
    // own bytes.
    std::string out(3 * units.size() + 3, '\0');
    out.resize(reader.toUtf8(units.data(), units.size(), out.data()));
    typed += out;
  }
  return typed;
}

TEST(Utf16LineReader, TurnsTypedUnitsIntoUtf8Lines) {
  const struct {
    const char* what;
    std::vector<std::u16string> reads;
    std::string typed;
    bool ended;
  } CASES[] = {
      {"a line", {u"north\r\n"}, "north\n", false},
      {"a CR LF cut between reads", {u"n\r", u"\ny\r\n"}, "n\ny\n", false},
      {"lone CRs, line input off", {u"n\r", u"y\r"}, "n\ny\n", false},
      {"an LF alone", {u"n\n"}, "n\n", false},
      {"two CRs are two lines", {u"\r\r"}, "\n\n", false},
      {"an LF after CR LF is a line of its own", {u"\r\n\n"}, "\n\n", false},
      {"an LF before a CR", {u"\n\r"}, "\n\n", false},
      {"accents and the block", {u"\u00E9\u2588\r\n"}, "\xC3\xA9\xE2\x96\x88\n", false},
      {"a pair", {u"\U0001F409"}, "\xF0\x9F\x90\x89", false},
      {"a pair cut between reads", {u"\xD83D", u"\xDC09\r\n"}, "\xF0\x9F\x90\x89\n", false},
      {"a lone first half", {u"\xD83Dx"}, "\xEF\xBF\xBDx", false},
      {"a lone first half before a line end", {u"\xD83D", u"\r\n"}, "\xEF\xBF\xBD\n", false},
      {"two first halves, then a second",
       {u"\xD83D\xD83D\xDC09"},
       "\xEF\xBF\xBD\xF0\x9F\x90\x89",
       false},
      {"a lone second half", {u"\xDC09x"}, "\xEF\xBF\xBDx", false},
      {"Ctrl-Z within a line", {u"a\x1A\r\n"}, "a\x1A\n", false},
      {"Ctrl-Z first of all", {u"\x1A\r\n"}, "", true},
      {"Ctrl-Z at the start of a line",
       {u"n\r\n\x1A\r\nnever read\r\n", u"nor this\r\n"},
       "n\n",
       true},
      {"Ctrl-Z after a lone CR", {u"n\r\x1A\r"}, "n\n", true},
      {"Ctrl-Z after a lone first half", {u"\xD83D\x1A"}, "\xEF\xBF\xBD\x1A", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    // A fresh reader per case, because a held CR, a held half and the ended flag all carry over
    // between reads.
    Utf16LineReader reader;
    EXPECT_EQ(readAll(c.reads, reader), c.typed);
    // Per the table, only a Ctrl-Z that begins a line ends input, and everything after it is
    // dropped, even later reads; elsewhere it passes through as a byte.
    EXPECT_EQ(reader.ended(), c.ended);
  }
}

// The most crowded read: a first half held over that the next unit does not
// finish, then three-byte characters, into a buffer of exactly the size
// given and on the heap, where AddressSanitizer sees a byte past its end.
TEST(Utf16LineReader, FitsWhatItTakesInTheBufferItWasSized) {
  // For a size of 10, a count above 2 would need 3 + 6 + 3 = 12 bytes and fail the EXPECT_LE
  // below.
  for (std::size_t size = 6; size <= 64; ++size) {
    SCOPED_TRACE(size);
    Utf16LineReader reader;
    char held[8];
    // A lone first half writes nothing yet; it waits for the next unit to show whether it is
    // paired.
    ASSERT_EQ(reader.toUtf8(u"\xD83D", 1, held), 0u);
    const std::size_t count = Utf16LineReader::unitsFitting(size);
    ASSERT_GT(count, 0u);
    const std::u16string blocks(count, u'\u2588');
    // The heap buffer is exactly size bytes, so a write past its end is caught.
    const auto buffer = std::make_unique<char[]>(size);
    const std::size_t n = reader.toUtf8(blocks.data(), count, buffer.get());
    // The held half's 3-byte replacement comes first, then 3 bytes for each block.
    EXPECT_EQ(n, 3 + 3 * count);
    EXPECT_LE(n, size);
  }
}

}  // namespace
