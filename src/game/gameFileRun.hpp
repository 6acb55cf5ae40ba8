#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A run on the terminal that is kept in a saved game's file, as
// "grimdelve --game FILE" plays it. Without a game in the file, a new one
// begins, of the seed given or one from the clock; with a game in progress,
// the game goes on where it stood. Each typed line is in the file, on the
// disk, before the game answers it. Gives the exit status: that of the run
// (0, or 1 for a screen that cannot be written); 1 when the system refuses
// the file (it cannot be opened, read or written; a line that cannot be
// written stops the game, the lines before it kept) or another program
// changes, cuts or replaces it while the game holds it (the game stops and
// writes nothing more into it); 2 when the file is
// refused untouched and nothing is played: another program is playing it,
// it is no plain file, it is standard output too, it holds no game that this version can go on with, a
// game that has ended, or a game of another seed than the one given. Each
// refusal is one line on standard error that names the file.
int playGameFile(std::string_view programName, const std::string& path,
                 std::optional<std::uint32_t> seed);
