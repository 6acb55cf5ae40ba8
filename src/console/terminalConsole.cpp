#include "console/terminalConsole.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Output beyond this goes out at once, so a long stretch without a read
// (the quit flood, a tombstone) never grows the buffer without bound.
constexpr std::size_t OUTPUT_HIGH_WATER = 16 * 1024;

// A typed line is at most this long; the rest of a longer line is dropped as
// it is read, so no input can make the game hold more than this.
constexpr std::size_t MAX_LINE = 255;

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd), outputIsTerminal_(isatty(outputFd) == 1) {
  output_.reserve(OUTPUT_HIGH_WATER);
}

TerminalConsole::~TerminalConsole() { flush(); }

void TerminalConsole::write(std::string_view text) {
  if (text.empty()) return;
  output_.append(text);
  lineOpen_ = text.back() != '\n';
  if (output_.size() >= OUTPUT_HIGH_WATER) flush();
}

void TerminalConsole::writeChar(char c) { write(std::string_view(&c, 1)); }

void TerminalConsole::endLine() { write("\n"); }

void TerminalConsole::clearScreen() {
  // Piped output stays plain text; only a terminal gets the escape codes.
  if (outputIsTerminal_) output_.append("\x1b[H\x1b[2J");
  lineOpen_ = false;
}

void TerminalConsole::flush() {
  std::size_t done = 0;
  while (done < output_.size()) {
    const ssize_t n = ::write(outputFd_, output_.data() + done, output_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nobody is reading any more; there is nowhere to report it
    done += static_cast<std::size_t>(n);
  }
  output_.clear();
}

bool TerminalConsole::fillInput() {
  if (inputClosed_) return false;
  for (;;) {
    const ssize_t n = ::read(inputFd_, input_.data(), input_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file, or an input that is not there at all: both are a
      // player who can type no more.
      inputClosed_ = true;
      return false;
    }
    inputStart_ = 0;
    inputEnd_ = static_cast<std::size_t>(n);
    return true;
  }
}

std::string TerminalConsole::readLine() {
  flush();
  std::string line;
  bool gotAnything = false;
  for (;;) {
    if (inputStart_ == inputEnd_ && !fillInput()) break;
    gotAnything = true;
    const char* begin = input_.data() + inputStart_;
    const std::size_t available = inputEnd_ - inputStart_;
    const void* newline = std::memchr(begin, '\n', available);
    const std::size_t take =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : available;
    if (line.size() < MAX_LINE) line.append(begin, std::min(take, MAX_LINE - line.size()));
    if (newline) {
      inputStart_ += take + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF line end
      lineOpen_ = false;  // the player's Enter ended the echoed line
      return line;
    }
    inputStart_ = inputEnd_;
  }
  // The input closed. A last line without its line end still counts.
  if (gotAnything) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  if (lineOpen_) endLine();
  flush();
  throw EndOfInput{};
}

char TerminalConsole::readChar() {
  const std::string line = readLine();
  return line.empty() ? END_OF_LINE_CHAR : line.front();
}

void TerminalConsole::skipLine() { readLine(); }

std::optional<std::int16_t> TerminalConsole::readNumber() { return parseWholeNumber(readLine()); }
