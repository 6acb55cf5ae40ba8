/*
 * Runs the built game and replay programs through the shell with scripted typing and checks what
 * each writes to its screen, to its errors and as its exit status. runShell puts the typed text in
 * a folder of the test's own, points the program's standard output and error at files there, and
 * collects them into a ProgramRun before removing the folder. The tests cover quitting, input that
 * ends early, help and version, seeds and refused command lines. ReplayTest gives the replay tool
 * a file of fixed draws, so it stops at chosen questions the same way every run; a refused line or
 * draws file means status 2, running out of draws status 3.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/version.hpp"
#include "support/testSupport.hpp"

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 when the shell did not end normally, for example when a signal killed it.
struct ProgramRun {
  std::string out;
  std::string err;
  int exitCode = -1;
};

// Runs a command of the shell with the given text on its standard input
// (or with the redirection given instead) and collects what it writes.
ProgramRun runShell(const std::string& command, const std::string& input,
                    const std::string& inputRedirect = "") {
  // Named by process id and current test name, so two test processes, or two tests, never share
  // these files.
  const fs::path dir =
      fs::temp_directory_path() / ("grimdelve-test-" + std::to_string(getpid()) + "-" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  std::ofstream(dir / "in", std::ios::binary) << input;
  // A given redirect such as "<&-" takes the place of the input file; the file is still written,
  // but nothing reads it.
  const std::string redirect =
      inputRedirect.empty() ? "< '" + (dir / "in").string() + "'" : inputRedirect;
  // Every path is single-quoted for the shell, and output and errors go to separate files so each
  // can be compared on its own.
  const std::string line = command + " " + redirect + " > '" + (dir / "out").string() + "' 2> '" +
                           (dir / "err").string() + "'";
  // std::system returns a wait status, not the exit code: a program that exits with 2 reports 2
  // only after WEXITSTATUS unpacks it.
  const int status = std::system(line.c_str());
  ProgramRun run;
  run.out = readFile((dir / "out").string());
  run.err = readFile((dir / "err").string());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
  return run;
}

const std::string GAME = GRIMDELVE_EXECUTABLE;
const std::string REPLAY = GRIMDELVE_REPLAY_EXECUTABLE;

// The size check comes first so the subtraction below cannot wrap round when the text is shorter
// than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Executable, RefusesWithTheBellQuitsWithTheFloodAndSaysFarewell) {
  const ProgramRun run = runShell(GAME, "n\nx\nq\nn\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("What do you want to do? \aThat's not a legal command! Try again.\n"
                         "What do you want to do? QUIT\n"
                         "Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! "
                         "Quitter!!\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(endsWith(run.out,
                       "Do want to attempt the difficult task again, Quitter? \n"
                       "I don't blame you for stopping.\n"));
  // Output into a file is no terminal, so no escape byte of any kind should appear.
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no screen clearing into a pipe";
}

TEST(Executable, EndsQuietlyWhenTheInputIsEmptyOrClosed) {
  // "< /dev/null" gives end of input at the first read, and "<&-" leaves standard input closed;
  // both must stop at the first question with status 0 and no error.
  for (const std::string redirect : {"< /dev/null", "<&-"}) {
    SCOPED_TRACE(redirect);
    const ProgramRun run = runShell(GAME, "", redirect);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(endsWith(run.out, "Would you like to know the background of this game? \n"))
        << run.out;
  }
}

TEST(Executable, EndsQuietlyWhenTheInputClosesInTheMiddleOfAGame) {
  // The typed lines end right after the help's RETURN is answered, so the last thing shown is the
  // next command question.
  const ProgramRun run = runShell(GAME, "n\ni\nh\n\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(endsWith(run.out, "Press <RETURN> to continue.\nWhat do you want to do? \n"))
      << run.out;
}

TEST(Executable, ShowsHelpAndVersionWithoutAGame) {
  const std::string versionLine = "grimdelve " + std::string(VERSION_NUMBER);
  const struct {
    const char* options;
    std::string firstLine;
  } CASES[] = {
      {"--help", "Usage: grimdelve [--seed N] [--game FILE]"},
      {"-h", "Usage: grimdelve [--seed N] [--game FILE]"},
      {"--version", versionLine},
      {"-V", versionLine},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.options);
    const ProgramRun run = runShell(GAME + " " + c.options, "n\nq\nn\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Only the first line is compared; the absence of "Welcome" shows the typed n, q, n never
    // reached a game.
    EXPECT_EQ(splitLines(run.out).at(0), c.firstLine);
    EXPECT_EQ(run.out.find("Welcome"), std::string::npos) << "no game starts";
  }
  const std::vector<std::string> help = splitLines(runShell(GAME + " --help", "").out);
  // Every help line fits 80 columns.
  for (const std::string& line : help) EXPECT_LE(columns(line), 80u) << line;
  EXPECT_EQ(help.back(), "To play, type a letter and press Enter; type H in the game for help.");
  EXPECT_EQ(runShell(GAME + " --version", "").out,
            versionLine + "\n" + std::string(COPYRIGHT) + "\n");
}

// A walk through the first rooms shows where the dice put the objects, so
// two seeds that give the same screens would be a seed that is ignored.
TEST(Executable, PlaysTheSameGameForTheSameSeed) {
  const std::string walk = "n\nn\nn\nw\ne\ns\nl\ni\nq\nn\n";
  const ProgramRun spaced = runShell(GAME + " --seed 20261212", walk);
  const ProgramRun joined = runShell(GAME + " --seed=20261212", walk);
  EXPECT_EQ(spaced.exitCode, 0);
  EXPECT_EQ(spaced.err, "");
  EXPECT_NE(spaced.out.find("I don't blame you for stopping."), std::string::npos) << spaced.out;
  EXPECT_EQ(spaced.out, joined.out);
  // 0, 1 and 4294967295, the smallest and largest accepted seeds, must each give a screen unlike
  // seed 20261212.
  for (const char* other : {"0", "1", "4294967295"}) {
    SCOPED_TRACE(other);
    const ProgramRun run = runShell(GAME + " --seed " + other, walk);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out, spaced.out);
  }
}

TEST(Executable, RefusesABadCommandLineBeforeAnyGame) {
  const struct {
    const char* arguments;
    const char* problem;
  } CASES[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"-x", "unknown option '-x'"},
      {"-hx", "unknown option '-x'"},  // nothing is done of a refused line
      {"--help extra", "unexpected argument 'extra'"},
      {"--help=yes", "option '--help' takes no value"},
      {"--seed", "option '--seed' needs a value"},
      {"--seed abc", "invalid seed 'abc': it must be a whole number from 0 to 4294967295"},
      {"--seed -1", "invalid seed '-1': it must be a whole number from 0 to 4294967295"},
      {"--seed 4294967296",
       "invalid seed '4294967296': it must be a whole number from 0 to 4294967295"},
      {"--seed 12x", "invalid seed '12x': it must be a whole number from 0 to 4294967295"},
      {"--seed=", "invalid seed '': it must be a whole number from 0 to 4294967295"},
      {"--seed ' 7'", "invalid seed ' 7': it must be a whole number from 0 to 4294967295"},
      {"extra", "unexpected argument 'extra'"},
      {"--seed 5 extra", "unexpected argument 'extra'"},
      {"--game", "option '--game' needs a value"},
      {"--game=", "option '--game' needs the name of a file"},
      {"--game g.txt --seed x", "invalid seed 'x': it must be a whole number from 0 to 4294967295"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = runShell(GAME + " " + c.arguments, "n\nq\nn\n");
    // Each refusal gives status 2, nothing on the screen, and exactly the problem line followed by
    // the pointer to --help.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "grimdelve: " + std::string(c.problem) + "\nTry 'grimdelve --help'.\n");
  }
}

// The replay tool runs the same program with fixed draws, so it can reach
// any question of the game on purpose and stop there.
class ReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // The path depends only on the process id, so tests of this fixture reuse one file in turn;
    // SetUp rewrites it each time and TearDown removes it.
    draws_ = fs::temp_directory_path() / ("grimdelve-draws-" + std::to_string(getpid()));
    std::ofstream file(draws_);
    file << "# every draw 0.9: the dragon and objects 1 to 12 in the twisty maze\n";
    for (int i = 0; i < 15; ++i) file << "0.9\n";
  }
  void TearDown() override { fs::remove(draws_); }
  ProgramRun replay(const std::string& input) {
    // The draws path is single-quoted so a temp folder with spaces reaches the replay tool as one
    // argument.
    return runShell(REPLAY + " '" + draws_.string() + "'", input);
  }
  fs::path draws_;
};

TEST_F(ReplayTest, EndsQuietlyAtAnyQuestionWhenTheInputCloses) {
  const struct {
    const char* typed;
    const char* lastPrompt;
  } CASES[] = {
      {"", "Would you like to know the background of this game? \n"},
      {"y\n", "Press <RETURN> to begin your quest.\n"},
      {"n\n", "What do you want to do? \n"},
      {"n\nh\n", "Press <RETURN> to continue.\n"},
      {"n\nq\n", "Do want to attempt the difficult task again, Quitter? \n"},
      {"n\nq\nmaybe\n",
       "Answer the question yes or no!\a\n"
       "Do want to attempt the difficult task again, Quitter? \n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.typed);
    const ProgramRun run = replay(c.typed);
    // Whichever question the input ends at, the program stops with status 0 and nothing on its
    // errors.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(endsWith(run.out, c.lastPrompt)) << run.out;
  }
}

TEST_F(ReplayTest, ReplaysAGameByteForByte) {
  const ProgramRun first = replay("n\ni\nq\nn\n");
  const ProgramRun second = replay("n\ni\nq\nn\n");
  EXPECT_EQ(first.exitCode, 3) << "the dragon's step after INVENTORY needs a draw the file lacks";
  EXPECT_EQ(first.err, "out of draws\n");
  // Both runs fail at the same point, and their screens match byte for byte up to it.
  EXPECT_EQ(first.out, second.out);
  EXPECT_TRUE(endsWith(first.out, "TAKE INVENTORY\n\nYou have: nothing\n\n")) << first.out;
}

TEST(Replay, RefusesABadDrawsFileByItsLineNumber) {
  const fs::path bad = fs::temp_directory_path() / ("grimdelve-bad-" + std::to_string(getpid()));
  std::ofstream(bad) << "0.5\n# fine\n1.5\n";
  const ProgramRun run = runShell(REPLAY + " '" + bad.string() + "'", "");
  fs::remove(bad);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, bad.string() + ":3: not a real in [0,1)\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
