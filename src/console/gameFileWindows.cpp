// The saved game's file on Windows, through the C runtime's descriptors as
// the terminal's pipes and files are; the lock is the system's own.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "console/gameFileSystem.hpp"

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A lock on Windows keeps everyone else from the bytes it covers, so it
// covers one byte far beyond any game's end: other programs still read and
// copy the file while it is played, and only another GRIMDELVE, asking for
// the same byte, is kept out.
constexpr DWORD LOCKED_BYTE_HIGH = 0x40000000;  // at 2^62

}  // namespace

int openGameFile(const std::string& path, int& fd) {
  constexpr int FLAGS = _O_RDWR | _O_BINARY | _O_NOINHERIT;
  fd = _open(path.c_str(), FLAGS | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
  if (fd < 0 && errno == EEXIST) fd = _open(path.c_str(), FLAGS);
  if (fd < 0) return errno;
  // A directory is not opened at all; a device (NUL, CON) or a pipe is.
  if (GetFileType(handleOf(fd)) != FILE_TYPE_DISK) {
    _close(fd);
    fd = -1;
    return NOT_A_PLAIN_FILE;
  }
  return 0;
}

int lockGameFile(int fd) {
  OVERLAPPED at{};
  at.OffsetHigh = LOCKED_BYTE_HIGH;
  if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return 0;
  }
  return GetLastError() == ERROR_LOCK_VIOLATION ? HELD_BY_ANOTHER : EACCES;
}

int gameFileSize(int fd, std::uint64_t& size) {
  const __int64 end = _filelengthi64(fd);
  if (end < 0) return errno;
  size = static_cast<std::uint64_t>(end);
  return 0;
}

int readGameFile(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return errno;
  constexpr std::size_t MOST_AT_ONCE = 1 << 20;  // _read takes an unsigned int
  const int n = _read(fd, buffer, static_cast<unsigned>(size < MOST_AT_ONCE ? size : MOST_AT_ONCE));
  if (n < 0) return errno;
  got = static_cast<std::size_t>(n);
  return 0;
}

// The C runtime opens a file without letting anyone rename or remove it
// while it is open, so here only its length can change under the game.
int checkGameFile(const std::string& /*path*/, int fd, std::uint64_t size) {
  std::uint64_t now = 0;
  if (const int error = gameFileSize(fd, now); error != 0) return error;
  return now == size ? 0 : CHANGED_BY_ANOTHER;
}

bool isSameFile(int fd, int otherFd) {
  BY_HANDLE_FILE_INFORMATION one{};
  BY_HANDLE_FILE_INFORMATION other{};
  return GetFileInformationByHandle(handleOf(fd), &one) &&
         GetFileInformationByHandle(handleOf(otherFd), &other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

int appendToGameFile(int fd, std::uint64_t offset, const char* bytes, std::size_t size) {
  int error = 0;
  if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return errno;
  for (std::size_t written = 0; written < size && error == 0;) {
    constexpr std::size_t MOST_AT_ONCE = 1 << 20;  // _write takes an unsigned int
    const std::size_t part = size - written < MOST_AT_ONCE ? size - written : MOST_AT_ONCE;
    const int n = _write(fd, bytes + written, static_cast<unsigned>(part));
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else {
      error = n == 0 ? EIO : errno;
    }
  }
  if (error == 0 && _commit(fd) != 0) error = errno;
  if (error != 0 && _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0 &&
      SetEndOfFile(handleOf(fd))) {
    _commit(fd);
  }
  return error;
}

void closeGameFile(int fd) { _close(fd); }
