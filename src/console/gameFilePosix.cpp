#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/gameFileSystem.hpp"

namespace {

// A new file's name lives in its directory, which has to reach the disk too
// for a crash to leave the file there. Some file systems cannot sync a
// directory at all; the file's own lines are synced all the same.
void syncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Every signal a program can catch waits while this lives, and comes once
// it is gone: a Ctrl-C or a kill between a write and the cut that mends it
// would leave half a line.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

int openGameFile(const std::string& path, int& fd) {
  // Past the file size limit (ulimit -f) a write fails with EFBIG, as on a
  // full disk, instead of the signal ending the program mid-line.
  ::signal(SIGXFSZ, SIG_IGN);
  // O_EXCL tells a file made here from one that was there, so that only a
  // new one needs its directory synced.
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == EISDIR ? NOT_A_PLAIN_FILE : errno;
  struct stat status {};
  int error = ::fstat(fd, &status) != 0 ? errno : 0;
  if (error == 0 && !S_ISREG(status.st_mode)) error = NOT_A_PLAIN_FILE;
  if (error != 0) {
    ::close(fd);
    fd = -1;
    return error;
  }
  if (created) syncDirectoryOf(path);
  return 0;
}

int lockGameFile(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EWOULDBLOCK) return HELD_BY_ANOTHER;
    if (errno != EINTR) return errno;
  }
}

int gameFileSize(int fd, std::uint64_t& size) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return errno;
  size = static_cast<std::uint64_t>(status.st_size);
  return 0;
}

int readGameFile(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int checkGameFile(const std::string& path, int fd, std::uint64_t size) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0) return errno;
  if (::stat(path.c_str(), &named) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? REPLACED_BY_ANOTHER : errno;
  }
  if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return REPLACED_BY_ANOTHER;
  return static_cast<std::uint64_t>(opened.st_size) == size ? 0 : CHANGED_BY_ANOTHER;
}

bool isSameFile(int fd, int otherFd) {
  struct stat one {};
  struct stat other {};
  return ::fstat(fd, &one) == 0 && ::fstat(otherFd, &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

int appendToGameFile(int fd, std::uint64_t offset, const char* bytes, std::size_t size) {
  // Held through the sync too: a Ctrl-C there waits as long as the disk.
  const SignalsHeld held;
  int error = 0;
  for (std::size_t written = 0; written < size && error == 0;) {
    const ssize_t n =
        ::pwrite(fd, bytes + written, size - written, static_cast<off_t>(offset + written));
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n == 0) {
      error = EIO;  // no progress and no cause: do not spin on it
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error != 0 && ::ftruncate(fd, static_cast<off_t>(offset)) == 0) ::fsync(fd);
  return error;
}

void closeGameFile(int fd) { ::close(fd); }
