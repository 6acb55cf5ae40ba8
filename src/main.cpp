#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/terminalConsole.hpp"
#include "game/gameFileRun.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"
#include "game/version.hpp"

namespace {

// As the usual command-line programs have it: 2 for a command line that
// cannot be carried out.
constexpr int EXIT_BAD_ARGUMENTS = 2;

constexpr std::string_view USAGE =
    "Usage: grimdelve [--seed N] [--game FILE]\n"
    "       grimdelve --help | --version\n"
    "A text adventure: go down into the dragon's caves, kill the dragon and\n"
    "bring the late king's things home.\n"
    "\n"
    "      --seed N     play the game of seed N (a whole number 0 to 4294967295):\n"
    "                   the same seed and the same typed lines play the same game\n"
    "      --game FILE  keep the game in FILE, each line on the disk as soon as it\n"
    "                   is typed; where FILE holds a game, it goes on from the\n"
    "                   question it stood at, and a new game starts only in a new\n"
    "                   or empty FILE\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "To play, type a letter and press Enter; type H in the game for help.\n";

constexpr char SEED_OPTION = 's';
constexpr char GAME_OPTION = 'g';

constexpr option LONG_OPTIONS[] = {
    {"seed", required_argument, nullptr, SEED_OPTION},
    {"game", required_argument, nullptr, GAME_OPTION},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Only "-h" and "-V" have a short form; "+" stops at the first word that is
// no option, so that it is refused as a stray argument, and ":" lets a
// missing seed be told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = "+:hV";

// Every word of the command line in a refusal is quoted as a file's name
// is, so that none can write control characters to the terminal.
int refuse(const std::string& problem) {
  std::fprintf(stderr, "grimdelve: %s\nTry 'grimdelve --help'.\n", problem.c_str());
  return EXIT_BAD_ARGUMENTS;
}

// For --help and --version: 0 when the text went out, 1 when it could not.
int writeOut(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// The text-mode switch and "direct writes off" of the old PC console have no
// counterpart on a modern terminal, so start-up is the command line and the
// seed.
int main(int argc, char** argv) {
  // The whole command line is read before anything is done, so that no part
  // of a refused one is acted on.
  std::optional<std::uint32_t> seed;
  std::optional<std::string> gameFile;
  bool help = false;
  bool version = false;
  opterr = 0;  // every refusal is worded here, the same on every C library
  for (int opt; (opt = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
    switch (opt) {
      case SEED_OPTION:
        seed = parseSeed(optarg);
        if (!seed) {
          return refuse("invalid seed " + ::quoted(optarg) +
                        ": it must be a whole number from 0 to 4294967295");
        }
        break;
      case GAME_OPTION:
        if (*optarg == '\0') return refuse("option '--game' needs the name of a file");
        gameFile = optarg;
        break;
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case ':': {
        // MinGW's getopt_long also comes here for a value given to an option
        // that takes none (glibc's goes below), so the word tells which.
        const std::string word = argv[optind - 1];
        if (word.rfind("--", 0) == 0 && word.find('=') != std::string::npos)
          return refuse("option " + ::quoted(word.substr(0, word.find('='))) + " takes no value");
        return refuse("option " + ::quoted(word) + " needs a value");
      }
      default: {
        // A long option is named by its word; glibc then sets optopt only
        // when the option exists but was given a value it does not take.
        const std::string word = argv[optind - 1];
        if (word.rfind("--", 0) == 0) {
          if (optopt != 0)
            return refuse("option " + ::quoted(word.substr(0, word.find('='))) + " takes no value");
          return refuse("unknown option " + ::quoted(word));
        }
        return refuse("unknown option " +
                      ::quoted("-" + std::string(1, static_cast<char>(optopt))));
      }
    }
  }
  if (optind < argc) return refuse("unexpected argument " + ::quoted(argv[optind]));
  if (help) return writeOut(USAGE);
  if (version) {
    return writeOut("grimdelve " + std::string(VERSION_NUMBER) + "\n" + std::string(COPYRIGHT) +
                    "\n");
  }

  if (gameFile) return playGameFile("grimdelve", *gameFile, seed);

  MersenneRandom random(seed ? *seed : seedFromClock());
  return runOnTerminal("grimdelve", [&random](Console& console) {
    playGrimdelve(console, random);
    return 0;
  });
}
