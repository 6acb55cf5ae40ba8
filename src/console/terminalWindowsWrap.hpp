#pragma once

#include <cstdint>

// The cursor of a console that moves it to the next row the moment a row is
// full, as the console before Windows 10 does, followed over what the game
// writes: the line end right after a full row is left out, since it would
// leave a blank row where a terminal leaves none. A plain value, so that it
// builds and is tested on every system.
class RowWrap {
 public:
  // Where the console says the cursor stands once it has moved it itself:
  // its column, counted from 0, and the width of a row in cells; a width of
  // 0, one that cannot be told, leaves every line end in.
  void place(std::uint32_t column, std::uint32_t width) {
    column_ = column;
    width_ = width;
    wrapped_ = false;
  }

  // Follows the cursor over one character; false for a line end that the
  // wrap of a full row has made already. The game writes no control
  // character but the line end and the bell, which moves nothing.
  bool advance(std::uint32_t codePoint);

 private:
  std::uint32_t width_ = 0;
  std::uint32_t column_ = 0;
  bool wrapped_ = false;  // the last character filled its row and the cursor went on to the next
};
