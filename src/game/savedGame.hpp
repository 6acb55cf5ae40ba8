#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

// A run as a file that any GRIMDELVE of the same version goes on with. A run
// is its seed and the lines typed, so that is all the file holds, as plain
// text that a person can read:
//
//   GRIMDELVE saved game, format 1
//   version 2.00
//   seed 42
//   n                      then one typed line a line, as the game read it
//
// In a typed line a backslash is written \\, and a control character or a
// byte that is no part of well-formed UTF-8 as \x and two hexadecimal
// digits, so that every line comes back byte for byte and the file shows
// nothing but text. A reader takes CR LF line ends as well as LF, and any
// other byte as itself, a UTF-8 byte order mark before the title, and spaces
// and tabs at the end of the three first lines. These functions only turn
// text into a game and back; whoever reads or writes the file does so.

struct SavedGame {
  std::string version;  // of the game that played it, the only one sure to replay it
  std::uint32_t seed = 0;
  std::vector<std::string> typedLines;  // each as typedText leaves a line
};

// The whole file of a run.
std::string encodeSavedGame(const SavedGame& game);

// The file's first lines for a new game of this version, before any line is
// typed: title, version and seed, each with its line end.
std::string savedGameHeader(std::uint32_t seed);

// A typed line as its line of the file, line end included.
std::string savedGameLine(std::string_view typed);

// The bytes of a file as they come: each call gives the next piece, valid
// until the next call, and an empty one once the file has ended. A piece
// is asked for only when the reader needs it.
using SavedGameBytes = std::function<std::string_view()>;

// The longest line of a file that holds a typed line: each byte of the
// longest typed line written as \x and two digits, and a CR before the LF.
inline constexpr std::size_t LONGEST_SAVED_LINE = 4 * MAX_TYPED_LINE + 1;

// Reads a file a line at a time as its bytes come, holding no more than one
// line of it and the piece that line is in, so that a file of any size or
// shape costs the same room. A line is refused as soon as it is longer than
// the format allows, and a file whose first line is not the title after no
// more than the title's length.
class SavedGameReader {
 public:
  SavedGameReader(SavedGameBytes bytes, std::string_view fileName);

  // Reads the title, the version and the seed: false when they are not
  // those of a game that this version can go on with, problem() saying why.
  bool readHeader();
  std::uint32_t seed() const { return seed_; }
  // The version the file names, once its line is read, whether or not it is
  // this one; empty before, or where the line names none.
  const std::string& version() const { return version_; }

  // The next typed line, valid until the next call; nothing once the file
  // has ended, or at a line that cannot be read, problem() then saying why.
  std::optional<std::string_view> nextTypedLine();
  // The typed lines given so far.
  std::uint64_t typedLinesRead() const { return typedLines_; }

  const std::string& fileName() const { return fileName_; }

  // One sentence that names the file as given and says what is wrong with
  // it; empty while nothing is.
  const std::string& problem() const { return problem_; }

 private:
  enum class Line { WHOLE, NONE, CUT_SHORT, TOO_LONG };
  Line takeLine(std::size_t longest);
  bool refuse(std::string sentence);

  SavedGameBytes bytes_;
  std::string fileName_;
  std::string_view piece_;
  bool ended_ = false;
  std::string line_;   // the line taken, without its line end
  std::string typed_;  // the typed line that it stands for
  std::size_t lineNumber_ = 0;
  std::uint64_t typedLines_ = 0;
  std::uint32_t seed_ = 0;
  std::string version_;
  std::string problem_;
};

// The game that a file's whole text holds, or, when it holds none that this
// version can go on with, the reader's sentence.
struct SavedGameReading {
  std::optional<SavedGame> game;
  std::string problem;  // empty when there is a game
};
SavedGameReading readSavedGame(std::string_view text, std::string_view fileName);

// A file's name as every sentence about the file gives it: in single quotes.
std::string quoted(std::string_view fileName);

// The sentence for a file whose game ends before its typed line of this
// index (from 0) is read: a replay can never reach the rest.
std::string unreachableLineProblem(std::string_view fileName, std::uint64_t typedLine);
