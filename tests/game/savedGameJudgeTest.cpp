/*
 * Tests judgeSavedGame, which reads a saved game from a function that hands out byte pieces and
 * returns a verdict, a sentence naming the file, and, for a game that goes on, its seed and its
 * count of typed lines. Pieces serves a fixed text in slices of a chosen size, so each case is
 * judged whole, in 7-byte slices and byte by byte, and the verdict must not depend on where the
 * slices break. Endless serves a start and then filler without end, and the second test bounds how
 * much the judge reads before it refuses a line that is too long. Both sources keep their position
 * in the object, and the returned lambda captures this, so the object must outlive the judgement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/savedGameJudge.hpp"
#include "game/version.hpp"

namespace {

// Copied into a std::string so that it can be joined with + into expected texts and sentences.
const std::string VERSION(VERSION_NUMBER);

// Builds the three header lines that the format expects: the title, this build's version and the
// seed, each ending in LF. For example, header(9) ends in "seed 9\n".
std::string header(unsigned seed) {
  return "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed " + std::to_string(seed) +
         "\n";
}

// A file handed over in pieces of the given size, as a page or a read
// would; counts what the judgement asked for.
class Pieces {
 public:
  Pieces(std::string text, std::size_t size) : text_(std::move(text)), size_(size) {}
  // Each call hands out the next piece of at most size_ bytes and advances given_ by its length.
  // Once given_ reaches the end of text_, substr yields an empty view, which ends the file.
  SavedGameBytes bytes() {
    return [this] {
      const std::string_view piece = std::string_view(text_).substr(given_, size_);
      given_ += piece.size();
      return piece;
    };
  }
  std::size_t given() const { return given_; }

 private:
  std::string text_;
  std::size_t size_;
  std::size_t given_ = 0;
};

// A file that never ends: its start, then the same byte for as long as
// anyone reads.
class Endless {
 public:
  // filler_ holds 4096 copies of the byte, so every piece after the start is 4096 bytes long.
  Endless(std::string start, char filler) : start_(std::move(start)), filler_(4096, filler) {}
  SavedGameBytes bytes() {
    // While part of the start is still unread, the rest of it comes in one piece. After that,
    // every call yields the whole filler and never an empty view, so the file never ends.
    return [this]() -> std::string_view {
      const std::string_view piece =
          given_ < start_.size() ? std::string_view(start_).substr(given_) : filler_;
      given_ += piece.size();
      return piece;
    };
  }
  // Total bytes handed out so far. The second test uses it to bound how far the judge reads.
  std::uint64_t given() const { return given_; }

 private:
  std::string start_;
  std::string filler_;
  std::uint64_t given_ = 0;
};

// Seed 9: "n" walks north, "q" and "n" quit and decline another game.
TEST(SavedGameJudge, GivesEachFileItsVerdictAndSentence) {
  using enum SavedGameVerdict;
  const std::string name = "'g.txt'";
  const std::string quitter = header(9) + "n\nq\nn\n";
  // One file per case. typedLines is checked only for GOES_ON: for example, "a game in progress"
  // has the two typed lines "n" and "w" after the header.
  const struct {
    const char* what;
    std::string text;
    SavedGameVerdict verdict;
    std::string sentence;
    std::uint64_t typedLines;  // of a game that goes on
  } CASES[] = {
      {"a new game's first lines", header(9), GOES_ON, "", 0},
      {"a game in progress", header(9) + "n\nw\n", GOES_ON, "", 2},
      {"through an editor: a byte order mark, CR LF, blanks after the header",
       "\xEF\xBB\xBFGRIMDELVE saved game, format 1 \t\r\nversion " + VERSION +
           "\t\r\nseed 9  \r\nn\r\n",
       GOES_ON, "", 1},
      {"a typed line keeps its blanks", header(9) + "n \n", GOES_ON, "", 1},
      {"a game that is over", quitter, OVER,
       "the game in " + name +
           " is over; to play another, name a new file: grimdelve --game NEW-FILE",
       0},
      {"lines after the game's end", quitter + "y\nn\n", LINES_PAST_END,
       name + " cannot be replayed: its game ends before line 7.", 0},
      {"lines after the end, one unreadable", quitter + "y\n\\q\n", UNREADABLE,
       "Line 8 of " + name +
           " cannot be read: a backslash must be followed by another or by x and two "
           "hexadecimal digits.",
       0},
      {"an unreadable line in play", header(9) + "n\n\\q\nq\nn\n", UNREADABLE,
       "Line 5 of " + name +
           " cannot be read: a backslash must be followed by another or by x and two "
           "hexadecimal digits.",
       0},
      {"a game cut off mid-line", header(9) + "n\nq", UNREADABLE,
       name + " ends in the middle of line 5.", 0},
      {"a line of 1021 bytes", header(9) + std::string(1021, 'x') + "\n", UNREADABLE,
       "Line 4 of " + name +
           " cannot be read: it is longer than the 255 bytes that the game reads of a line.",
       0},
      {"not a saved game", "Dear diary,\nno dragon today.\n", UNREADABLE,
       name + " is not a saved game of GRIMDELVE.", 0},
      {"an empty file", "", UNREADABLE, name + " is not a saved game of GRIMDELVE.", 0},
      {"a byte order mark in the middle", "GRIMDELVE\xEF\xBB\xBF saved game, format 1\n",
       UNREADABLE, name + " is not a saved game of GRIMDELVE.", 0},
      {"another format", "GRIMDELVE saved game, format 2\n", UNREADABLE,
       name + " is a saved game in a format that this GRIMDELVE cannot read.", 0},
      {"blanks before the title's end", "GRIMDELVE saved game, format  1\n", UNREADABLE,
       name + " is a saved game in a format that this GRIMDELVE cannot read.", 0},
      {"another version", "GRIMDELVE saved game, format 1\nversion 0.1 \nseed 9\n", UNREADABLE,
       name + " was played with GRIMDELVE 0.1, and only that version can go on with it; this is " +
           VERSION + ".",
       0},
      {"a seed line padded past any line of the format",
       "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed 9" + std::string(1100, ' ') +
           "\nn\nw\n",
       UNREADABLE,
       "Line 3 of " + name + " cannot be read: it is longer than any line a saved game holds.", 0},
      {"a seed with more after it",
       "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed 9 x\n", UNREADABLE,
       "Line 3 of " + name +
           " cannot be read: it should give the seed, a whole number from 0 to 4294967295.",
       0},
  };
  for (const auto& c : CASES) {
    // Pieces of 1 << 20 bytes hold each case's text whole. Pieces of 7 and 1 bytes split line
    // ends, CR LF pairs, the byte order mark and escapes across calls, and these must give the
    // same verdict and sentence.
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{7}, std::size_t{1}}) {
      SCOPED_TRACE(testing::Message() << c.what << ", in pieces of " << size);
      Pieces file(c.text, size);
      // The bare name is passed in, and the sentences show it quoted as 'g.txt'.
      const SavedGameJudgement judged = judgeSavedGame(file.bytes(), "g.txt");
      EXPECT_EQ(judged.verdict, c.verdict);
      EXPECT_EQ(judged.sentence, c.sentence);
      // Only a game that goes on has a seed and a line count to check. Every such case uses
      // header(9), so the seed is 9.
      if (c.verdict == GOES_ON) {
        EXPECT_EQ(judged.seed, 9u);
        EXPECT_EQ(judged.typedLines, c.typedLines);
      }
    }
  }
}

// A line that never ends is refused once it is longer than any line of the
// format, after a piece or two of it: the rest is never asked for.
TEST(SavedGameJudge, StopsReadingAtALineLongerThanTheFormatAllows) {
  // The quoted form of the name, as the sentences show it.
  const std::string name = "'huge.txt'";
  const struct {
    const char* what;
    std::string start;
    char filler;
    std::string sentence;
  } CASES[] = {
      {"no line end at all", "", 'x', name + " is not a saved game of GRIMDELVE."},
      {"the title, and blanks without end", "GRIMDELVE saved game, format 1", ' ',
       name + " is a saved game in a format that this GRIMDELVE cannot read."},
      {"the version, and blanks without end", "GRIMDELVE saved game, format 1\nversion " + VERSION,
       ' ',
       "Line 2 of " + name + " cannot be read: it is longer than any line a saved game holds."},
      {"the header, then a typed line without end", header(9), 'x',
       "Line 4 of " + name +
           " cannot be read: it is longer than the 255 bytes that the game reads of a line."},
      {"the header, then a line of zero bytes", header(9) + "n\n", '\0',
       "Line 5 of " + name +
           " cannot be read: it is longer than the 255 bytes that the game reads of a line."},
  };
  // Every case is refused as UNREADABLE. The sentence depends on the line where the run-on starts:
  // with no line end at all it is "not a saved game", after the title it is "another format", and
  // after the header it is the 255-byte limit.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    Endless file(c.start, c.filler);
    const SavedGameJudgement judged = judgeSavedGame(file.bytes(), "huge.txt");
    EXPECT_EQ(judged.verdict, SavedGameVerdict::UNREADABLE);
    EXPECT_EQ(judged.sentence, c.sentence);
    // The bound allows the start plus two filler pieces, so the judge must decide within 8192
    // bytes of the run-on line. For example, the typed-line case may read header(9).size() + 8192
    // bytes and no more.
    EXPECT_LE(file.given(), c.start.size() + 2 * 4096);
  }
}

}  // namespace
