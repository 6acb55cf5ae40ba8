#include "console/gameFile.hpp"

#include "console/gameFileSystem.hpp"

GameFile::~GameFile() {
  if (fd_ >= 0) closeGameFile(fd_);
}

int GameFile::open(const std::string& path) {
  int fd = -1;
  int error = openGameFile(path, fd);
  if (error != 0) return error;
  // Locked before it is read, so that what is read is what no other
  // program is about to add to.
  error = lockGameFile(fd);
  if (error == 0) error = readGameFile(fd, text_);
  if (error != 0) {
    closeGameFile(fd);
    return error;
  }
  fd_ = fd;
  size_ = text_.size();
  return 0;
}

void GameFile::append(std::string_view bytes) {
  if (const int error = appendToGameFile(fd_, size_, bytes.data(), bytes.size()); error != 0) {
    throw GameFileLost{error};
  }
  size_ += bytes.size();
}
