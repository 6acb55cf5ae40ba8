#include "game/gameFileRun.hpp"

#include <cstdio>
#include <cstring>
#include <utility>

#include "console/gameFile.hpp"
#include "console/gameFileSystem.hpp"
#include "console/random.hpp"
#include "console/resumingConsole.hpp"
#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"
#include "game/savedGameJudge.hpp"

namespace {

constexpr int EXIT_SYSTEM_REFUSED = 1;
constexpr int EXIT_FILE_REFUSED = 2;

constexpr int STANDARD_OUTPUT = 1;

// How much of the file is read at once: the most of it held at any time.
constexpr std::size_t PIECE_SIZE = 64 * 1024;

// Thrown when the file cannot be read on.
struct GameFileUnreadable {
  int error;
};

int say(std::string_view programName, int status, const std::string& sentence) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(programName.size()), programName.data(),
               sentence.c_str());
  return status;
}

std::string systemProblem(std::string_view what, std::string_view path, int error) {
  return "cannot " + std::string(what) + " " + quoted(path) + ": " + std::strerror(error);
}

std::string lostProblem(std::string_view path, int error) {
  switch (error) {
    case CHANGED_BY_ANOTHER:
      return quoted(path) +
             " was changed by another program during the game; nothing more is written to it.";
    case REPLACED_BY_ANOTHER:
      return quoted(path) +
             " was replaced or removed by another program during the game; nothing more is "
             "written to it.";
    default:
      return systemProblem("write", path, error);
  }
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

  // The screen and the game in one file would be neither.
  if (file.isWrittenBy(STANDARD_OUTPUT)) {
    return say(programName, EXIT_FILE_REFUSED,
               "the screen cannot go into " + quoted(path) + ", the file the game is kept in.");
  }

  // The file as it was opened, a piece at a time, from the offset on.
  std::string piece(PIECE_SIZE, '\0');
  std::uint64_t offset = 0;
  const SavedGameBytes fileBytes = [&file, &piece, &offset] {
    std::size_t got = 0;
    if (const int error = file.read(offset, piece.data(), piece.size(), got); error != 0)
      throw GameFileUnreadable{error};
    offset += got;
    return std::string_view(piece.data(), got);
  };

  // An empty file, made just now or by the player, holds no game yet.
  const bool resumed = file.size() > 0;
  std::uint64_t linesToReplay = 0;
  if (!resumed) {
    if (!seed) seed = seedFromClock();
    try {
      file.append(savedGameHeader(*seed));
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, lostProblem(path, lost.error));
    }
  } else {
    SavedGameJudgement judged;
    try {
      judged = judgeSavedGame(fileBytes, path);
    } catch (const GameFileUnreadable& unreadable) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("read", path, unreadable.error));
    }
    if (judged.verdict != SavedGameVerdict::GOES_ON)
      return say(programName, EXIT_FILE_REFUSED, judged.sentence);
    if (seed && *seed != judged.seed) {
      return say(programName, EXIT_FILE_REFUSED,
                 quoted(path) + " holds the game of seed " + std::to_string(judged.seed) +
                     ", not of seed " + std::to_string(*seed) +
                     ": leave out --seed to go on with it.");
    }
    seed = judged.seed;
    linesToReplay = judged.typedLines;
  }

  // Replayed again, now keeping the screen, from the file once more: the
  // lines the judgement found, and not one more.
  offset = 0;
  SavedGameReader reader(fileBytes, path);
  ResumingConsole::SavedLines savedLines;
  if (resumed) {
    savedLines = [&reader, &linesToReplay]() -> std::optional<std::string_view> {
      if (linesToReplay == 0) return std::nullopt;
      --linesToReplay;
      const std::optional<std::string_view> typed = reader.nextTypedLine();
      if (!typed) throw GameFileLost{CHANGED_BY_ANOTHER};
      return typed;
    };
  }

  MersenneRandom random(*seed);
  return runOnTerminal(programName, [&](LineConsole& terminal) {
    ResumingConsole console(
        terminal, [&file](std::string_view typed) { file.append(savedGameLine(typed)); },
        std::move(savedLines));
    try {
      if (resumed && !reader.readHeader()) throw GameFileLost{CHANGED_BY_ANOTHER};
      playGrimdelve(console, random);
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, lostProblem(path, lost.error));
    } catch (const GameFileUnreadable& unreadable) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("read", path, unreadable.error));
    }
    // The same lines played another game than the judgement's.
    if (console.replaying())
      return say(programName, EXIT_SYSTEM_REFUSED, lostProblem(path, CHANGED_BY_ANOTHER));
    return 0;
  });
}
