#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/version.hpp"
#include "support/testSupport.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string GAME = GRIMDELVE_EXECUTABLE;
const std::string VERSION(VERSION_NUMBER);
const std::string QUESTION = "What do you want to do? ";

// A folder of the test's own, gone with the test.
class TempDir {
 public:
  TempDir()
      : path_(fs::temp_directory_path() /
              ("grimdelve-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The game started on pipes, so that a test can type a line at a time,
// watch the screen, and leave the input open while it does something else.
class Player {
 public:
  // fileSizeLimit, when given, is the most the game may write to any file:
  // beyond it a write fails as on a full disk, once the game has set aside
  // the signal that would otherwise end it.
  explicit Player(const std::vector<std::string>& args,
                  std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    int in[2];
    int out[2];
    int err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe between fork and exec.
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      signal(SIGPIPE, SIG_DFL);
      signal(SIGXFSZ, SIG_DFL);
      if (fileSizeLimit) {
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    typing_ = in[1];
    screen_ = out[0];
    errors_ = err[0];
  }
  ~Player() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    closeInput();
    close(screen_);
    close(errors_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // A game that refused its file has ended before reading a line: what is
  // typed to it then goes nowhere, and must not end the test with SIGPIPE.
  void type(const std::string& lines) {
    signal(SIGPIPE, SIG_IGN);
    const ssize_t written = ::write(typing_, lines.data(), lines.size());
    if (written < 0 && errno == EPIPE) return;
    ASSERT_EQ(written, static_cast<ssize_t>(lines.size()));
  }
  void closeInput() {
    if (typing_ >= 0) close(typing_);
    typing_ = -1;
  }

  // Reads the screen until it has shown the question `count` times in all:
  // the game has answered every line before it and waits for the next. A
  // game that never gets there (it ended, or hangs past a minute) fails.
  void awaitQuestion(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (occurrences(shown, QUESTION) < count || !shown.ends_with(QUESTION)) {
      pollfd watched{screen_, POLLIN, 0};
      ASSERT_GE(poll(&watched, 1, 100), 0);
      if (watched.revents != 0) {
        char buffer[4096];
        const ssize_t n = ::read(screen_, buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the game ended before its question:\n" << shown;
        shown.append(buffer, static_cast<std::size_t>(n));
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << shown;
    }
  }

  // Waits for the end (the input closed first unless killed): the exit
  // status as a shell gives it, with the rest of the screen and the errors.
  int finish() {
    closeInput();
    drain(screen_, shown);
    drain(errors_, errors);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int killNow() {
    kill(pid_, SIGKILL);
    return finish();
  }

  std::string shown;
  std::string errors;

 private:
  static std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
      ++count;
    return count;
  }
  static void drain(int fd, std::string& into) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      into.append(buffer, static_cast<std::size_t>(n));
  }

  pid_t pid_ = -1;
  int typing_ = -1;
  int screen_ = -1;
  int errors_ = -1;
};

// A whole run through a pipe, all of its lines typed at once.
struct Finished {
  int status;
  std::string shown;
  std::string errors;
};
Finished play(const std::vector<std::string>& args, const std::string& typed) {
  Player player(args);
  player.type(typed);
  const int status = player.finish();
  return {status, player.shown, player.errors};
}

std::string header(unsigned seed) {
  return "GRIMDELVE saved game, format 1\nversion " + VERSION + "\nseed " + std::to_string(seed) +
         "\n";
}

// Walks and looks about; seed 7 keeps the dragon away from these rooms.
const std::vector<std::string> WALK = {"n", "n", "w", "x", "e", "i", "l", "n", "s", "s"};

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += lines[i] + "\n";
  return text;
}

// Killed while it waits for a line, the game has every line it answered in
// its file; played on from there, the run ends as the unbroken run does.
TEST(GameFileExecutable, AKillBetweenTwoLinesLosesNoLineAndPlayGoesOn) {
  const TempDir dir;
  const std::string file = dir / "kept.txt";
  const std::vector<std::string> ending = {"q", "n"};
  const Finished unbroken = play({GAME, "--seed", "7"}, joined(WALK, 0, WALK.size()) + "q\nn\n");
  ASSERT_EQ(unbroken.status, 0);
  ASSERT_TRUE(unbroken.shown.ends_with("I don't blame you for stopping.\n")) << unbroken.shown;

  for (const std::size_t typed : {std::size_t{1}, std::size_t{4}, WALK.size()}) {
    SCOPED_TRACE(testing::Message() << typed << " lines typed before the kill");
    fs::remove(file);
    {
      Player player({GAME, "--game", file, "--seed", "7"});
      player.type(joined(WALK, 0, typed));
      // The welcome's question, then one command question per line.
      player.awaitQuestion(typed);
      EXPECT_EQ(player.killNow(), 128 + SIGKILL);
      EXPECT_EQ(player.errors, "");
    }
    EXPECT_EQ(readFile(file), header(7) + joined(WALK, 0, typed));

    const Finished resumed =
        play({GAME, "--game", file}, joined(WALK, typed, WALK.size()) + "q\nn\n");
    EXPECT_EQ(resumed.status, 0);
    EXPECT_EQ(resumed.errors, "");
    EXPECT_TRUE(resumed.shown.ends_with(unbroken.shown.substr(unbroken.shown.find("Quitter!!"))))
        << resumed.shown;
    EXPECT_EQ(readFile(file), header(7) + joined(WALK, 0, WALK.size()) + "q\nn\n");
  }
}

TEST(GameFileExecutable, RefusesASecondProgramOnTheSameFile) {
  const TempDir dir;
  const std::string file = dir / "shared.txt";
  Player first({GAME, "--game", file, "--seed", "3"});
  first.type("n\n");
  first.awaitQuestion(1);
  const std::string before = readFile(file);

  const Finished second = play({GAME, "--game", file}, "q\nn\n");
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.shown, "");
  EXPECT_EQ(second.errors,
            "grimdelve: '" + file + "' is being played by another grimdelve right now.\n");
  EXPECT_EQ(readFile(file), before);

  // The first plays on undisturbed, and lets go of the file when it ends.
  first.type("q\nn\n");
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(readFile(file), header(3) + "n\nq\nn\n");
  EXPECT_EQ(play({GAME, "--game", file}, "").status, 2) << "over, not held";
}

// Every refusal of a file leaves it as it was, shows no game and names it.
TEST(GameFileExecutable, RefusesAnEndedRunOrABadFileUntouchedWithExitStatusTwo) {
  const TempDir dir;
  const std::string file = dir / "game.txt";
  const std::string quitter = header(9) + "n\nq\nn\n";
  const std::string name = "'" + file + "'";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> options;
    std::string error;
  } CASES[] = {
      {"a run that has ended",
       quitter,
       {},
       "grimdelve: the game in " + name +
           " is over; to play another, name a new file: grimdelve --game NEW-FILE"},
      {"lines after the game's end",
       quitter + "y\n",
       {},
       "grimdelve: " + name + " cannot be replayed: its game ends before line 7."},
      {"not a saved game",
       "# quit at once\nseed 1\nn\nq\nn\n",
       {},
       "grimdelve: " + name + " is not a saved game of GRIMDELVE."},
      {"another format",
       "GRIMDELVE saved game, format 2\n",
       {},
       "grimdelve: " + name + " is a saved game in a format that this GRIMDELVE cannot read."},
      {"another version",
       "GRIMDELVE saved game, format 1\nversion 0.1\nseed 9\n",
       {},
       "grimdelve: " + name +
           " was played with GRIMDELVE 0.1, and only that version can go on with it; this is " +
           VERSION + "."},
      {"a line that cannot be read",
       header(9) + "n\n\\q\n",
       {},
       "grimdelve: Line 5 of " + name +
           " cannot be read: a backslash must be followed by another or by x and two "
           "hexadecimal digits."},
      {"a line longer than any the format writes",
       header(9) + "n\n" + std::string(1100, 'x') + "\nq\nn\n",
       {},
       "grimdelve: Line 5 of " + name +
           " cannot be read: it is longer than the 255 bytes that the game reads of a line."},
      {"a file that ends mid-line",
       header(9) + "n\nq",
       {},
       "grimdelve: " + name + " ends in the middle of line 5."},
      {"a game of another seed",
       header(9) + "n\n",
       {"--seed", "10"},
       "grimdelve: " + name +
           " holds the game of seed 9, not of seed 10: leave out --seed to go on with it."},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    writeFile(file, c.text);
    // Made older than anything this test does, so that a write would show.
    const auto old = fs::last_write_time(file) - 1h;
    fs::last_write_time(file, old);
    std::vector<std::string> args = {GAME, "--game", file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Finished run = play(args, "n\nq\nn\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.shown, "");
    EXPECT_EQ(run.errors, c.error + "\n");
    EXPECT_EQ(readFile(file), c.text);
    EXPECT_EQ(fs::last_write_time(file), old);
  }

  // The screen sent into the game's own file, new or holding a game.
  for (const char* redirect : {">", ">>"}) {
    SCOPED_TRACE(redirect);
    writeFile(file, header(9) + "n\n");
    const std::string shell = std::string("exec \"$0\" --game \"$1\" ") + redirect + " \"$1\"";
    const Finished same = play({"/bin/sh", "-c", shell, GAME, file}, "n\nq\nn\n");
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.errors,
              "grimdelve: the screen cannot go into " + name + ", the file the game is kept in.\n");
    EXPECT_EQ(readFile(file), std::string(redirect) == ">" ? "" : header(9) + "n\n");
  }

  const Finished directory = play({GAME, "--game", dir / ""}, "");
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.errors,
            "grimdelve: '" + (dir / "") + "' is no plain file, so no game can be kept in it.\n");
}

// A file that takes no more (here a file size limit, as a full disk) stops
// the game at the line it cannot keep, unanswered, and keeps every line
// before it whole.
TEST(GameFileExecutable, StopsWithStatusOneAtALineThatCannotBeWritten) {
  const TempDir dir;
  const std::string file = dir / "full.txt";
  const std::string kept = header(7) + "n\nn\n";
  // Room for three bytes of "west\n": the write breaks off inside the line.
  Player player({GAME, "--game", file, "--seed", "7"}, kept.size() + 3);
  player.type("n\nn\nwest\ni\n");
  EXPECT_EQ(player.finish(), 1);
  EXPECT_EQ(player.errors, "grimdelve: cannot write '" + file + "': File too large\n");
  EXPECT_EQ(readFile(file), kept);
  // The line was never answered: the screen ends at its question.
  EXPECT_TRUE(player.shown.ends_with("\n\n" + QUESTION)) << player.shown;
  EXPECT_EQ(player.shown.find("GO WEST"), std::string::npos);

  // Nor can a new game begin without room for its first lines.
  fs::remove(file);
  Player cramped({GAME, "--game", file}, 10);
  const int status = cramped.finish();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(cramped.errors, "grimdelve: cannot write '" + file + "': File too large\n");
  EXPECT_EQ(cramped.shown, "");
  EXPECT_EQ(readFile(file), "");
}

// The shell's own limit on the size of a file (ulimit -f, in blocks of 512
// bytes), half a kilobyte beyond the file: the write that reaches it breaks
// off inside a line. The game stops there with the cause, the file cut back
// to its last whole line, and the game goes on from it next time.
TEST(GameFileExecutable, KeepsWholeLinesUnderTheShellsFileSizeLimit) {
  const TempDir dir;
  const std::string file = dir / "limited.txt";
  constexpr std::size_t LIMIT = 2 * 512;
  const std::string line = "inventory\n";
  std::string start = header(7);
  while (start.size() < LIMIT - 512) start += "i\n";
  ASSERT_NE((LIMIT - start.size()) % line.size(), 0u) << "the limit must fall inside a line";
  writeFile(file, start);

  Player player({"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" --game \"$1\"", GAME, file});
  std::string typed;
  while (typed.size() < 512 + line.size()) typed += line;
  player.type(typed);
  EXPECT_EQ(player.finish(), 1);
  EXPECT_EQ(player.errors, "grimdelve: cannot write '" + file + "': File too large\n");
  std::string kept = start;
  while (kept.size() + line.size() <= LIMIT) kept += line;
  EXPECT_EQ(readFile(file), kept);

  const Finished resumed = play({GAME, "--game", file}, "q\nn\n");
  EXPECT_EQ(resumed.status, 0) << resumed.errors;
  EXPECT_EQ(readFile(file), kept + "q\nn\n");
}

// Another program that adds to the file, cuts it or puts another file in
// its place while the game plays stops the game at its next line, which is
// never answered, and finds the file as it left it.
TEST(GameFileExecutable, StopsWhenAnotherProgramChangesTheFileDuringPlay) {
  const TempDir dir;
  const std::string file = dir / "shared.txt";
  const std::string changed = "'" + file + "' was changed by another program during the game; " +
                              "nothing more is written to it.";
  const std::string replaced = "'" + file + "' was replaced or removed by another program " +
                               "during the game; nothing more is written to it.";
  const struct {
    const char* what;
    std::function<void()> meddle;
    std::string error;
  } CASES[] = {
      {"lines added", [&] { std::ofstream(file, std::ios::app) << "look\nxyz\n"; }, changed},
      {"cut back", [&] { fs::resize_file(file, header(7).size()); }, changed},
      {"replaced by a rename",
       [&] {
         writeFile(dir / "other.txt", header(7) + "s\n");
         fs::rename(dir / "other.txt", file);
       },
       replaced},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    Player player({GAME, "--game", file, "--seed", "7"});
    player.type("n\n");
    player.awaitQuestion(1);
    c.meddle();
    const std::string meddled = readFile(file);
    player.type("i\nq\nn\n");
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.errors, "grimdelve: " + c.error + "\n");
    EXPECT_TRUE(player.shown.ends_with(QUESTION)) << player.shown;
    EXPECT_EQ(readFile(file), meddled);
  }
}

// A header and then a line of a gigabyte (a sparse file: no disk is used),
// with memory limited to a fraction of that: refused in its sentence, not
// by running out of memory.
TEST(GameFileExecutable, RefusesAHugeLineWithinLittleMemory) {
  const TempDir dir;
  const std::string file = dir / "huge.txt";
  writeFile(file, header(7) + "n\n");
  fs::resize_file(file, std::uintmax_t{1} << 30);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer maps terabytes of shadow memory at start, which no
  // limit on the address space lets it have: its allocator takes the limit.
  const std::string limited =
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=64:"
      "allocator_may_return_null=1 exec \"$0\" --game \"$1\"";
#else
  const std::string limited = "ulimit -v 262144 && exec \"$0\" --game \"$1\"";
#endif
  Player player({"/bin/sh", "-c", limited, GAME, file});
  EXPECT_EQ(player.finish(), 2);
  EXPECT_EQ(player.errors,
            "grimdelve: Line 5 of '" + file +
                "' cannot be read: it is longer than the 255 bytes that the game reads of a "
                "line.\n");
  EXPECT_EQ(player.shown, "");
  EXPECT_EQ(fs::file_size(file), std::uintmax_t{1} << 30);
}

}  // namespace
