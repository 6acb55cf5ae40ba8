#include "console/gameFile.hpp"

#include <algorithm>

#include "console/gameFileSystem.hpp"

GameFile::~GameFile() {
  if (fd_ >= 0) closeGameFile(fd_);
}

int GameFile::open(const std::string& path) {
  int fd = -1;
  int error = openGameFile(path, fd);
  if (error != 0) return error;
  // Locked before its length is taken, so that what is read is what no
  // other GRIMDELVE is about to add to.
  error = lockGameFile(fd);
  if (error == 0) error = gameFileSize(fd, size_);
  if (error != 0) {
    closeGameFile(fd);
    return error;
  }
  path_ = path;
  fd_ = fd;
  sizeWhenOpened_ = size_;
  return 0;
}

int GameFile::read(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const {
  got = 0;
  if (offset >= sizeWhenOpened_) return 0;
  // Whatever another program adds meanwhile is no part of the game.
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeWhenOpened_ - offset));
  return readGameFile(fd_, offset, buffer, wanted, got);
}

bool GameFile::isWrittenBy(int fd) const { return isSameFile(fd_, fd); }

void GameFile::append(std::string_view bytes) {
  if (const int error = checkGameFile(path_, fd_, size_); error != 0) throw GameFileLost{error};
  if (const int error = appendToGameFile(fd_, size_, bytes.data(), bytes.size()); error != 0) {
    throw GameFileLost{error};
  }
  size_ += bytes.size();
}
