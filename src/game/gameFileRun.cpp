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

// Thrown when the replay shows that the file holds no game to go on with;
// nothing has been shown or written.
struct FileRefused {
  std::string sentence;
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

  // The file as it was opened, a piece at a time.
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
  // Otherwise its game is replayed as the file is read, keeping the screen
  // unseen, and judged where the replay stops: only a game that goes on is
  // shown to the player, at the question it stands at.
  SavedGameReader reader(fileBytes, path);
  ResumingConsole::SavedLines savedLines;
  if (file.size() == 0) {
    if (!seed) seed = seedFromClock();
    try {
      file.append(savedGameHeader(*seed));
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, lostProblem(path, lost.error));
    }
  } else {
    try {
      if (!reader.readHeader()) {
        return say(programName, EXIT_FILE_REFUSED,
                   judgeReplay(reader, ReplayStop::LINES_RAN_OUT).sentence);
      }
    } catch (const GameFileUnreadable& unreadable) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("read", path, unreadable.error));
    }
    if (seed && *seed != reader.seed()) {
      return say(programName, EXIT_FILE_REFUSED,
                 quoted(path) + " holds the game of seed " + std::to_string(reader.seed()) +
                     ", not of seed " + std::to_string(*seed) +
                     ": leave out --seed to go on with it.");
    }
    seed = reader.seed();
    savedLines = [&reader]() -> std::optional<std::string_view> {
      if (const std::optional<std::string_view> typed = reader.nextTypedLine()) return typed;
      SavedGameJudgement judged = judgeReplay(reader, ReplayStop::LINES_RAN_OUT);
      if (judged.verdict != SavedGameVerdict::GOES_ON)
        throw FileRefused{std::move(judged.sentence)};
      return std::nullopt;
    };
  }

  MersenneRandom random(*seed);
  return runOnTerminal(programName, [&](LineConsole& terminal) {
    ResumingConsole console(
        terminal, [&file](std::string_view typed) { file.append(savedGameLine(typed)); },
        std::move(savedLines));
    try {
      playGrimdelve(console, random);
      // The game ended within the saved lines, and the player never took over.
      if (console.replaying()) {
        return say(programName, EXIT_FILE_REFUSED,
                   judgeReplay(reader, ReplayStop::GAME_ENDED).sentence);
      }
    } catch (const FileRefused& refused) {
      return say(programName, EXIT_FILE_REFUSED, refused.sentence);
    } catch (const GameFileLost& lost) {
      return say(programName, EXIT_SYSTEM_REFUSED, lostProblem(path, lost.error));
    } catch (const GameFileUnreadable& unreadable) {
      return say(programName, EXIT_SYSTEM_REFUSED, systemProblem("read", path, unreadable.error));
    }
    return 0;
  });
}
