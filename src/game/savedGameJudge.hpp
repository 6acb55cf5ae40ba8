#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/savedGame.hpp"

// What a saved game's file is to this version of the game, decided in one
// place for every front end: the terminal's grimdelve --game and the page's
// "Open a saved game" refuse a file in the same words.
enum class SavedGameVerdict {
  GOES_ON,         // a game in progress: replayed, it stands at a question
  OVER,            // its game ended on its last line
  LINES_PAST_END,  // its game ends before its last line, which no replay reaches
  UNREADABLE,      // no saved game of this version: another file, format or
                   // version, a line that cannot be read, or cut off mid-line
};

struct SavedGameJudgement {
  SavedGameVerdict verdict = SavedGameVerdict::UNREADABLE;
  // One line that names the file as given and says why it cannot be gone
  // on with; empty for a game that goes on.
  std::string sentence;
  // The game's seed and its typed lines, for a game that goes on: the
  // lines that bring it to the question it stands at.
  std::uint32_t seed = 0;
  std::uint64_t typedLines = 0;
};

// Reads the file as its bytes come, a piece at a time, and replays its game
// unseen as it goes, with the seed the file names and each typed line as
// the game asks for it. It holds one piece and one line of the file at a
// time, and the game's own state, so a file of any size costs the same
// room, and any file that is refused is refused as soon as what is read of
// it shows why. A line that cannot be read is named before lines past the
// game's end. The whole file is read only when it holds a game: a caller
// that cannot wait for a piece (a page that must stay responsive) hands the
// pieces over from where it can, such as a worker.
SavedGameJudgement judgeSavedGame(const SavedGameBytes& bytes, std::string_view fileName);

// Where a replay of a file's game stopped: the game asked for a line that
// the reader did not give (the file has no more, or cannot be read on), or
// the game ended.
enum class ReplayStop { LINES_RAN_OUT, GAME_ENDED };

// The judgement itself, for a front end that replays the file's game its
// own way (the terminal's keeps the screen as it goes, to show it when the
// player takes over) from a reader that has read the header, or failed to.
// At a game's end it reads the rest of the file.
SavedGameJudgement judgeReplay(SavedGameReader& reader, ReplayStop stop);
