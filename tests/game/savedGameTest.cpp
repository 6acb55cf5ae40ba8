/*
 * Tests the saved-game text format. encodeSavedGame and savedGameHeader write it, savedGameLine
 * writes one typed line with its escapes, readSavedGame parses a whole text into a SavedGame or a
 * one-sentence problem, and SavedGameReader reads the header from a piece source. The round-trip
 * test passes raw input through typedText, writes it, checks that each byte of the file is
 * printable or LF, and reads it back with both LF and CR LF line ends. The other tests pin the
 * exact refusal sentences, the line a replay cannot reach, and how quoted shows a file name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "game/savedGame.hpp"
#include "game/version.hpp"

namespace {

const std::string VERSION(VERSION_NUMBER);
const std::string HEADER = "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed 42\n";

TEST(SavedGame, IsTheSeedAndTheTypedLinesAsPlainText) {
  // A SavedGame holds the version, the seed and the typed lines. The empty line stays one empty
  // line of the file.
  const SavedGame game{VERSION, 42, {"n", "", "I am ready", "q"}};
  EXPECT_EQ(encodeSavedGame(game), HEADER + "n\n\nI am ready\nq\n");
  EXPECT_EQ(savedGameHeader(42), HEADER);
  // The largest seed, 4294967295, is written out in full.
  EXPECT_EQ(savedGameHeader(4294967295),
            "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed 4294967295\n");
}

// Each raw line as a player might type it: what the game reads of it
// (typedText) must come back from the file byte for byte, and the file
// must show it as plain text.
TEST(SavedGame, BringsBackEveryTypedLineByteForByte) {
  // MAX_TYPED_LINE bytes, the most the game reads of a line, so a line of this length is kept
  // whole.
  const std::string longest(MAX_TYPED_LINE, 'x');
  // The loop stops at exactly 300 bytes: 100 characters of three bytes each.
  const std::string blocks = [] {
    std::string line;
    while (line.size() < 300) line += "\u2588";  // three bytes each
    return line;
  }();
  const struct {
    const char* what;
    std::string raw;
    // The cases show the encoding. A backslash doubles, and control bytes and bytes of no
    // character become \x with two upper-case hex digits. A final lone CR counts as part of a CR
    // LF line end and is dropped. Only the text after the last Esc is kept.
    std::string fileLine;  // what the file shows, before its line end
  } CASES[] = {
      {"plain", "north", "north"},
      {"an empty line, Enter alone", "", ""},
      {"a backslash", "a\\b", "a\\\\b"},
      {"what looks like an escape", "\\x41\\\\", "\\\\x41\\\\\\\\"},
      {"a tab and the bell", "g\tet\a", "g\\x09et\\x07"},
      {"a zero byte and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
      {"a carriage return inside", "a\rb", "a\\x0Db"},
      {"a CR LF line end is no part of the line", "yes\r", "yes"},
      {"a CR before a CR LF line end", "yes\r\r", "yes\\x0D"},
      {"an Esc clears what came before it", "oops\x1bwest", "west"},
      {"text after the last of two Escs",
       "a\x1b"
       "b\x1b"
       "c",
       "c"},
      {"UTF-8 as it is", "\xC3\x86r\xC3\xB8 \u2588", "\xC3\x86r\xC3\xB8 \u2588"},
      {"a control character of the second set",
       "a\xC2\x9B"
       "b",
       "a\\xC2\\x9Bb"},
      {"bytes of no character", "\xFF\x80\xC0\xAF\xED\xA0\x80",
       "\\xFF\\x80\\xC0\\xAF\\xED\\xA0\\x80"},
      {"the longest line the game reads", longest, longest},
      {"a longer line, cut to the longest", longest + "yz", longest},
      // After one letter, 255 bytes of three-byte blocks end in the first
      // two bytes of one.
      {"a line cut in a character", "a" + blocks, "a" + blocks.substr(0, 252) + "\\xE2\\x96"},
  };
  std::vector<std::string> typedLines;
  std::string expectedFile = HEADER;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    // typedText gives what the game reads of the raw line, copied here into a string. Its encoding
    // alone must match the case, and the lines are then gathered in case order for the whole file.
    const std::string typed(typedText(c.raw));
    EXPECT_EQ(savedGameLine(typed), c.fileLine + "\n");
    typedLines.push_back(typed);
    expectedFile += c.fileLine + "\n";
  }
  const std::string file = encodeSavedGame({VERSION, 42, typedLines});
  EXPECT_EQ(file, expectedFile);
  // Each byte must be LF, or at least a space and not DEL. The cast to unsigned char makes bytes
  // from 0x80 up compare as large, so raw UTF-8 passes.
  for (const char c : file) {
    EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= ' ' && c != 0x7F))
        << "a control character in the file: " << int{c};
  }

  // The file is read twice: as written, and with every LF turned into CR LF as an editor might
  // save it. Both must give back the same version, seed and typed lines.
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF line ends" : "LF line ends");
    std::string text = file;
    if (crlf) {
      text.clear();
      for (const char c : file) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const SavedGameReading reading = readSavedGame(text, "run.txt");
    ASSERT_TRUE(reading.game.has_value()) << reading.problem;
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.game->version, VERSION);
    EXPECT_EQ(reading.game->seed, 42u);
    EXPECT_EQ(reading.game->typedLines, typedLines);
  }
}

// A file made or mended by hand: lower-case escapes, and a raw tab or a byte
// of no character stand for themselves.
TEST(SavedGame, ReadsLowerCaseEscapesAndRawBytesAsThemselves) {
  // Lower-case "\x0d" gives a CR, and "\xe2\x96\x88" gives the three bytes of U+2588. The raw tab
  // and the raw 0xFF byte are kept. In "y\r\r\n" the last CR LF is the line end, which leaves
  // "y\r".
  const SavedGameReading reading =
      readSavedGame(HEADER + "\\x0d?\\xe2\\x96\\x88\ta\xFF\ny\r\r\n", "hand-made.txt");
  ASSERT_TRUE(reading.game.has_value()) << reading.problem;
  EXPECT_EQ(reading.game->typedLines, (std::vector<std::string>{"\r?\u2588\ta\xFF", "y\r"}));
}

TEST(SavedGame, RefusesABadFileInOneSentenceNamingIt) {
  // A version that is sure to differ from this build's.
  const std::string other = VERSION == "1.0" ? "1.1" : "1.0";
  const std::string longest(MAX_TYPED_LINE, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string problem;
  } CASES[] = {
      {"an empty file", "", "'g.txt' is not a saved game of GRIMDELVE."},
      {"another text", "Dear diary,\nno dragon today.\n",
       "'g.txt' is not a saved game of GRIMDELVE."},
      {"no line end at all",
       std::string("\x7F"
                   "ELF\x02\x01",
                   6),
       "'g.txt' is not a saved game of GRIMDELVE."},
      {"a transcript of the tests", "# quit at once\nseed 1\nn\nq\nn\n",
       "'g.txt' is not a saved game of GRIMDELVE."},
      {"another format", "GRIMDELVE saved game, format 2\nversion " + VERSION + "\nseed 1\n",
       "'g.txt' is a saved game in a format that this GRIMDELVE cannot read."},
      {"a title with more to it", "GRIMDELVE saved game, format 1 (beta)\n",
       "'g.txt' is a saved game in a format that this GRIMDELVE cannot read."},
      {"another version", "GRIMDELVE saved game, format 1\nversion " + other + "\nseed 1\nn\n",
       "'g.txt' was played with GRIMDELVE " + other +
           ", and only that version can go on with it; this is " + VERSION + "."},
      {"no version", "GRIMDELVE saved game, format 1\nversion \nseed 1\n",
       "Line 2 of 'g.txt' cannot be read: it should name the version of the game that played "
       "it."},
      {"a version that is no word", "GRIMDELVE saved game, format 1\nversion 2.0\x1b[2J\nseed 1\n",
       "Line 2 of 'g.txt' cannot be read: it should name the version of the game that played "
       "it."},
      {"the seed first", "GRIMDELVE saved game, format 1\nseed 1\nversion " + VERSION + "\n",
       "Line 2 of 'g.txt' cannot be read: it should name the version of the game that played "
       "it."},
      {"a seed out of range", HEADER.substr(0, HEADER.size() - 3) + "4294967296\n",
       "Line 3 of 'g.txt' cannot be read: it should give the seed, a whole number from 0 to "
       "4294967295."},
      {"a signed seed", HEADER.substr(0, HEADER.size() - 3) + "-1\n",
       "Line 3 of 'g.txt' cannot be read: it should give the seed, a whole number from 0 to "
       "4294967295."},
      {"only a title", "GRIMDELVE saved game, format 1\n",
       "'g.txt' ends before the seed of its game."},
      {"no seed", "GRIMDELVE saved game, format 1\nversion " + VERSION + "\n",
       "'g.txt' ends before the seed of its game."},
      {"a title cut short", "GRIMDELVE saved game, format 1",
       "'g.txt' ends in the middle of line 1."},
      {"a seed cut short", HEADER.substr(0, HEADER.size() - 2),
       "'g.txt' ends in the middle of line 3."},
      {"a typed line cut short", HEADER + "n\nnor", "'g.txt' ends in the middle of line 5."},
      {"a lone CR at the end", HEADER + "n\r", "'g.txt' ends in the middle of line 4."},
      {"a backslash at the end of a line", HEADER + "n\nab\\\n",
       "Line 5 of 'g.txt' cannot be read: a backslash must be followed by another or by x and "
       "two hexadecimal digits."},
      {"an escape with one digit", HEADER + "\\x4\n",
       "Line 4 of 'g.txt' cannot be read: a backslash must be followed by another or by x and "
       "two hexadecimal digits."},
      {"an escape the format lacks", HEADER + "\\n\n",
       "Line 4 of 'g.txt' cannot be read: a backslash must be followed by another or by x and "
       "two hexadecimal digits."},
      {"a line longer than the game reads", HEADER + longest + "\\x41\n",
       "Line 4 of 'g.txt' cannot be read: it is longer than the 255 bytes that the game reads of "
       "a line."},
      {"an Esc, written out", HEADER + "n\\x1Bw\n",
       "Line 4 of 'g.txt' cannot be read: it holds an escape character, which clears the line "
       "before it is "
       "read."},
      {"an Esc, raw", HEADER + "\x1b\n",
       "Line 4 of 'g.txt' cannot be read: it holds an escape character, which clears the line "
       "before it is "
       "read."},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    const SavedGameReading reading = readSavedGame(c.text, "g.txt");
    EXPECT_FALSE(reading.game.has_value());
    EXPECT_EQ(reading.problem, c.problem);
  }
}

TEST(SavedGame, NamesTheFirstLineThatAReplayCannotReach) {
  EXPECT_EQ(unreachableLineProblem("saves/my game.txt", 0),
            "'saves/my game.txt' cannot be replayed: its game ends before line 4.");
  EXPECT_EQ(unreachableLineProblem("g.txt", 6),
            "'g.txt' cannot be replayed: its game ends before line 10.");
}

// A name is shown whole on one line, whatever bytes it holds, and plain
// names as they are.
TEST(SavedGame, QuotesAFileNameWithItsControlCharactersWrittenOut) {
  // The cases show shell-style quoting. Plain text goes in single quotes. Control bytes and bytes
  // of no character go in $'...' as letter or octal escapes. A single quote becomes \' outside any
  // quotes, and an empty name becomes ''.
  const struct {
    std::string name;
    std::string shown;
  } CASES[] = {
      {"saves/my game.txt", "'saves/my game.txt'"},
      {"", "''"},
      {"\u00C6r\u00F8 \u2588.txt", "'\u00C6r\u00F8 \u2588.txt'"},
      {"evil\x1b[2J\x1b]2;pwned\a\nname.txt",
       "'evil'$'\\033''[2J'$'\\033'']2;pwned'$'\\a\\n''name.txt'"},
      {"\ttab first", "$'\\t''tab first'"},
      {"ends in CR\r", "'ends in CR'$'\\r'"},
      {std::string("nul\0del\x7F", 8), "'nul'$'\\000''del'$'\\177'"},
      {"csi\xC2\x9B"
       "31m",
       "'csi'$'\\302\\233''31m'"},
      {"latin-1 \xE9t\xE9", "'latin-1 '$'\\351''t'$'\\351'"},
      {"it's.txt", "'it'\\''s.txt'"},
      {"'", "\\'"},
      {"ends in a quote'", "'ends in a quote'\\'"},
      {"'\n", "\\'$'\\n'"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.shown);
    // Qualified with :: so that lookup through the std::string argument cannot also find
    // std::quoted.
    EXPECT_EQ(::quoted(c.name), c.shown);
  }
}

}  // namespace

// A page tells a link of another version from a damaged one by the version
// the reader found, whether or not it is this one.
TEST(SavedGame, ReaderNamesTheVersionItsFileGives) {
  // version is what reader.version() should report: the version line's text when it can be named,
  // and empty when that line is unreadable or missing, or when the title is not there.
  const struct {
    std::string text;
    std::string version;
  } CASES[] = {
      {HEADER, VERSION},                                                    // this one
      {"GRIMDELVE saved game, format 1\nversion 0.01\nseed 42\n", "0.01"},  // another
      {"GRIMDELVE saved game, format 1\nversion \x01\nseed 42\n", ""},      // none it can name
      {"GRIMDELVE saved game, format 1\n", ""},                             // no such line
      {"not a saved game\n", ""},                                           // no title
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    bool given = false;
    // The source yields the whole text in one piece and then an empty view, which ends the file.
    SavedGameReader reader(
        [&] {
          const std::string_view piece = given ? std::string_view() : std::string_view(c.text);
          given = true;
          return piece;
        },
        "f.txt");
    // readHeader succeeds only for this build's version, yet version() still reports another one,
    // so a caller can tell a file of another version from a damaged one.
    EXPECT_EQ(reader.readHeader(), c.version == VERSION);
    EXPECT_EQ(reader.version(), c.version);
  }
}
