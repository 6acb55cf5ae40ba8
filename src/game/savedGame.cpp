#include "game/savedGame.hpp"

#include <algorithm>
#include <utility>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/textEncoding.hpp"
#include "game/version.hpp"

namespace {

constexpr std::string_view SAVED_GAME_TITLE = "GRIMDELVE saved game";
constexpr int SAVED_GAME_FORMAT = 1;
constexpr std::string_view FORMAT_SEPARATOR = ", format ";
constexpr std::string_view VERSION_LABEL = "version ";
constexpr std::string_view SEED_LABEL = "seed ";

// The file's lines before the first typed one: title, version, seed.
constexpr std::size_t HEADER_LINES = 3;

constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

std::string titleLine() {
  return std::string(SAVED_GAME_TITLE) + std::string(FORMAT_SEPARATOR) +
         std::to_string(SAVED_GAME_FORMAT);
}

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// U+0080 to U+009F, the second set of control characters, which some
// terminals obey as the first.
bool isWideControl(std::string_view character) {
  return character.size() == 2 && byteAt(character, 0) == 0xC2 && byteAt(character, 1) < 0xA0;
}

void appendEscaped(std::string& out, unsigned char byte) {
  out += "\\x";
  out += HEX_DIGITS[byte >> 4];
  out += HEX_DIGITS[byte & 0xF];
}

// A version is a short word of printable ASCII; anything else on its line is
// no version, and is never written back to the player.
bool isVersion(std::string_view text) {
  constexpr std::size_t LONGEST_VERSION = 40;
  return !text.empty() && text.size() <= LONGEST_VERSION &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::string lineProblem(std::size_t lineNumber, std::string_view fileName,
                        std::string_view reason) {
  return "Line " + std::to_string(lineNumber) + " of " + quoted(fileName) +
         " cannot be read: " + std::string(reason) + ".";
}

// The first line holds the title and, at most, a byte order mark before it
// and a few blanks after it: a file whose first line is longer is read no
// further.
constexpr std::size_t LONGEST_TITLE_LINE = 3 + 64;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A header line without the spaces and tabs that an editor may leave at its
// end.
std::string_view withoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

std::string tooLongReason() {
  return "it is longer than the " + std::to_string(MAX_TYPED_LINE) +
         " bytes that the game reads of a line";
}

// The typed line that a line of the file stands for, into typed; on
// failure, why not.
bool decodeTypedLine(std::string_view line, std::string& typed, std::string& reason) {
  typed.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      typed += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '\\') {
      typed += '\\';
      ++i;
    } else if (i + 3 < line.size() && line[i + 1] == 'x' && hexValue(line[i + 2]) >= 0 &&
               hexValue(line[i + 3]) >= 0) {
      typed += static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3]));
      i += 3;
    } else {
      reason = "a backslash must be followed by another or by x and two hexadecimal digits";
      return false;
    }
  }
  // Only what typedText can leave is a line the game read. (It can end in
  // a CR: typedText drops only one.)
  if (typed.size() > MAX_TYPED_LINE) {
    reason = tooLongReason();
    return false;
  }
  if (typed.find(ESCAPE) != std::string::npos) {
    reason = "it holds an escape character, which clears the line before it is read";
    return false;
  }
  return true;
}

}  // namespace

std::string quoted(std::string_view fileName) {
  // As GNU tools quote a name: text in single quotes, each run of control
  // characters and bytes of no character written out in $'...', and a
  // quote of the name's own as \' between the two, so that no name can
  // move the cursor, ring, retitle the window, split the sentence's line or
  // end its quotes early: 'evil'$'\033''[2J', 'it'\''s'. Built up in place:
  // GCC 12 warns falsely of overlapping copies in "'" + name + "'".
  enum class Run { NONE, TEXT, ESCAPES };
  Run run = Run::NONE;
  std::string text;
  text.reserve(fileName.size() + 2);
  const auto enter = [&text, &run](Run next) {
    if (run == next) return;
    if (run != Run::NONE) text += '\'';
    text += next == Run::ESCAPES ? "$'" : "'";
    run = next;
  };
  while (!fileName.empty()) {
    const std::size_t length = utf8Length(fileName);
    const unsigned char first = byteAt(fileName, 0);
    const std::string_view character = fileName.substr(0, length == 0 ? 1 : length);
    if (length == 0 || first < 0x20 || first == 0x7F || isWideControl(character)) {
      enter(Run::ESCAPES);
      for (const char c : character) {
        // The letters of bytes 7 to 13, bell to carriage return.
        constexpr char NAMED[] = {'a', 'b', 't', 'n', 'v', 'f', 'r'};
        const auto byte = static_cast<unsigned char>(c);
        text += '\\';
        if (byte >= 7 && byte <= 13) {
          text += NAMED[byte - 7];
        } else {
          text += static_cast<char>('0' + (byte >> 6));
          text += static_cast<char>('0' + ((byte >> 3) & 7));
          text += static_cast<char>('0' + (byte & 7));
        }
      }
    } else if (first == '\'') {
      if (run != Run::NONE) text += '\'';
      text += "\\'";
      run = Run::NONE;
    } else {
      enter(Run::TEXT);
      text += character;
    }
    fileName.remove_prefix(character.size());
  }
  if (run != Run::NONE) {
    text += '\'';
  } else if (text.empty()) {
    text = "''";
  }
  return text;
}

std::string savedGameLine(std::string_view typed) {
  std::string out;
  out.reserve(typed.size() + 1);
  while (!typed.empty()) {
    const std::size_t length = utf8Length(typed);
    const unsigned char first = byteAt(typed, 0);
    if (length == 0) {
      appendEscaped(out, first);
      typed.remove_prefix(1);
      continue;
    }
    const std::string_view character = typed.substr(0, length);
    if (first < 0x20 || first == 0x7F || isWideControl(character)) {
      for (const char c : character) appendEscaped(out, static_cast<unsigned char>(c));
    } else if (first == '\\') {
      out += "\\\\";
    } else {
      out += character;
    }
    typed.remove_prefix(length);
  }
  out += '\n';
  return out;
}

std::string encodeSavedGame(const SavedGame& game) {
  std::string text = titleLine() + "\n";
  text += std::string(VERSION_LABEL) + game.version + "\n";
  text += std::string(SEED_LABEL) + std::to_string(game.seed) + "\n";
  for (const std::string& typed : game.typedLines) text += savedGameLine(typed);
  return text;
}

std::string savedGameHeader(std::uint32_t seed) {
  return encodeSavedGame({std::string(VERSION_NUMBER), seed, {}});
}

SavedGameReader::SavedGameReader(SavedGameBytes bytes, std::string_view fileName)
    : bytes_(std::move(bytes)), fileName_(fileName) {}

SavedGameReader::Line SavedGameReader::takeLine(std::size_t longest) {
  line_.clear();
  for (;;) {
    if (piece_.empty() && !ended_) {
      piece_ = bytes_();
      ended_ = piece_.empty();
    }
    if (ended_) return line_.empty() ? Line::NONE : Line::CUT_SHORT;
    const std::size_t end = piece_.find('\n');
    const std::size_t length = end == std::string_view::npos ? piece_.size() : end;
    if (line_.size() + length > longest) {
      // Enough of it to tell what it is, and not a byte more.
      line_.append(piece_.substr(0, longest + 1 - line_.size()));
      piece_ = {};
      ended_ = true;
      return Line::TOO_LONG;
    }
    line_.append(piece_.substr(0, length));
    if (end == std::string_view::npos) {
      piece_ = {};
      continue;
    }
    piece_.remove_prefix(end + 1);
    if (line_.ends_with('\r')) line_.pop_back();
    return Line::WHOLE;
  }
}

bool SavedGameReader::refuse(std::string sentence) {
  problem_ = std::move(sentence);
  return false;
}

bool SavedGameReader::readHeader() {
  const auto endsMidLine = [this] {
    return refuse(quoted(fileName_) + " ends in the middle of line " + std::to_string(lineNumber_) +
                  ".");
  };

  // The title first, so that any other file, with line ends or none, is
  // simply no saved game.
  lineNumber_ = 1;
  const Line title = takeLine(LONGEST_TITLE_LINE);
  std::string_view text = line_;
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  if (!text.starts_with(SAVED_GAME_TITLE))
    return refuse(quoted(fileName_) + " is not a saved game of GRIMDELVE.");
  if (title == Line::CUT_SHORT) return endsMidLine();
  if (title == Line::TOO_LONG || withoutTrailingBlanks(text) != titleLine()) {
    return refuse(quoted(fileName_) +
                  " is a saved game in a format that this GRIMDELVE cannot read.");
  }

  for (lineNumber_ = 2; lineNumber_ <= HEADER_LINES; ++lineNumber_) {
    const Line line = takeLine(LONGEST_SAVED_LINE);
    if (line == Line::NONE) return refuse(quoted(fileName_) + " ends before the seed of its game.");
    if (line == Line::CUT_SHORT) return endsMidLine();
    if (line == Line::TOO_LONG) {
      return refuse(
          lineProblem(lineNumber_, fileName_, "it is longer than any line a saved game holds"));
    }
    text = withoutTrailingBlanks(line_);
    if (lineNumber_ == 2) {
      if (!text.starts_with(VERSION_LABEL) || !isVersion(text.substr(VERSION_LABEL.size()))) {
        return refuse(lineProblem(lineNumber_, fileName_,
                                  "it should name the version of the game that played it"));
      }
      const std::string_view version = text.substr(VERSION_LABEL.size());
      version_ = version;
      if (version != VERSION_NUMBER) {
        return refuse(quoted(fileName_) + " was played with GRIMDELVE " + std::string(version) +
                      ", and only that version can go on with it; this is " +
                      std::string(VERSION_NUMBER) + ".");
      }
    } else {
      const std::optional<std::uint32_t> seed =
          text.starts_with(SEED_LABEL) ? parseSeed(text.substr(SEED_LABEL.size())) : std::nullopt;
      if (!seed) {
        return refuse(lineProblem(lineNumber_, fileName_,
                                  "it should give the seed, a whole number from 0 to 4294967295"));
      }
      seed_ = *seed;
    }
  }
  lineNumber_ = HEADER_LINES;
  return true;
}

std::optional<std::string_view> SavedGameReader::nextTypedLine() {
  if (!problem_.empty()) return std::nullopt;
  const Line line = takeLine(LONGEST_SAVED_LINE);
  if (line == Line::NONE) return std::nullopt;
  ++lineNumber_;
  if (line == Line::CUT_SHORT) {
    refuse(quoted(fileName_) + " ends in the middle of line " + std::to_string(lineNumber_) + ".");
    return std::nullopt;
  }
  std::string reason = line == Line::TOO_LONG ? tooLongReason() : "";
  if (reason.empty() && decodeTypedLine(line_, typed_, reason)) {
    ++typedLines_;
    return typed_;
  }
  refuse(lineProblem(lineNumber_, fileName_, reason));
  return std::nullopt;
}

SavedGameReading readSavedGame(std::string_view text, std::string_view fileName) {
  bool given = false;
  SavedGameReader reader(
      [&given, text] {
        const std::string_view piece = given ? std::string_view{} : text;
        given = true;
        return piece;
      },
      fileName);
  if (!reader.readHeader()) return {std::nullopt, reader.problem()};
  SavedGame game{std::string(VERSION_NUMBER), reader.seed(), {}};
  while (const std::optional<std::string_view> typed = reader.nextTypedLine())
    game.typedLines.emplace_back(*typed);
  if (!reader.problem().empty()) return {std::nullopt, reader.problem()};
  return {std::move(game), ""};
}

std::string unreachableLineProblem(std::string_view fileName, std::uint64_t typedLine) {
  return quoted(fileName) + " cannot be replayed: its game ends before line " +
         std::to_string(HEADER_LINES + 1 + typedLine) + ".";
}
