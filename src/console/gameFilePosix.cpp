#include <fcntl.h>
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

}  // namespace

int openGameFile(const std::string& path, int& fd) {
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

int readGameFile(int fd, std::string& text) {
  text.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      return errno;
    }
  }
}

int appendToGameFile(int fd, std::uint64_t offset, const char* bytes, std::size_t size) {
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
