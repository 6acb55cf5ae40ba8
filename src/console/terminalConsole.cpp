#include "console/terminalConsole.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/terminalSystem.hpp"

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : TerminalConsole(inputFd, outputFd, prepareTerminal(inputFd, outputFd)) {}

TerminalConsole::TerminalConsole(int inputFd, int outputFd, ScreenSetup screen)
    : inputFd_(inputFd), outputFd_(outputFd), screen_(screen) {}

void TerminalConsole::write(std::string_view text) {
  // A screen whose font draws the block two columns wide gets a stand-in.
  if (screen_.fullBlock != FULL_BLOCK) {
    for (std::size_t at; (at = text.find(FULL_BLOCK)) != std::string_view::npos;) {
      buffer(text.substr(0, at));
      buffer(screen_.fullBlock);
      text.remove_prefix(at + FULL_BLOCK.size());
    }
  }
  buffer(text);
}

void TerminalConsole::buffer(std::string_view bytes) {
  // The common case first: a short text that fits.
  if (bytes.size() <= output_.size() - outputSize_) {
    std::memcpy(output_.data() + outputSize_, bytes.data(), bytes.size());
    outputSize_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (outputSize_ == output_.size()) flush();
    const std::size_t n = std::min(bytes.size(), output_.size() - outputSize_);
    std::memcpy(output_.data() + outputSize_, bytes.data(), n);
    outputSize_ += n;
    bytes.remove_prefix(n);
  }
}

void TerminalConsole::writeChar(char c) {
  if (outputSize_ == output_.size()) flush();
  output_[outputSize_++] = c;
}

void TerminalConsole::endLine() { writeChar('\n'); }

void TerminalConsole::clearScreen() {
  switch (screen_.clear) {
    case ClearBy::NOTHING:
      return;
    case ClearBy::ESCAPE_CODES:
      buffer("\x1b[H\x1b[2J");
      flush();
      break;
    case ClearBy::SYSTEM:
      flush();  // what came before the clear is cleared with it
      clearBySystem(outputFd_);
      break;
  }
  lastSent_ = '\n';  // the cursor stands at the start of a line
}

void TerminalConsole::flush() {
  if (outputSize_ == 0) return;
  lastSent_ = output_[outputSize_ - 1];
  const std::size_t size = outputSize_;
  outputSize_ = 0;
  if (const int error = writeOutput(outputFd_, output_.data(), size); error != 0) {
    throw ScreenLost{error};
  }
}

void TerminalConsole::leave() { leaveTerminal(inputFd_, outputFd_); }

bool TerminalConsole::fillInput() {
  if (inputClosed_) return false;
  const std::size_t n = readInput(inputFd_, input_.data(), input_.size());
  if (n == 0) {
    inputClosed_ = true;
    return false;
  }
  inputStart_ = 0;
  inputEnd_ = n;
  return true;
}

std::string_view TerminalConsole::readLine() {
  flush();
  std::string& line = line_;
  line.clear();
  bool gotAnything = false;
  for (;;) {
    if (inputStart_ == inputEnd_ && !fillInput()) break;
    gotAnything = true;
    const char* begin = input_.data() + inputStart_;
    const std::size_t available = inputEnd_ - inputStart_;
    const void* newline = std::memchr(begin, '\n', available);
    const std::size_t length =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : available;
    // Kept as it comes, within the limit, so that a line of any length costs
    // no more room. An Esc clears what came before it, so it is applied
    // before the limit can cut it off.
    const std::string_view typed = afterLastEscape({begin, length});
    if (typed.size() < length) line.clear();
    if (line.size() < MAX_TYPED_LINE) line.append(typed.substr(0, MAX_TYPED_LINE - line.size()));
    if (newline) {
      inputStart_ += length + 1;
      lastSent_ = '\n';  // the player's Enter ended the echoed line
      return typedText(line);
    }
    inputStart_ = inputEnd_;
  }
  // The input closed. A last line without its line end still counts.
  if (gotAnything) return typedText(line);
  if (lastSent_ != '\n') endLine();
  flush();
  throw EndOfInput{};
}

int runOnTerminal(std::string_view programName, const std::function<int(LineConsole&)>& play) {
  TerminalConsole console;
  int status = 0;
  try {
    status = play(console);
    console.flush();
  } catch (const EndOfInput&) {
    // The player can type no more; the console has closed the open line.
    status = 0;
  } catch (const ScreenLost& lost) {
    // Where standard error is gone too, the exit status still tells.
    std::fprintf(stderr, "%.*s: cannot write the screen: %s\n",
                 static_cast<int>(programName.size()), programName.data(),
                 std::strerror(lost.error));
    status = 1;
  }
  console.leave();
  return status;
}
