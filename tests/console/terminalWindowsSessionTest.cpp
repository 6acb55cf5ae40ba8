#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "console/terminalWindowsSession.hpp"

namespace {

// What a console gives one read: the units, or an interrupt.
struct TypedRead {
  std::u16string units;
  bool interrupted = false;
};

// A console in memory that records what the session asks of it, as a
// player's console would see it: the modes set in turn, every write's
// units, and how the run ended.
class FakeConsoleCalls : public WindowsConsoleCalls {
 public:
  // The modes found at the start; nothing for a stream that is no console.
  std::optional<std::uint32_t> keyboardMode = 0x1F7;  // a fresh console's
  std::optional<std::uint32_t> screenMode = 0x3;
  bool refusesEscapeCodes = false;  // a console before Windows 10
  std::uint32_t codePage = 437;
  std::uint32_t systemPage = 437;  // the code page of the system's language
  std::u16string font = u"Consolas";
  // Where the console says the cursor stands, and how wide a row is.
  std::uint32_t cursorColumn = 0;
  std::uint32_t width = 80;
  std::uint32_t processes = 2;  // the game and the shell that started it
  // What a write reports for the units it was given.
  std::function<std::uint32_t(std::uint32_t)> reportWritten = [](std::uint32_t n) { return n; };
  bool writeFails = false;
  std::deque<TypedRead> typed;  // once empty, the console reads nothing more
  // What the player types only once the keys waiting were dropped.
  std::deque<TypedRead> typedLater;

  std::vector<std::string> calls;  // setMode, clear, exitProcess, read and discard, in order
  std::vector<std::u16string> writes;
  // Called inside each write, before it is recorded.
  std::function<void()> duringWrite;

  std::u16string screen() const {
    std::u16string all;
    for (const std::u16string& w : writes) all += w;
    return all;
  }

  bool getMode(ConsoleStream stream, std::uint32_t& mode) override {
    const auto& found = stream == ConsoleStream::KEYBOARD ? keyboardMode : screenMode;
    if (found) mode = *found;
    return found.has_value();
  }
  bool setMode(ConsoleStream stream, std::uint32_t mode) override {
    if (stream == ConsoleStream::SCREEN && refusesEscapeCodes &&
        (mode & MODE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
      return false;
    }
    calls.push_back(nameOf(stream) + " " + hex(mode));
    return true;
  }
  std::uint32_t outputCodePage() override { return codePage; }
  std::uint32_t systemCodePage() override { return systemPage; }
  std::u16string fontName() override { return font; }
  bool cursor(std::uint32_t& column, std::uint32_t& rowWidth) override {
    column = cursorColumn;
    rowWidth = width;
    return width > 0;
  }
  std::uint32_t attachedProcesses() override { return processes; }
  bool write(const char16_t* text, std::uint32_t length, std::uint32_t& written) override {
    if (duringWrite) duringWrite();
    if (writeFails) return false;
    written = reportWritten(length);
    writes.emplace_back(text, std::min(written, length));
    return true;
  }
  ConsoleRead read(char16_t* buffer, std::uint32_t size) override {
    calls.push_back("read");
    if (typed.empty()) return {0, false};
    TypedRead& next = typed.front();
    if (next.interrupted) {
      typed.pop_front();
      return {0, true};
    }
    // Like a console, what does not fit waits for the next read.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(size, next.units.size()));
    next.units.copy(buffer, n);
    next.units.erase(0, n);
    if (next.units.empty()) typed.pop_front();
    return {n, false};
  }
  void discardTyped() override {
    calls.push_back("discard");
    typed = std::move(typedLater);
    typedLater.clear();
  }
  void clear() override { calls.push_back("clear"); }
  void exitProcess(std::uint32_t status) override { calls.push_back("exit " + hex(status)); }

  static std::string hex(std::uint32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", n);
    return text;
  }

 private:
  static std::string nameOf(ConsoleStream stream) {
    return stream == ConsoleStream::KEYBOARD ? "keyboard" : "screen";
  }
};

TEST(WindowsConsoleSession, SetsOnlyTheModesTheGameNeedsAndPutsThemBack) {
  const struct {
    const char* what;
    std::uint32_t keyboard;
    std::uint32_t screen;
    bool refusesEscapeCodes;
    std::vector<std::string> set;  // by prepare, in order
    ClearBy clear;
  } CASES[] = {
      {"a fresh console", 0x1F7, 0x3, false, {"screen 0x7"}, ClearBy::ESCAPE_CODES},
      {"already as the game needs it", 0x1F7, 0x7, false, {}, ClearBy::ESCAPE_CODES},
      {"Enter would give a lone CR", 0x1F5, 0x7, false, {"keyboard 0x1F7"}, ClearBy::ESCAPE_CODES},
      {"nothing echoed, no Ctrl-C", 0x1F0, 0x7, false, {"keyboard 0x1F7"}, ClearBy::ESCAPE_CODES},
      {"arrows as escape codes", 0x3F7, 0x7, false, {"keyboard 0x1F7"}, ClearBy::ESCAPE_CODES},
      {"line feeds that staircase", 0x1F7, 0xF, false, {"screen 0x7"}, ClearBy::ESCAPE_CODES},
      {"nothing processed, no wrap", 0x1F7, 0x0, false, {"screen 0x7"}, ClearBy::ESCAPE_CODES},
      {"no escape codes, modes fine", 0x1F7, 0x3, true, {}, ClearBy::SYSTEM},
      {"no escape codes, no wrap", 0x1F7, 0x1, true, {"screen 0x3"}, ClearBy::SYSTEM},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.keyboardMode = c.keyboard;
    console.screenMode = c.screen;
    console.refusesEscapeCodes = c.refusesEscapeCodes;
    WindowsConsoleSession session(console);
    EXPECT_EQ(session.prepare().clear, c.clear);
    EXPECT_EQ(console.calls, c.set);

    console.calls.clear();
    session.finish();
    std::vector<std::string> restored;
    for (const std::string& set : c.set) {
      restored.push_back(set.substr(0, set.find(' ')) + " " +
                         FakeConsoleCalls::hex(set[0] == 'k' ? c.keyboard : c.screen));
    }
    EXPECT_EQ(console.calls, restored) << "what was set comes back, and nothing else";
  }
}

TEST(WindowsConsoleSession, LeavesAPipeOrAFileAlone) {
  FakeConsoleCalls console;
  console.keyboardMode.reset();
  console.screenMode.reset();
  console.processes = 1;
  WindowsConsoleSession session(console);
  const ScreenSetup screen = session.prepare();
  EXPECT_EQ(screen.clear, ClearBy::NOTHING);
  EXPECT_EQ(screen.fullBlock, FULL_BLOCK);
  EXPECT_FALSE(session.keyboardIsConsole());
  EXPECT_FALSE(session.screenIsConsole());
  session.finish();
  EXPECT_EQ(console.calls, std::vector<std::string>{}) << "no prompt into a pipe, no modes";
}

TEST(WindowsConsoleSession, DrawsTheStoneInAsciiWhereTheFontDrawsTheBlockTwoWide) {
  const struct {
    const char* what;
    std::uint32_t codePage;
    std::uint32_t systemCodePage;
    std::u16string font;
    std::string_view block;
  } CASES[] = {
      {"Japanese", 932, 932, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", "#"},
      {"simplified Chinese", 936, 936, u"\u65B0\u5B8B\u4F53", "#"},
      {"Korean", 949, 949, u"\uAD74\uB9BC\uCCB4", "#"},
      {"traditional Chinese", 950, 950, u"\u7D30\u660E\u9AD4", "#"},
      {"a Japanese code page, the font unknown", 932, 437, u"", "#"},
      // chcp 65001 keeps the font of the system's code page.
      {"Japanese after chcp 65001", 65001, 932, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", "#"},
      {"Korean after chcp 65001, the font unknown", 65001, 949, u"", "#"},
      {"a Chinese font on UTF-8", 65001, 65001, u"\u65B0\u5B8B\u4F53", "#"},
      {"a Korean font on UTF-8", 65001, 437, u"\uAD74\uB9BC\uCCB4", "#"},
      // The fonts of the west draw it one wide.
      {"the United States", 437, 437, u"Consolas", FULL_BLOCK},
      {"western Europe", 850, 850, u"Lucida Console", FULL_BLOCK},
      {"raster fonts", 437, 437, u"Terminal", FULL_BLOCK},
      {"ANSI Latin 1", 1252, 1252, u"Consolas", FULL_BLOCK},
      {"UTF-8 in the west", 65001, 850, u"Consolas", FULL_BLOCK},
      {"UTF-8, the font unknown", 65001, 437, u"", FULL_BLOCK},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.codePage = c.codePage;
    console.systemPage = c.systemCodePage;
    console.font = c.font;
    WindowsConsoleSession session(console);
    EXPECT_EQ(session.prepare().fullBlock, c.block);
    EXPECT_EQ(console.calls, std::vector<std::string>{"screen 0x7"}) << "no code page is set";
  }
}

TEST(WindowsConsoleSession, WritesTheGamesUtf8AsUtf16) {
  const struct {
    const char* what;
    std::vector<std::string> writes;
    std::u16string screen;
  } CASES[] = {
      {"ASCII", {"R.I.P.\n"}, u"R.I.P.\n"},
      {"the block", {"\xE2\x96\x88"}, u"\u2588"},
      {"a block cut after one byte", {"x\xE2", "\x96\x88y"}, u"x\u2588y"},
      {"a block cut after two bytes", {"\xE2\x96", "\x88"}, u"\u2588"},
      {"a block cut twice", {"\xE2", "\x96", "\x88"}, u"\u2588"},
      {"a pair from four bytes", {"\xF0\x9F", "\x90\x89"}, u"\U0001F409"},
      {"a two-byte character", {"\xC3", "\xA9"}, u"\u00E9"},
      {"a sequence broken off", {"\xE2\x96", "x"}, u"\uFFFDx"},
      {"a stray continuation byte", {"\x88x"}, u"\uFFFDx"},
      {"an overlong slash", {"\xC0\xAF"}, u"\uFFFD\uFFFD"},
      {"an overlong three-byte form", {"\xE0\x80\xAF"}, u"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate in UTF-8", {"\xED\xA0\x80"}, u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", {"\xF4\x90\x80\x80"}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a byte UTF-8 never has",
       {"\xFF"
        "a"},
       u"\uFFFDa"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    WindowsConsoleSession session(console);
    session.prepare();
    for (const std::string& text : c.writes) EXPECT_EQ(session.write(text), 0);
    EXPECT_EQ(console.screen(), c.screen);
  }
}

TEST(WindowsConsoleSession, LeavesNoBlankRowAfterAFullRowWhereTheConsoleWrapsAtOnce) {
  const std::string full(80, 'x');
  const std::u16string fullUnits(80, u'x');
  const std::string complaint =
      "You must enter the number of the weapon that you want to attack the dragon with!";
  const struct {
    const char* what;
    bool refusesEscapeCodes;  // a console that wraps a full row at once
    std::uint32_t width;      // 0 where it cannot be told
    std::uint32_t startColumn;
    std::vector<std::string> writes;  // "<read>" for a typed line between them
    std::u16string screen;
  } CASES[] = {
      {"a full row", true, 80, 0, {full + "\nnext\n"}, fullUnits + u"next\n"},
      {"the weapon's complaint",
       true,
       80,
       0,
       {complaint + "\n"},
       std::u16string(complaint.begin(), complaint.end())},
      {"a row one short", true, 80, 0, {full.substr(1) + "\n"}, fullUnits.substr(1) + u"\n"},
      {"two full rows", true, 80, 0, {full + full + "\n"}, fullUnits + fullUnits},
      {"a full row and a bit", true, 80, 0, {full + "x\n"}, fullUnits + u"x\n"},
      {"a full row, then an empty line", true, 80, 0, {full + "\n\n"}, fullUnits + u"\n"},
      {"a full row over two writes",
       true,
       80,
       0,
       {full.substr(40), full.substr(40) + "\n"},
       fullUnits},
      {"the bell counts no column", true, 80, 0, {"\a" + full + "\a\n"}, u"\a" + fullUnits + u"\a"},
      {"a full row ended by CR LF", true, 80, 0, {full + "\r\n"}, fullUnits + u"\r"},
      {"started mid-row", true, 80, 20, {full.substr(20) + "\n"}, fullUnits.substr(20)},
      {"a full row after a typed line",
       true,
       80,
       0,
       {"Number: ", "<read>", full + "\n"},
       u"Number: " + fullUnits},
      {"a wider window", true, 120, 0, {full + "\n"}, fullUnits + u"\n"},
      {"a width that cannot be told", true, 0, 0, {full + "\n"}, fullUnits + u"\n"},
      // Windows 10's console, like a terminal, wraps only at the next character.
      {"a console with escape codes", false, 80, 0, {full + "\n"}, fullUnits + u"\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.refusesEscapeCodes = c.refusesEscapeCodes;
    console.width = c.width;
    console.cursorColumn = c.startColumn;
    console.typed = {{u"3\r\n"}};
    WindowsConsoleSession session(console);
    session.prepare();
    console.cursorColumn = 0;  // the echo of a typed line ends with its line end
    for (const std::string& text : c.writes) {
      if (text == "<read>") {
        char buffer[64];
        EXPECT_EQ(session.read(buffer, sizeof buffer), 2u);
      } else {
        EXPECT_EQ(session.write(text), 0);
      }
    }
    EXPECT_EQ(console.screen(), c.screen);
  }
}

TEST(WindowsConsoleSession, ShowsASequenceTheGameNeverFinished) {
  FakeConsoleCalls console;
  WindowsConsoleSession session(console);
  session.prepare();
  session.write("end\xE2\x96");
  session.finish();
  EXPECT_EQ(console.screen(), u"end\uFFFD");
}

TEST(WindowsConsoleSession, NeverSplitsAPairBetweenTwoWrites) {
  FakeConsoleCalls console;
  WindowsConsoleSession session(console);
  session.prepare();
  std::string dragons = "x";  // one unit first, so pairs do not line up with the buffer
  for (int i = 0; i < 3000; ++i) dragons += "\xF0\x9F\x90\x89";
  EXPECT_EQ(session.write(dragons), 0);
  ASSERT_GT(console.writes.size(), 1u);
  for (const std::u16string& w : console.writes) {
    EXPECT_FALSE(w.back() >= 0xD800 && w.back() <= 0xDBFF) << "a write ends half way";
  }
  std::u16string expected = u"x";
  for (int i = 0; i < 3000; ++i) expected += u"\U0001F409";
  EXPECT_EQ(console.screen(), expected);
}

TEST(WindowsConsoleSession, CountsWhatTheConsoleSaysItWrote) {
  const struct {
    const char* what;
    std::function<std::uint32_t(std::uint32_t)> report;
    std::size_t writes;
  } CASES[] = {
      {"all of it", [](std::uint32_t n) { return n; }, 1},
      // As Windows 10 has reported after a write held up by a selection.
      {"twice what it was given", [](std::uint32_t n) { return 2 * n; }, 1},
      {"one more than it was given", [](std::uint32_t n) { return n + 1; }, 1},
      {"at most four at a time", [](std::uint32_t n) { return std::min(n, 4u); }, 3},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.reportWritten = c.report;
    WindowsConsoleSession session(console);
    session.prepare();
    EXPECT_EQ(session.write("R.I.P. here"), 0);
    EXPECT_EQ(console.screen(), u"R.I.P. here") << "each unit once, nothing from beyond";
    EXPECT_EQ(console.writes.size(), c.writes);
  }
}

TEST(WindowsConsoleSession, GivesUpOnAScreenThatTakesNothing) {
  const struct {
    const char* what;
    bool fails;
    std::uint32_t reported;
  } CASES[] = {
      {"the write fails", true, 0},
      {"the write takes nothing", false, 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.writeFails = c.fails;
    console.reportWritten = [&c](std::uint32_t) { return c.reported; };
    console.processes = 1;
    console.typed = {{u"\r\n"}};
    WindowsConsoleSession session(console);
    session.prepare();
    EXPECT_EQ(session.write("Welcome"), EIO);
    EXPECT_EQ(session.write("again"), EIO) << "and it stays lost";
    console.calls.clear();
    session.finish();
    EXPECT_EQ(console.calls, std::vector<std::string>{"screen 0x3"})
        << "no prompt on a lost screen, only the modes back";
  }
}

TEST(WindowsConsoleSession, ReadsTypedLinesAsUtf8) {
  const struct {
    const char* what;
    std::vector<std::u16string> reads;
    std::string typed;
  } CASES[] = {
      {"a line", {u"north\r\n"}, "north\n"},
      {"a CR LF cut between reads", {u"n\r", u"\ny\r\n"}, "n\ny\n"},
      {"a lone CR, line input off", {u"n\r", u"y\r"}, "n\ny\n"},
      {"an LF alone", {u"n\n"}, "n\n"},
      {"an empty line", {u"\r\n", u"x\r\n"}, "\nx\n"},
      {"accents",
       {u"\u00E9p\u00E9e\r\n"},
       "\xC3\xA9p\xC3\xA9"
       "e\n"},
      {"a pair cut between reads", {u"\xD83D", u"\xDC09\r\n"}, "\xF0\x9F\x90\x89\n"},
      {"a lone first half", {u"\xD83Dx\r\n"}, "\xEF\xBF\xBDx\n"},
      {"a lone first half ending a read, then an accent",
       {u"\xD83D", u"\u00E9\r\n"},
       "\xEF\xBF\xBD\xC3\xA9\n"},
      {"a lone second half", {u"\xDC09x\r\n"}, "\xEF\xBF\xBDx\n"},
      {"Ctrl-Z within a line", {u"a\x1A\r\n"}, "a\x1A\n"},
      {"Ctrl-Z at the start of a line", {u"n\r\n\x1A\r\n", u"never read\r\n"}, "n\n"},
      {"Ctrl-Z after a lone CR", {u"n\r\x1A\r"}, "n\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    for (const std::u16string& units : c.reads) console.typed.push_back({units});
    WindowsConsoleSession session(console);
    session.prepare();
    std::string typed;
    char buffer[64];
    for (std::size_t n; (n = session.read(buffer, sizeof buffer)) > 0;) typed.append(buffer, n);
    EXPECT_EQ(typed, c.typed);
  }
}

TEST(WindowsConsoleSession, ReadsNoMoreThanTheBufferHolds) {
  // Each read ends where the next is most crowded: a first half held over,
  // then three-byte characters, the first of them after a U+FFFD.
  std::u16string blocks(40, u'\u2588');
  std::string expected = "\xE2\x96\x88\xE2\x96\x88\xF0\x9F\x90\x89\n\xEF\xBF\xBD";
  for (int i = 0; i < 40; ++i) expected += "\xE2\x96\x88";
  expected += "\n";
  // The least the session takes, a few more, and a size of the unit tests.
  for (const std::size_t size : {6, 7, 8, 64}) {
    SCOPED_TRACE(size);
    FakeConsoleCalls console;
    console.typed = {{u"\u2588\u2588\U0001F409\r\n\xD83D"}, {blocks + u"\r\n"}};
    WindowsConsoleSession session(console);
    session.prepare();
    std::string typed;
    // On the heap and no larger than asked, so that AddressSanitizer sees
    // a byte written past its end.
    const auto buffer = std::make_unique<char[]>(size);
    for (std::size_t n; (n = session.read(buffer.get(), size)) > 0;) {
      ASSERT_LE(n, size);
      typed.append(buffer.get(), n);
    }
    EXPECT_EQ(typed, expected);
  }
}

TEST(WindowsConsoleSession, EndsTheRunTheSameWayOnEveryInterrupt) {
  const struct {
    const char* what;
    std::uint32_t event;
    bool lineEnd;
  } CASES[] = {
      {"Ctrl-C", EVENT_CTRL_C, true},
      {"Ctrl-Break", EVENT_CTRL_BREAK, true},
      // The window is going, and a write to it could only hold things up.
      {"the window closed", EVENT_CLOSE, false},
      {"a logoff", EVENT_LOGOFF, false},
      {"a shutdown", EVENT_SHUTDOWN, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    console.keyboardMode = 0x1F0;
    WindowsConsoleSession session(console);
    session.prepare();
    session.write("What do you want to do? ");
    console.calls.clear();
    session.interrupt(c.event);
    session.interrupt(EVENT_CTRL_C);  // the second thread to come finds it ending
    EXPECT_EQ(console.screen(),
              c.lineEnd ? u"What do you want to do? \n" : u"What do you want to do? ");
    EXPECT_EQ(console.calls,
              (std::vector<std::string>{"keyboard 0x1F0", "screen 0x3", "exit 0xC000013A"}));
  }
}

TEST(WindowsConsoleSession, TakesAnInterruptedReadAsCtrlC) {
  FakeConsoleCalls console;
  console.typed = {{u"n\r\n"}, {u"", true}, {u"never read\r\n"}};
  WindowsConsoleSession session(console);
  session.prepare();
  char buffer[64];
  EXPECT_EQ(session.read(buffer, sizeof buffer), 2u);
  console.calls.clear();
  EXPECT_EQ(session.read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(console.screen(), u"\n");
  EXPECT_EQ(console.calls, (std::vector<std::string>{"read", "screen 0x3", "exit 0xC000013A"}));
  session.finish();
  EXPECT_EQ(console.calls.size(), 3u) << "a run that is ending is not finished twice";
}

TEST(WindowsConsoleSession, WritesNoLineEndForAnInterruptIntoAPipe) {
  FakeConsoleCalls console;
  console.screenMode.reset();
  WindowsConsoleSession session(console);
  session.prepare();
  session.interrupt(EVENT_CTRL_C);
  EXPECT_TRUE(console.writes.empty());
  EXPECT_EQ(console.calls, std::vector<std::string>{"exit 0xC000013A"});
}

// The handler's thread comes while the game's thread is in the middle of a
// write: the line end follows the whole of that write, never cuts into it.
TEST(WindowsConsoleSession, WaitsForTheWriteUnderWayBeforeEndingTheRun) {
  FakeConsoleCalls console;
  WindowsConsoleSession session(console);
  session.prepare();

  std::mutex mutex;
  std::condition_variable changed;
  bool writing = false;
  bool first = true;
  console.duringWrite = [&] {
    if (!first) return;
    first = false;
    {
      const std::lock_guard lock(mutex);
      writing = true;
    }
    changed.notify_all();
    // Time enough for an unguarded interrupt to barge in; a guarded one
    // waits, and then the test passes however long the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  };
  std::thread game([&] { session.write("I don't blame you for stopping."); });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return writing; });
  }
  std::thread handler([&] { session.interrupt(EVENT_CTRL_C); });
  game.join();
  handler.join();
  EXPECT_EQ(console.screen(), u"I don't blame you for stopping.\n");
  EXPECT_EQ(console.calls.back(), "exit 0xC000013A");
}

// A selection in the window, or the Pause key, holds a write up for as long
// as the player likes. A closing window is killed by Windows within
// seconds, so its handler ends the run at once, modes and all; a key's
// handler leaves the ending to the write and returns, so that a close after
// it still finds the way clear.
TEST(WindowsConsoleSession, NeverWaitsOnAWriteHeldUpOnTheScreen) {
  const struct {
    const char* what;
    std::vector<std::uint32_t> events;   // each handled on a thread of its own, in turn
    std::vector<std::string> whileHeld;  // the calls made while the write is held up
    std::u16string screen;               // once it has gone on
  } CASES[] = {
      {"the window closed", {EVENT_CLOSE}, {"screen 0x3", "exit 0xC000013A"}, u"Welcome"},
      {"Ctrl-Break", {EVENT_CTRL_BREAK}, {}, u"Welcome\n"},
      {"Ctrl-Break, then the window closed",
       {EVENT_CTRL_BREAK, EVENT_CLOSE},
       {"screen 0x3", "exit 0xC000013A"},
       u"Welcome"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    WindowsConsoleSession session(console);
    session.prepare();
    console.calls.clear();

    std::promise<void> held;
    std::promise<void> goOn;
    bool first = true;
    console.duringWrite = [&] {
      if (!first) return;
      first = false;
      held.set_value();
      goOn.get_future().wait();
    };
    std::thread game([&] { session.write("Welcome"); });
    held.get_future().wait();
    std::vector<std::future<void>> handlers;
    bool returned = true;
    for (const std::uint32_t event : c.events) {
      handlers.push_back(
          std::async(std::launch::async, [&session, event] { session.interrupt(event); }));
      // A sound handler returns at once and the test never waits this long;
      // the bound only lets one that waits on the write fail, not hang.
      returned = returned &&
                 handlers.back().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    const std::vector<std::string> whileHeld = console.calls;
    goOn.set_value();
    game.join();
    for (const std::future<void>& handler : handlers) handler.wait();
    EXPECT_TRUE(returned) << "a handler waited on the write";
    EXPECT_EQ(whileHeld, c.whileHeld);
    EXPECT_EQ(console.screen(), c.screen);
    EXPECT_EQ(console.calls, (std::vector<std::string>{"screen 0x3", "exit 0xC000013A"}))
        << "the modes come back once, and the process ends once";
  }
}

TEST(WindowsConsoleSession, HoldsTheWindowOnlyWhenTheGameIsAloneOnAConsole) {
  const struct {
    const char* what;
    bool keyboard;
    bool screen;
    std::uint32_t processes;
    bool holds;
  } CASES[] = {
      {"double-clicked", true, true, 1, true},
      {"started from a shell", true, true, 2, false},
      {"the count cannot be told", true, true, 0, false},
      {"typed lines from a file", false, true, 1, false},
      {"the screen into a file", true, false, 1, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    FakeConsoleCalls console;
    if (!c.keyboard) console.keyboardMode.reset();
    if (!c.screen) console.screenMode.reset();
    console.processes = c.processes;
    // An Enter typed ahead, as a double-tapped one; then a line in two reads.
    console.typed = {{u"\r\n"}};
    console.typedLater = {{u"x"}, {u"yz\r\n"}};
    WindowsConsoleSession session(console);
    session.prepare();
    session.write("I don't blame you for stopping.\n");
    console.calls.clear();
    session.finish();
    if (c.holds) {
      EXPECT_EQ(console.screen(),
                u"I don't blame you for stopping.\n\nPress Enter to close this window.");
      EXPECT_EQ(console.calls, (std::vector<std::string>{"discard", "read", "read", "screen 0x3"}))
          << "what was typed ahead is dropped, a whole line read, then the modes come back";
      EXPECT_TRUE(console.typed.empty());
    } else {
      EXPECT_EQ(console.typed.size(), 1u) << "nothing read or dropped";
      EXPECT_EQ(console.typedLater.size(), 2u);
      EXPECT_EQ(console.screen().find(u"Press Enter"), std::u16string::npos);
    }
  }
}

TEST(WindowsConsoleSession, LetsCtrlCEndTheWaitForEnter) {
  FakeConsoleCalls console;
  console.processes = 1;
  console.typedLater = {{u"", true}};
  WindowsConsoleSession session(console);
  session.prepare();
  console.calls.clear();
  session.finish();
  EXPECT_EQ(console.calls,
            (std::vector<std::string>{"discard", "read", "screen 0x3", "exit 0xC000013A"}));
}

TEST(WindowsConsoleSession, ClearsByTheConsolesCallsOnlyWhileTheRunLasts) {
  FakeConsoleCalls console;
  WindowsConsoleSession session(console);
  session.prepare();
  session.clear();
  session.interrupt(EVENT_CLOSE);
  session.clear();
  EXPECT_EQ(console.calls,
            (std::vector<std::string>{"screen 0x7", "clear", "screen 0x3", "exit 0xC000013A"}));
}

}  // namespace
