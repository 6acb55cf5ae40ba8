#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.hpp"
#include "console/terminalSystem.hpp"

namespace {

// Whoever started the game may have left a descriptor non-blocking, so a
// "would block" is not an answer: wait until the descriptor is ready. False
// only when the wait itself failed; a hang-up or an error counts as ready,
// since the next read or write then says what it is.
bool waitUntilReady(int fd, short events) {
  pollfd watched{fd, events, 0};
  for (;;) {
    if (::poll(&watched, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

std::size_t readInput(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    if (wouldBlock(errno) && waitUntilReady(fd, POLLIN)) continue;
    // A closed descriptor or a read error: a player who can type no more.
    return 0;
  }
}

int writeOutput(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return EIO;  // no progress and no cause: do not spin on it
    if (errno == EINTR) continue;
    if (wouldBlock(errno) && waitUntilReady(fd, POLLOUT)) continue;
    return errno;
  }
  return 0;
}

// A modern terminal reads escape codes and UTF-8, so there is nothing to
// change and nothing to put back.
ScreenSetup prepareTerminal(int /*inputFd*/, int outputFd) {
  return {isatty(outputFd) == 1 ? ClearBy::ESCAPE_CODES : ClearBy::NOTHING, FULL_BLOCK};
}

// Never needed here: a terminal that is cleared at all takes escape codes.
void clearBySystem(int /*outputFd*/) {}

// Nothing was changed, and a terminal window outlives the game.
void leaveTerminal(int /*inputFd*/, int /*outputFd*/) {}
