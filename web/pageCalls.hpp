#pragma once

#include <string>
#include <string_view>

#include "game/savedGame.hpp"
#include "pageOutput.hpp"

// The console's calls into the page, through the hooks of Module.page that
// game.js's startGame hands each instance. They are written, with their
// contracts, in pageBoundary.cpp, beside every other call between the game
// and the page.
namespace pageCalls {

// Everything written since the last call, with its passages, drawings and
// bell.
void showText(const PageOutput& output);

// The question of the read to come, as pageQuestionJson writes it.
void expect(std::string_view questionJson);

void clearScreen();

// Puts in line the bytes of the line the page has waiting, if it may give it
// at once, and says whether it did; aborts when the game has no room for it.
bool lineAtOnce(std::string& line);

// Waits (Asyncify) for the next line the player sends and puts its bytes in
// line; aborts the game, a fault the page hears of from runGame, when the
// page has no line to give or the game no room for it.
void nextLine(std::string& line);

// Waits (Asyncify) for the next piece of the file being judged and puts it
// in piece, empty at the file's end; aborts as nextLine does.
void nextFilePiece(std::string& piece);

// A file's game replayed unseen for its judgement: the file's reader, and
// each typed line read so far as the page keeps it, a JSON string after a
// comma.
struct FileReplay {
  SavedGameReader& reader;
  std::string lines;
};

// Tells the page its judgement of a file whose game asked for a line that
// the file did not give, and never returns: the game waits for good, as a
// game whose player has gone.
void linesRanOut(FileReplay& replay);

}  // namespace pageCalls
