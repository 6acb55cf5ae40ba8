#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Thrown when bytes cannot be added to a game's file: a full disk, a file
// that can no longer be written. The run has to stop there, since the game
// must not answer a line that the file lacks; what was written before stays.
struct GameFileLost {
  int error;  // the errno value of what failed
};

// A saved game's file, held by one program for its whole run: opened and
// locked, read once, and then only added to, each addition on the disk
// before the program goes on.
class GameFile {
 public:
  GameFile() = default;
  ~GameFile();
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;

  // Opens the file, creating it empty where there is none, takes its lock
  // and reads it: 0, or the cause as gameFileSystem.hpp gives it.
  int open(const std::string& path);

  // What the file held when it was opened.
  const std::string& text() const { return text_; }

  // Adds the bytes at the file's end; throws GameFileLost when they cannot
  // all reach the disk, the file cut back to what it held before.
  void append(std::string_view bytes);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string text_;
};
