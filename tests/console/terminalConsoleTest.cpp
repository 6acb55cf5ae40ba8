#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/terminalConsole.hpp"

namespace {

// The console over two pipes: the test types into one and reads the screen
// from the other, as a player's program would.
class TerminalConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
    fcntl(output_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    for (const int fd : {input_[0], input_[1], output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  void type(const std::string& text) {
    ASSERT_EQ(::write(input_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void closeInput() {
    close(input_[1]);
    input_[1] = -1;
  }
  // Everything the console has let out so far.
  std::string written() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
};

TEST_F(TerminalConsoleTest, HoldsOutputBackUntilItReads) {
  TerminalConsole console(input_[0], output_[1]);
  type("n\n");
  console.write("What do you want to do? ");
  console.endLine();
  console.writeInt(4, 3);
  EXPECT_EQ(written(), "") << "nothing goes out before the next read";
  EXPECT_EQ(console.readChar(), 'n');
  EXPECT_EQ(written(), "What do you want to do? \n  4");
}

TEST_F(TerminalConsoleTest, WritesTheBellAndTheBlockAsBytesAndNoClearIntoAPipe) {
  TerminalConsole console(input_[0], output_[1]);
  console.writeChar(BELL);
  console.clearScreen();
  console.write(FULL_BLOCK);
  console.flush();
  EXPECT_EQ(written(), "\a\xE2\x96\x88");
}

// A console whose font draws the block two wide gets a stand-in of one
// column, however the game's writes and the buffer's flushes cut the text.
TEST_F(TerminalConsoleTest, ShowsTheBlockAndTheClearAsTheScreenNeedsThem) {
  TerminalConsole console(input_[0], output_[1], {ClearBy::ESCAPE_CODES, "#"});
  std::string blocks;
  for (int i = 0; i < 20000; ++i) blocks += FULL_BLOCK;
  console.write("R.I.P. ");
  console.write(FULL_BLOCK);
  console.write(std::string(FULL_BLOCK) + " x " + std::string(FULL_BLOCK));
  console.clearScreen();
  EXPECT_EQ(written(), "R.I.P. ## x #\x1b[H\x1b[2J") << "the clear lets out what came before";
  console.write(blocks);
  console.flush();
  EXPECT_EQ(written(), std::string(20000, '#'));
}

TEST_F(TerminalConsoleTest, ReadsLinesTheWayTheGameAsksForThem) {
  TerminalConsole console(input_[0], output_[1]);
  type("north\n\n  12 \r\nyes\r\n" + std::string(5000, 'x') + "\n$1F\nlast");
  closeInput();
  EXPECT_EQ(console.readChar(), 'n');               // the rest of the line is dropped
  EXPECT_EQ(console.readChar(), END_OF_LINE_CHAR);  // an empty line
  EXPECT_EQ(console.readNumber(), 12);              // a CR LF line end is one line end
  EXPECT_EQ(console.readChar(), 'y');
  console.skipLine();  // a line far longer than any buffer
  EXPECT_EQ(console.readNumber(), 31);
  EXPECT_EQ(console.readChar(), 'l');  // a last line without its line end still counts
  EXPECT_THROW(console.readChar(), EndOfInput);
}

TEST_F(TerminalConsoleTest, KeepsOnlyWhatFollowsTheLastEscOfALine) {
  TerminalConsole console(input_[0], output_[1]);
  const std::string ESC = "\x1b";
  type("x" + ESC + "n\n" + "q" + ESC + "\n" + "5" + ESC + "2 " + ESC + "3\n" + "yes\r\n" +
       std::string(6000, 'x') + ESC + "w\n");
  closeInput();
  EXPECT_EQ(console.readChar(), 'n');
  EXPECT_EQ(console.readChar(), END_OF_LINE_CHAR);  // nothing after the Esc
  EXPECT_EQ(console.readNumber(), 3);
  EXPECT_EQ(console.readChar(), 'y');  // lines without Esc are read as before
  EXPECT_EQ(console.readChar(), 'w') << "an Esc beyond the longest line and the first read";
}

TEST_F(TerminalConsoleTest, EndsTheOpenLineWhenTheInputCloses) {
  TerminalConsole console(input_[0], output_[1]);
  closeInput();
  console.write("Would you like to play again? ");
  EXPECT_THROW(console.readChar(), EndOfInput);
  EXPECT_EQ(written(), "Would you like to play again? \n");
}

TEST_F(TerminalConsoleTest, AddsNoLineEndWhenNoLineIsOpen) {
  TerminalConsole console(input_[0], output_[1]);
  closeInput();
  console.write("done");
  console.endLine();
  EXPECT_THROW(console.skipLine(), EndOfInput);
  EXPECT_THROW(console.readNumber(), EndOfInput) << "and it stays closed";
  EXPECT_EQ(written(), "done\n");
}

// A closed input ends the open line first, so a screen that cannot take it
// is what stops the run: a lost screen is never taken for the player leaving.
TEST_F(TerminalConsoleTest, ThrowsTheCauseWhenTheScreenCannotBeWritten) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  TerminalConsole console(input_[0], full);
  closeInput();
  console.write("Would you like to play again? ");
  try {
    console.readChar();
    ADD_FAILURE() << "the read went on without a screen";
  } catch (const ScreenLost& lost) {
    EXPECT_EQ(lost.error, ENOSPC);
  }
  close(full);
}

TEST_F(TerminalConsoleTest, TreatsAnInputThatIsNotThereAsClosed) {
  TerminalConsole console(-1, output_[1]);
  EXPECT_THROW(console.readChar(), EndOfInput);
}

}  // namespace
