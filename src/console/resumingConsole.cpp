#include "console/resumingConsole.hpp"

#include <utility>

namespace {

// The start of the last `rows` rows of a screen: the row the text ends on
// (the cursor's, empty after a line end) and the rows above it.
std::size_t startOfLastRows(std::string_view screen, std::size_t rows) {
  std::size_t start = screen.size();
  for (std::size_t lineEnds = 0; start > 0; --start) {
    if (screen[start - 1] == '\n' && ++lineEnds == rows) break;
  }
  return start;
}

// A typed line as the terminal echoed it: a control character shown as ^
// and a letter, so that it takes a place on the screen and moves nothing;
// but a tab as itself, since the terminal's echo of control characters
// leaves tabs to move the cursor as typed.
std::string echoOf(std::string_view typed) {
  std::string echo;
  for (const char c : typed) {
    if (c == '\t') {
      echo += c;
    } else if (c == 0x7F) {
      echo += "^?";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      echo += '^';
      echo += static_cast<char>(c + '@');
    } else {
      echo += c;
    }
  }
  return echo;
}

}  // namespace

ResumingConsole::ResumingConsole(LineConsole& player, Recorder record, SavedLines savedLines)
    : player_(player),
      record_(std::move(record)),
      savedLines_(std::move(savedLines)),
      replaying_(static_cast<bool>(savedLines_)) {}

void ResumingConsole::keep(std::string_view text) {
  for (const char c : text) {
    if (c == BELL) continue;  // a sound of the past, not part of the screen
    kept_ += c;
    if (c == '\n') ++keptLineEnds_;
  }
  // Cut back to one screen once it holds three.
  if (keptLineEnds_ >= 3 * SCREEN_ROWS) {
    kept_.erase(0, startOfLastRows(kept_, SCREEN_ROWS));
    keptLineEnds_ = SCREEN_ROWS - 1;
  }
}

std::string ResumingConsole::screenAsItStands() const {
  return kept_.substr(startOfLastRows(kept_, SCREEN_ROWS));
}

void ResumingConsole::write(std::string_view text) {
  if (replaying_) {
    keep(text);
  } else {
    player_.write(text);
  }
}

void ResumingConsole::writeChar(char c) {
  if (replaying_) {
    keep({&c, 1});
  } else {
    player_.writeChar(c);
  }
}

void ResumingConsole::endLine() {
  if (replaying_) {
    keep("\n");
  } else {
    player_.endLine();
  }
}

void ResumingConsole::clearScreen() {
  if (replaying_) {
    kept_.clear();
    keptLineEnds_ = 0;
  } else {
    player_.clearScreen();
  }
}

void ResumingConsole::flush() {
  if (!replaying_) player_.flush();
}

std::string_view ResumingConsole::readLine() {
  if (replaying_) {
    if (const std::optional<std::string_view> typed = savedLines_()) {
      keep(echoOf(*typed));
      keep("\n");
      return *typed;
    }
    // The player takes over on a fresh screen, as the game left it.
    replaying_ = false;
    player_.clearScreen();
    player_.write(screenAsItStands());
    kept_.clear();
    kept_.shrink_to_fit();
    savedLines_ = nullptr;
  }
  const std::string_view typed = player_.readTypedLine();
  record_(typed);
  return typed;
}
