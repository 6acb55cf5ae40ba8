#include "console/terminalWindowsSession.hpp"

#include <algorithm>
#include <cerrno>

#include "console/console.hpp"

namespace {

// On Japanese, Chinese and Korean Windows the console's fonts (MS Gothic,
// NSimSun, MingLiU, GulimChe and their kin) draw the full block two columns
// wide, so every wall of the tombstone would stand out of line. '#' is one
// column in every font and code page, and a wall of them still reads as
// hewn stone, so where there is doubt the stone is drawn in '#'.
constexpr std::string_view ASCII_BLOCK = "#";

// The code pages of those consoles: Japanese, simplified Chinese, Korean and
// traditional Chinese. A console switched to UTF-8 by "chcp 65001" keeps
// the font of its first code page, the system's, so that one counts too.
constexpr std::uint32_t WIDE_BLOCK_CODE_PAGES[] = {932, 936, 949, 950};

bool isWideBlockCodePage(std::uint32_t codePage) {
  return std::find(std::begin(WIDE_BLOCK_CODE_PAGES), std::end(WIDE_BLOCK_CODE_PAGES), codePage) !=
         std::end(WIDE_BLOCK_CODE_PAGES);
}

// The console offers those fonts only on the systems that have them, under
// names in their own script; a face named in kana, hangul or Chinese
// characters, or in full-width letters, is one of them.
bool isWideBlockFont(std::u16string_view name) {
  return std::any_of(name.begin(), name.end(), [](char16_t unit) {
    return (unit >= 0x3040 && unit <= 0x30FF)      // hiragana and katakana
           || (unit >= 0x4E00 && unit <= 0x9FFF)   // Chinese characters
           || (unit >= 0xAC00 && unit <= 0xD7AF)   // hangul
           || (unit >= 0xFF01 && unit <= 0xFF5E);  // full-width letters
  });
}

}  // namespace

ScreenSetup WindowsConsoleSession::prepare() {
  const std::lock_guard guard(lock_);
  keyboard_.isConsole = calls_.getMode(ConsoleStream::KEYBOARD, keyboard_.saved);
  screen_.isConsole = calls_.getMode(ConsoleStream::SCREEN, screen_.saved);

  // Without line input Enter gives a lone CR and nothing is echoed, and with
  // virtual-terminal input an arrow key arrives as an Esc and letters; either
  // left by an earlier program would make the game look frozen or deaf.
  if (keyboard_.isConsole) {
    const std::uint32_t cooked =
        (keyboard_.saved | MODE_PROCESSED_INPUT | MODE_LINE_INPUT | MODE_ECHO_INPUT) &
        ~MODE_VIRTUAL_TERMINAL_INPUT;
    settleMode(ConsoleStream::KEYBOARD, keyboard_, cooked);
  }
  if (!screen_.isConsole) return {ClearBy::NOTHING, FULL_BLOCK};

  // A line feed that left the cursor in its column would make every line
  // a step further right than the last.
  const std::uint32_t plain = (screen_.saved | MODE_PROCESSED_OUTPUT | MODE_WRAP_AT_EOL_OUTPUT) &
                              ~(MODE_NO_AUTO_RETURN | MODE_VIRTUAL_TERMINAL_PROCESSING);
  const bool escapeCodes =
      settleMode(ConsoleStream::SCREEN, screen_, plain | MODE_VIRTUAL_TERMINAL_PROCESSING);
  if (!escapeCodes) settleMode(ConsoleStream::SCREEN, screen_, plain);
  // A console that takes escape codes waits for the next character before
  // it wraps, as a terminal does; one that refuses them does not.
  wrapsAtOnce_ = !escapeCodes;
  findCursor();

  const bool wideBlock = isWideBlockCodePage(calls_.outputCodePage()) ||
                         isWideBlockCodePage(calls_.systemCodePage()) ||
                         isWideBlockFont(calls_.fontName());
  return {escapeCodes ? ClearBy::ESCAPE_CODES : ClearBy::SYSTEM,
          wideBlock ? ASCII_BLOCK : FULL_BLOCK};
}

bool WindowsConsoleSession::settleMode(ConsoleStream stream, StreamState& state,
                                       std::uint32_t mode) {
  if (mode == state.saved) return true;
  if (!calls_.setMode(stream, mode)) return false;
  state.changed = true;
  return true;
}

void WindowsConsoleSession::restoreModes() {
  for (auto [stream, state] : {std::pair{ConsoleStream::KEYBOARD, &keyboard_},
                               std::pair{ConsoleStream::SCREEN, &screen_}}) {
    if (!state->changed) continue;
    state->changed = false;
    calls_.setMode(stream, state->saved);
  }
}

int WindowsConsoleSession::write(std::string_view text) {
  {
    Guard guard(lock_);
    if (ending_) {
      awaitTheEnd(guard);  // the interrupt has the screen; the process is going
      return 0;
    }
    if (screenFailed_) return EIO;
  }
  for (const char c : text) {
    written_.take(static_cast<unsigned char>(c),
                  [this](std::uint32_t codePoint) { put(codePoint); });
  }
  return sendPending() ? 0 : EIO;
}

// The buffer goes out before it could take only half of a pair, so every
// write to the console holds whole characters.
void WindowsConsoleSession::put(std::uint32_t codePoint) {
  if (wrapsAtOnce_ && !wrap_.advance(codePoint)) return;
  if (pending_.size() - pendingSize_ < 2 && !sendPending()) return;
  if (codePoint < 0x10000) {
    pending_[pendingSize_++] = static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  pending_[pendingSize_++] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
  pending_[pendingSize_++] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// Where the cursor stands once the console has moved it itself: at the
// start, after the clear, after the echo of a typed line. The row's width
// is read again too, since the player may change it in the window's
// properties.
void WindowsConsoleSession::findCursor() {
  if (!wrapsAtOnce_) return;
  std::uint32_t column = 0;
  std::uint32_t width = 0;
  if (!calls_.cursor(column, width)) width = 0;
  wrap_.place(column, width);
}

bool WindowsConsoleSession::sendPending() {
  const auto count = static_cast<std::uint32_t>(pendingSize_);
  pendingSize_ = 0;
  if (count == 0) return true;
  return outsideLock([&] { return writeUnits(pending_.data(), count); });
}

// Runs one of the game's own writes to the console without the lock, so
// that an interrupt never waits on it. False when the screen is lost; a run
// that is ending counts as written, since nothing more will be.
template <typename Output>
bool WindowsConsoleSession::outsideLock(Output output) {
  Guard guard(lock_);
  if (ending_) {
    awaitTheEnd(guard);
    return true;
  }
  if (screenFailed_) return false;
  writing_ = true;
  guard.unlock();
  const bool written = output();
  guard.lock();
  writing_ = false;
  if (!written) screenFailed_ = true;
  if (endAfterWrite_) endRun(guard, true);
  return written;
}

bool WindowsConsoleSession::writeUnits(const char16_t* units, std::uint32_t count) {
  while (count > 0) {
    std::uint32_t written = 0;
    // No progress and no cause: do not spin on it.
    if (!calls_.write(units, count, written) || written == 0) return false;
    // After a write held up by a selection, Windows 10 has reported twice
    // what it was given; all of it is out, and counting on from there would
    // run past the end.
    if (written >= count) return true;
    units += written;
    count -= written;
  }
  return true;
}

void WindowsConsoleSession::clear() {
  outsideLock([this] {
    calls_.clear();
    return true;
  });
  findCursor();
}

std::size_t WindowsConsoleSession::read(char* buffer, std::size_t size) {
  const std::size_t room = Utf16LineReader::unitsFitting(size);
  while (!typedLines_.ended()) {
    const auto units = static_cast<std::uint32_t>(std::min(room, typed_.size()));
    const ConsoleRead got = calls_.read(typed_.data(), units);
    if (got.interrupted) {
      // On Windows the Ctrl-C handler's thread may not have started yet;
      // whichever thread comes first ends the run, the same way.
      interrupt(EVENT_CTRL_C);
      Guard guard(lock_);
      awaitTheEnd(guard);
      return 0;
    }
    if (got.count == 0) return 0;
    findCursor();
    const std::size_t n = typedLines_.toUtf8(typed_.data(), got.count, buffer);
    // A read that held only the LF of a CR LF gives nothing, and is no end.
    if (n > 0) return n;
  }
  return 0;
}

void WindowsConsoleSession::finish() {
  {
    Guard guard(lock_);
    if (ending_) return awaitTheEnd(guard);
  }
  // A sequence the game never finished is shown for what it is.
  written_.finish([this](std::uint32_t codePoint) { put(codePoint); });
  sendPending();
  bool holdWindow = false;
  {
    Guard guard(lock_);
    if (ending_) return awaitTheEnd(guard);
    holdWindow = keyboard_.isConsole && screen_.isConsole && !screenFailed_ &&
                 calls_.attachedProcesses() == 1;
  }
  if (holdWindow) {
    write("\n");
    write(CLOSE_WINDOW_PROMPT);
    waitForEnter();
  }
  Guard guard(lock_);
  if (ending_) return awaitTheEnd(guard);
  restoreModes();
}

// Any line will do, and any end of the input too: the window is only being
// held until the player is done reading.
void WindowsConsoleSession::waitForEnter() {
  calls_.discardTyped();
  for (;;) {
    const ConsoleRead got = calls_.read(typed_.data(), static_cast<std::uint32_t>(typed_.size()));
    if (got.interrupted) {
      interrupt(EVENT_CTRL_C);
      return;
    }
    if (got.count == 0) return;
    for (std::uint32_t i = 0; i < got.count; ++i) {
      if (typed_[i] == '\r' || typed_[i] == '\n') return;
    }
  }
}

void WindowsConsoleSession::interrupt(std::uint32_t event) {
  Guard guard(lock_);
  if (exited_) return;
  const bool keys = event == EVENT_CTRL_C || event == EVENT_CTRL_BREAK;
  if (ending_) {
    // A second key adds nothing. A window that is going cannot wait for an
    // ending held up by a paused line end.
    if (!keys) exitNow();
    return;
  }
  ending_ = true;
  if (keys && writing_) {
    endAfterWrite_ = true;  // the writer ends the run once its write is out
    return;
  }
  endRun(guard, keys);
}

// The run is ending and no write is under way: for the keys a line end,
// then the modes back and the end of the process.
void WindowsConsoleSession::endRun(Guard& guard, bool keys) {
  endAfterWrite_ = false;
  if (exited_) return;  // a closing window ended it while the write was held up
  if (keys && screen_.isConsole && !screenFailed_) {
    // What the game had half written stays unwritten, as on any system
    // where an interrupt ends a program.
    writing_ = true;
    guard.unlock();
    const char16_t lineEnd = u'\n';
    writeUnits(&lineEnd, 1);
    guard.lock();
    writing_ = false;
  }
  if (!exited_) exitNow();  // unless the window closed during the line end
}

void WindowsConsoleSession::exitNow() {
  restoreModes();
  exited_ = true;
  calls_.exitProcess(INTERRUPTED_EXIT_STATUS);
  ended_.notify_all();
}

// On Windows the process ends while this waits; a fake that returns from
// the end lets the waits return too.
void WindowsConsoleSession::awaitTheEnd(Guard& guard) {
  ended_.wait(guard, [this] { return exited_; });
}
