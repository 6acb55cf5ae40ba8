#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// other byte as itself. These functions only turn text into a game and back;
// whoever reads or writes the file does so.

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

// The game that a file's text holds, or, when it holds none that this
// version can go on with, one sentence that names the file as given and says
// what is wrong.
struct SavedGameReading {
  std::optional<SavedGame> game;
  std::string problem;  // empty when there is a game
};
SavedGameReading readSavedGame(std::string_view text, std::string_view fileName);

// A file's name as every sentence about the file gives it: in single quotes.
std::string quoted(std::string_view fileName);

// The sentence for a file whose game ends before its typed line of this
// index (from 0) is read: a replay can never reach the rest.
std::string unreachableLineProblem(std::string_view fileName, std::size_t typedLine);
