#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "console/terminalSystem.hpp"
#include "console/terminalWindowsText.hpp"
#include "console/terminalWindowsWrap.hpp"

// A Windows console as the game uses it: the modes it sets and puts back,
// how Ctrl-C ends the run, and whether the window is held open at the end;
// the text goes through the values of terminalWindowsText.hpp and
// terminalWindowsWrap.hpp. It reaches the console only through
// WindowsConsoleCalls, so it builds on every system and its tests drive it
// with a fake; terminalWindowsCalls.cpp answers the calls with the real ones.

// The console's mode bits that the game sets or clears, numbered as Windows
// numbers them (the names differ from the system's, whose are macros).
inline constexpr std::uint32_t MODE_PROCESSED_INPUT = 0x0001;
inline constexpr std::uint32_t MODE_LINE_INPUT = 0x0002;
inline constexpr std::uint32_t MODE_ECHO_INPUT = 0x0004;
inline constexpr std::uint32_t MODE_VIRTUAL_TERMINAL_INPUT = 0x0200;
inline constexpr std::uint32_t MODE_PROCESSED_OUTPUT = 0x0001;
inline constexpr std::uint32_t MODE_WRAP_AT_EOL_OUTPUT = 0x0002;
inline constexpr std::uint32_t MODE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
inline constexpr std::uint32_t MODE_NO_AUTO_RETURN = 0x0008;

// The events a console handler is given, numbered as Windows numbers them.
inline constexpr std::uint32_t EVENT_CTRL_C = 0;
inline constexpr std::uint32_t EVENT_CTRL_BREAK = 1;
inline constexpr std::uint32_t EVENT_CLOSE = 2;
inline constexpr std::uint32_t EVENT_LOGOFF = 5;
inline constexpr std::uint32_t EVENT_SHUTDOWN = 6;

// How a Windows program ends on an interrupt, as the system's own handler
// ends it: STATUS_CONTROL_C_EXIT.
inline constexpr std::uint32_t INTERRUPTED_EXIT_STATUS = 0xC000013A;

// What the player reads before a window that closes with the game goes.
inline constexpr std::string_view CLOSE_WINDOW_PROMPT = "Press Enter to close this window.";

// The keyboard and the screen of the process, as the console knows them.
enum class ConsoleStream { KEYBOARD, SCREEN };

// What one read of the keyboard gave.
struct ConsoleRead {
  std::uint32_t count;  // UTF-16 units read; 0 when nothing more can be read
  bool interrupted;     // Ctrl-C or Ctrl-Break cut the read short
};

// The console's calls, one each, in plain integer types.
class WindowsConsoleCalls {
 public:
  virtual ~WindowsConsoleCalls() = default;

  // The stream's mode; false when the stream is no console.
  virtual bool getMode(ConsoleStream stream, std::uint32_t& mode) = 0;
  // False when the console refuses the mode, as one before Windows 10
  // refuses virtual-terminal processing.
  virtual bool setMode(ConsoleStream stream, std::uint32_t mode) = 0;
  virtual std::uint32_t outputCodePage() = 0;
  // The code page of the system's language for programs without Unicode:
  // the one a new console starts in, and whose font it is given.
  virtual std::uint32_t systemCodePage() = 0;
  // The face name of the console's font; empty when it cannot be told.
  virtual std::u16string fontName() = 0;
  // The cursor's column, counted from 0, and the width of the screen's rows,
  // in character cells; false when they cannot be told.
  virtual bool cursor(std::uint32_t& column, std::uint32_t& width) = 0;
  // How many processes share the console; 0 when that cannot be told.
  virtual std::uint32_t attachedProcesses() = 0;
  // False when the write failed; otherwise written is what the console
  // reports, which is not always what it took.
  virtual bool write(const char16_t* text, std::uint32_t length, std::uint32_t& written) = 0;
  virtual ConsoleRead read(char16_t* buffer, std::uint32_t size) = 0;
  // Drops every key typed that no read has taken yet.
  virtual void discardTyped() = 0;
  // Blanks the screen and puts the cursor at the top left by the console's
  // own calls, for a console without escape codes.
  virtual void clear() = 0;
  // Ends the process with the status at once; on Windows it never returns.
  virtual void exitProcess(std::uint32_t status) = 0;
};

// One run's use of the console. The console's Ctrl-C handler runs on a
// thread of its own, so everything it touches is guarded by one lock, and
// the first to end the run ends it for both threads. No console write is
// made under that lock: a selection in the window, or the Pause key, holds
// a write up for as long as the player likes, and a handler that waited on
// it would never put the modes back; a window closing is killed by Windows
// within seconds.
class WindowsConsoleSession {
 public:
  explicit WindowsConsoleSession(WindowsConsoleCalls& calls) : calls_(calls) {}
  WindowsConsoleSession(const WindowsConsoleSession&) = delete;
  WindowsConsoleSession& operator=(const WindowsConsoleSession&) = delete;

  // Tells which streams are a console and sets the modes the game needs:
  // output processed and wrapped at the line's end, escape codes where the
  // console takes them, a line feed that returns to the first column; input
  // typed as lines with their echo, Ctrl-C handled by the system, keys never
  // sent as escape codes. The code pages are never changed. Only the modes
  // that differ from what the game needs are set, and only those come back.
  ScreenSetup prepare();
  bool keyboardIsConsole() const { return keyboard_.isConsole; }
  bool screenIsConsole() const { return screen_.isConsole; }

  // Writes UTF-8 to the screen. A sequence cut off at the end of one write
  // is finished by the next. Gives 0 once all is out, otherwise EIO. A
  // console without escape codes moves the cursor to the next row as soon
  // as a row is full, so the line end right after a full row is left out:
  // it would leave a blank row, where a terminal leaves none.
  int write(std::string_view text);
  void clear();

  // Reads what was typed into the buffer as UTF-8, line ends as "\n"; 0 once
  // the player ended the input with Ctrl-Z at the start of a line or the
  // console can be read no more. The buffer holds at least six bytes.
  std::size_t read(char* buffer, std::size_t size);

  // The game is over and its output is out. A game alone on its console was
  // started by a double-click, and its window closes the moment it ends, so
  // it asks for Enter first, Enter typed after the question: keys typed
  // ahead, a double Enter or a paste that ran on, would close the window
  // unread. Then the modes come back.
  void finish();

  // Ctrl-C, Ctrl-Break, a closed window, a logoff or a shutdown: the modes
  // come back and the process ends with INTERRUPTED_EXIT_STATUS, after a line
  // end on the screen for the keys, so that what follows starts a line of
  // its own. Never waits on a write: for the keys, a write under way ends
  // the run once it is out, and the handler returns at once; for the rest,
  // the run ends at once and what the write held is lost with the window.
  // Once a run is ending, the game's own thread waits for the end.
  void interrupt(std::uint32_t event);

 private:
  struct StreamState {
    bool isConsole = false;
    std::uint32_t saved = 0;  // the mode found at the start
    bool changed = false;     // the mode was set and must come back
  };

  using Guard = std::unique_lock<std::mutex>;

  bool settleMode(ConsoleStream stream, StreamState& state, std::uint32_t mode);
  void restoreModes();
  void put(std::uint32_t codePoint);
  void findCursor();
  bool sendPending();
  template <typename Output>
  bool outsideLock(Output output);
  bool writeUnits(const char16_t* units, std::uint32_t count);
  void endRun(Guard& guard, bool keys);
  void exitNow();
  void awaitTheEnd(Guard& guard);
  void waitForEnter();

  WindowsConsoleCalls& calls_;
  std::mutex lock_;
  std::condition_variable ended_;  // told when the process was ended

  // Set once by prepare, read by both threads after; changed is guarded by
  // lock_.
  StreamState keyboard_;
  StreamState screen_;

  // Guarded by lock_.
  bool ending_ = false;         // an interrupt is ending the run
  bool exited_ = false;         // the process was told to end; on Windows it is gone
  bool writing_ = false;        // a thread writes to the console, outside the lock
  bool endAfterWrite_ = false;  // a key came during that write: its writer ends the run
  bool screenFailed_ = false;   // a write failed, so nothing more is written

  // The game's thread alone touches these: what it wrote that is not out
  // yet, and where the cursor stands on a console that wraps a full row at
  // once.
  Utf8Decoder written_;
  std::array<char16_t, 2048> pending_{};  // UTF-16 yet to be written
  std::size_t pendingSize_ = 0;
  bool wrapsAtOnce_ = false;
  RowWrap wrap_;

  // Only the main thread reads.
  std::array<char16_t, 1024> typed_{};
  Utf16LineReader typedLines_;
};
