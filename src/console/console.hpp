#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/question.hpp"

// The game's only window on the player: typed lines in, text out.
// Every operation that talks to the player takes a Console& so that tests
// can hand it a scripted one.

// Thrown by a read when the player's input has closed. Every question in the
// game asks again without limit, so the only sound answer to a closed input
// is to stop the whole program; the entry point catches this and exits 0.
struct EndOfInput {};

// What a one-letter read gives for an empty line: the Enter key's code.
inline constexpr char END_OF_LINE_CHAR = 13;
inline constexpr char BELL = 7;

// The console's Esc key clears the line typed so far. A terminal passes it
// on as this character in the line instead, so the consoles apply it.
inline constexpr char ESCAPE = 27;

// The PC character set's full block (code 219), as a modern terminal shows it.
inline constexpr std::string_view FULL_BLOCK = "\u2588";

class Console {
 public:
  virtual ~Console() = default;

  virtual void write(std::string_view text) = 0;
  virtual void writeChar(char c) = 0;
  virtual void endLine() = 0;
  virtual void clearScreen() = 0;

  // Makes everything written so far visible. Reads do this themselves.
  virtual void flush() = 0;

  // The first character of the next typed line (END_OF_LINE_CHAR for an
  // empty one); the rest of the line is discarded.
  virtual char readChar() = 0;

  // Waits for a typed line and ignores what it holds.
  virtual void skipLine() = 0;

  // A whole number from the next typed line, or nothing when the line holds
  // no number that fits (see parseWholeNumber).
  virtual std::optional<std::int16_t> readNumber() = 0;

  // Told just before every read what the read will accept. A console that
  // only has a keyboard has nothing to do with it.
  virtual void expect(const Question& /*question*/) {}

  // Around a passage: whole lines of prose, each at most 65 columns, that
  // the game broke only to fit its console, so that a narrower screen may
  // join them and wrap them anew. What is not inside a passage is meant
  // line by line. Passages never nest, and no read or clear falls inside
  // one. A terminal writes the lines as they are.
  virtual void beginPassage() {}
  virtual void endPassage() {}

  // Around a drawing: whole lines that draw a figure in characters (the
  // tombstone), which a screen keeps as one and a reader hears by its
  // words, not by its characters. The last line end stays outside it. Never
  // inside a passage, nor around a read or a clear. A terminal writes the
  // lines as they are.
  virtual void beginDrawing(std::string_view /*words*/) {}
  virtual void endDrawing() {}

  // The number right-aligned in a field of the given width.
  void writeInt(int value, int width = 0);
};

// Every console that reads whole typed lines: each question takes what
// counts of one line, so the three reads are the same for all of them and
// only the getting of the line differs.
class LineConsole : public Console {
 public:
  char readChar() final;
  void skipLine() final;
  std::optional<std::int16_t> readNumber() final;

  // The next typed line as the game reads it, for a console that passes the
  // player's lines on; valid until the next read.
  std::string_view readTypedLine() { return readLine(); }

 protected:
  // The next typed line as typedText leaves it, valid until the next read;
  // throws EndOfInput when the player can type no more.
  virtual std::string_view readLine() = 0;
};

// The longest typed line a console keeps; the rest of a longer line is
// dropped, so no input can make the game hold more than this.
inline constexpr std::size_t MAX_TYPED_LINE = 255;

// Only the text after a line's last Esc.
std::string_view afterLastEscape(std::string_view line);

// What counts of a typed line (without its LF), as the console's own line
// editing leaves it: what follows the last Esc, at most MAX_TYPED_LINE
// characters of that, and no CR that a CR LF line end left behind.
std::string_view typedText(std::string_view line);

// Only a..z change; every other character is returned as it is.
char upperCase(char c);

// Leading blanks, then an optional sign and decimal digits or "$" and
// hexadecimal digits, ended by the end of the line or a blank; whatever
// follows the blank is ignored. Anything else, and any value outside the
// 16-bit range, is no number.
std::optional<std::int16_t> parseWholeNumber(std::string_view line);

// Each line written and ended in turn, meant line by line: no passage.
void writeEachLine(Console& console, std::span<const std::string_view> lines);

// A passage: each line written and ended in turn, and marked as one.
void writeLines(Console& console, std::span<const std::string_view> lines);
