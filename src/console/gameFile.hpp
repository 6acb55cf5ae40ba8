#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Thrown when bytes cannot be added to a game's file: a full disk, a file
// that can no longer be written, or a file that another program has changed
// or replaced. The run has to stop there, since the game must not answer a
// line that the file lacks; what was written before stays.
struct GameFileLost {
  int error;  // the errno value of what failed, or a cause of gameFileSystem.hpp
};

// A saved game's file, held by one program for its whole run: opened and
// locked, read as it was when opened, and then only added to, each addition
// on the disk before the program goes on. It is the game's alone: before
// each addition the name must still lead to it and it must be of the length
// that the game left, or nothing more is written.
class GameFile {
 public:
  GameFile() = default;
  ~GameFile();
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;

  // Opens the file, creating it empty where there is none, and takes its
  // lock: 0, or the cause as gameFileSystem.hpp gives it.
  int open(const std::string& path);

  // The file's length: what it held when opened, and what was added since.
  std::uint64_t size() const { return size_; }

  // Up to size bytes of what the file held when opened, from the offset on;
  // got is 0 past its end. 0, or the errno value of the read that failed.
  int read(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const;

  // Whether the descriptor writes into this very file.
  bool isWrittenBy(int fd) const;

  // Adds the bytes at the file's end; throws GameFileLost when they cannot
  // all reach the disk, the file cut back to what it held before, or when
  // another program has changed the file, which is then left as it is.
  void append(std::string_view bytes);

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t sizeWhenOpened_ = 0;
};
