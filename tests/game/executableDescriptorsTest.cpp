#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/testSupport.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string GAME = GRIMDELVE_EXECUTABLE;
const std::string REPLAY = GRIMDELVE_REPLAY_EXECUTABLE;

// What the tests type: no story, a help, and four games quit at once, one with
// an inventory. The quit floods make the screen more than twice what the
// smallest pipe holds.
const std::string SCRIPT = "n\nh\n\nq\ny\ni\nq\ny\nq\ny\nq\nn\n";
const std::string FAREWELL = "I don't blame you for stopping.\n";

// A file of the test's own, gone with the test.
class TempFile {
 public:
  explicit TempFile(const std::string& role, const std::string& contents = "")
      : path_(fs::temp_directory_path() /
              ("grimdelve-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + role)) {
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~TempFile() { fs::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string path() const { return path_.string(); }
  // A descriptor that the programs started below do not inherit unless told.
  int open(int flags) const { return ::open(path_.c_str(), flags | O_CLOEXEC); }

 private:
  fs::path path_;
};

struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (fds[0] >= 0) close(fds[0]);
    fds[0] = -1;
  }
  void closeWrite() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

void makeNonBlocking(int fd) { ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0); }

// A program started as a player's program would start it: the given
// descriptors as its standard input and output (-1 leaves one closed), its
// standard error into a file, and SIGPIPE ignored if asked, as some process
// managers leave it.
class Started {
 public:
  Started(const std::vector<std::string>& args, int in, int out, bool ignoreSigpipe = false)
      : err_("err-" + std::to_string(++count_)) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int errFd = err_.open(O_WRONLY | O_TRUNC);
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe between fork and exec.
      if (in >= 0) dup2(in, 0);
      if (in < 0) close(0);
      if (out >= 0) dup2(out, 1);
      if (out < 0) close(1);
      dup2(errFd, 2);
      signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);  // whatever the tests run under
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(errFd);
    EXPECT_GT(pid_, 0);
  }
  ~Started() {
    if (pid_ > 0) stop();
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // The exit status as a shell gives it (128 and the signal for a program
  // that a signal ended), or -1 for a program still running after the limit.
  int wait(std::chrono::seconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        stop();
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string err() const { return readFile(err_.path()); }

 private:
  void stop() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  static inline int count_ = 0;
  TempFile err_;
  pid_t pid_ = -1;
};

// The screen of a plain run: typed lines from a file, the screen into one.
std::string plainRun(const std::vector<std::string>& args, const std::string& typed) {
  const TempFile in("plain-in", typed);
  const TempFile out("plain-out");
  const int inFd = in.open(O_RDONLY);
  const int outFd = out.open(O_WRONLY | O_TRUNC);
  Started program(args, inFd, outFd);
  close(inFd);
  close(outFd);
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(program.err(), "");
  return readFile(out.path());
}

TEST(ExecutableDescriptors, StopsWithStatusOneWhenTheScreenCannotBeWritten) {
  enum class Typing { TYPED_SCRIPT, ENDLESS };
  enum class Screen { FULL_DISK, CLOSED, READER_GONE };
  const TempFile draws("draws", "0.9\n0.9\n0.9\n0.9\n0.9\n0.9\n0.9\n0.9\n");
  const struct {
    const char* what;
    std::vector<std::string> program;
    Typing typing;
    Screen screen;
    bool ignoreSigpipe;
    int status;
    std::string err;
  } CASES[] = {
      {"a full disk",
       {GAME, "--seed=1"},
       Typing::TYPED_SCRIPT,
       Screen::FULL_DISK,
       false,
       1,
       "grimdelve: cannot write the screen: No space left on device\n"},
      {"a full disk and endless typing",
       {GAME},
       Typing::ENDLESS,
       Screen::FULL_DISK,
       false,
       1,
       "grimdelve: cannot write the screen: No space left on device\n"},
      {"a closed screen",
       {GAME},
       Typing::TYPED_SCRIPT,
       Screen::CLOSED,
       false,
       1,
       "grimdelve: cannot write the screen: Bad file descriptor\n"},
      {"a reader gone, SIGPIPE ignored, endless typing",
       {GAME},
       Typing::ENDLESS,
       Screen::READER_GONE,
       true,
       1,
       "grimdelve: cannot write the screen: Broken pipe\n"},
      // The system ends it as any command in a broken pipeline.
      {"a reader gone, SIGPIPE in force",
       {GAME},
       Typing::ENDLESS,
       Screen::READER_GONE,
       false,
       128 + SIGPIPE,
       ""},
      {"the replay on a full disk",
       {REPLAY, draws.path()},
       Typing::TYPED_SCRIPT,
       Screen::FULL_DISK,
       false,
       1,
       "grimdelve-replay: cannot write the screen: No space left on device\n"},
      {"the replay with its reader gone",
       {REPLAY, draws.path()},
       Typing::ENDLESS,
       Screen::READER_GONE,
       true,
       1,
       "grimdelve-replay: cannot write the screen: Broken pipe\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    const TempFile script("script", SCRIPT);
    Pipe typing;
    Pipe screen;
    int in = -1;
    if (c.typing == Typing::TYPED_SCRIPT) in = script.open(O_RDONLY);
    std::optional<Started> typist;
    if (c.typing == Typing::ENDLESS) {
      typist.emplace(std::vector<std::string>{"/usr/bin/yes", "n"}, -1, typing.fds[1]);
      typing.closeWrite();
      in = typing.fds[0];
    }
    int out = -1;
    if (c.screen == Screen::FULL_DISK) out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (c.screen == Screen::READER_GONE) {
      screen.closeRead();
      out = screen.fds[1];
    }
    Started program(c.program, in, out, c.ignoreSigpipe);
    if (c.typing == Typing::TYPED_SCRIPT) close(in);
    if (c.screen == Screen::FULL_DISK) close(out);
    typing.closeRead();
    screen.closeWrite();
    EXPECT_EQ(program.wait(), c.status) << "-1: still running, reading and discarding";
    EXPECT_EQ(program.err(), c.err);
  }
}

// Whoever starts the game may leave a descriptor non-blocking. The first
// line comes half a second late, then the rest line by line, into an input
// that answers "would block" until then; the screen goes into a pipe too
// small for it, read late and slowly, so that writes would block too. The
// game is played to its farewell and nothing of the screen is lost.
TEST(ExecutableDescriptors, PlaysNonBlockingDescriptorsAsBlockingOnes) {
  const std::vector<std::string> game = {GAME, "--seed", "7"};
  const std::string expected = plainRun(game, SCRIPT);
  ASSERT_TRUE(expected.ends_with(FAREWELL)) << expected;

  Pipe typing;
  Pipe screen;
  makeNonBlocking(typing.fds[0]);
  makeNonBlocking(screen.fds[1]);
  // The smallest a pipe can be, a page: the screen is more than twice that.
  ASSERT_GE(fcntl(screen.fds[1], F_SETPIPE_SZ, 4096), 0);
  ASSERT_GT(expected.size(), 2 * 4096u);
  Started program(game, typing.fds[0], screen.fds[1]);
  typing.closeRead();
  screen.closeWrite();

  std::thread typist([&typing] {
    // A game that stopped early fails the test instead of ending it.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::this_thread::sleep_for(500ms);
    for (const std::string& line : splitLines(SCRIPT)) {
      const std::string typed = line + "\n";
      EXPECT_EQ(::write(typing.fds[1], typed.data(), typed.size()),
                static_cast<ssize_t>(typed.size()));
      std::this_thread::sleep_for(20ms);
    }
    typing.closeWrite();
  });
  // The screen is read only once everything is typed, so the game finds
  // the pipe full and has to wait for its reader.
  typist.join();
  std::this_thread::sleep_for(200ms);
  std::string shown;
  char buffer[512];
  for (ssize_t n; (n = ::read(screen.fds[0], buffer, sizeof buffer)) > 0;) {
    shown.append(buffer, static_cast<std::size_t>(n));
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(program.err(), "");
  EXPECT_EQ(shown, expected);
}

}  // namespace
