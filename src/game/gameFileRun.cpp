#include "game/gameFileRun.hpp"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "console/gameFile.hpp"
#include "console/gameFileSystem.hpp"
#include "console/random.hpp"
#include "console/resumingConsole.hpp"
#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"

namespace {

constexpr int EXIT_SYSTEM_REFUSED = 1;
constexpr int EXIT_FILE_REFUSED = 2;

int say(std::string_view programName, int status, const std::string& sentence) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(programName.size()), programName.data(),
               sentence.c_str());
  return status;
}

std::string systemProblem(std::string_view what, std::string_view path, int error) {
  return "cannot " + std::string(what) + " " + quoted(path) + ": " + std::strerror(error);
}

}  // namespace

int playGameFile(std::string_view programName, const std::string& path,
                 std::optional<std::uint32_t> seed) {
  GameFile file;
  switch (const int error = file.open(path)) {
    case 0:
      break;
    case NOT_A_PLAIN_FILE:
      return say(programName, EXIT_FILE_REFUSED,
                 quoted(path) + " is no plain file, so no game can be kept in it.");
    case HELD_BY_ANOTHER:
      return say(programName, EXIT_FILE_REFUSED,
                 quoted(path) + " is being played by another grimdelve right now.");
    default:
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("open", path, error));
  }

  // An empty file, made just now or by the player, holds no game yet.
  std::optional<std::vector<std::string>> savedLines;
  if (file.text().empty()) {
    if (!seed) seed = seedFromClock();
    try {
      file.append(savedGameHeader(*seed));
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("write", path, lost.error));
    }
  } else {
    SavedGameReading reading = readSavedGame(file.text(), path);
    if (!reading.game) return say(programName, EXIT_FILE_REFUSED, reading.problem);
    if (seed && *seed != reading.game->seed) {
      return say(programName, EXIT_FILE_REFUSED,
                 quoted(path) + " holds the game of seed " + std::to_string(reading.game->seed) +
                     ", not of seed " + std::to_string(*seed) +
                     ": leave out --seed to go on with it.");
    }
    seed = reading.game->seed;
    savedLines = std::move(reading.game->typedLines);
  }

  MersenneRandom random(*seed);
  return runOnTerminal(programName, [&](LineConsole& terminal) {
    const std::size_t saved = savedLines ? savedLines->size() : 0;
    ResumingConsole console(
        terminal, [&file](std::string_view typed) { file.append(savedGameLine(typed)); },
        std::move(savedLines));
    try {
      playGrimdelve(console, random);
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("write", path, lost.error));
    }
    if (!console.replaying()) return 0;
    // The game ended within the saved lines, and the player never took over.
    if (console.savedLinesLeft() > 0) {
      return say(programName, EXIT_FILE_REFUSED,
                 unreachableLineProblem(path, saved - console.savedLinesLeft()));
    }
    return say(programName, EXIT_FILE_REFUSED,
               "the game in " + quoted(path) +
                   " is over; to play another, name a new file: grimdelve --game NEW-FILE");
  });
}
