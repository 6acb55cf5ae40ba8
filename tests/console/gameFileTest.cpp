#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/gameFileSystem.hpp"
#include "support/testSupport.hpp"

namespace {

// The file's length when the signal came, or -1 while none has.
volatile sig_atomic_t lengthAtSignal = -1;
int watchedFd = -1;

void noteLength(int /*signal*/) {
  struct stat status {};
  lengthAtSignal = fstat(watchedFd, &status) == 0 ? static_cast<sig_atomic_t>(status.st_size) : -2;
}

// The write that passes the file size limit raises SIGXFSZ right after the
// part of the line that fit; caught here, it shows whether any signal can
// come between that part and the cut that takes it away again. It must come
// once the file is whole again.
TEST(GameFileSystem, NoSignalComesBetweenAPartOfALineAndItsCut) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("grimdelve-signal-" + std::to_string(getpid()) + ".txt"))
                               .string();
  const pid_t child = fork();
  if (child == 0) {
    int fd = -1;
    if (openGameFile(path, fd) != 0) _exit(100);
    watchedFd = fd;
    struct sigaction action {};
    action.sa_handler = noteLength;
    sigaction(SIGXFSZ, &action, nullptr);
    const rlimit limit{6, 6};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (appendToGameFile(fd, 0, "abc\n", 4) != 0) _exit(101);
    if (appendToGameFile(fd, 4, "defgh\n", 6) != EFBIG) _exit(102);
    _exit(lengthAtSignal < 0 ? 103 : static_cast<int>(lengthAtSignal));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 4) << "the length of the file when the signal came";
  EXPECT_EQ(readFile(path), "abc\n");
  std::filesystem::remove(path);
}

}  // namespace
