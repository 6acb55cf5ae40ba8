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

// A line of the file without its line end, and whether it had one.
struct FileLine {
  std::string_view text;
  bool ended = false;
};

FileLine takeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  FileLine line{rest.substr(0, end), end != std::string_view::npos};
  rest.remove_prefix(line.ended ? end + 1 : rest.size());
  if (line.ended && line.text.ends_with('\r')) line.text.remove_suffix(1);
  return line;
}

// The typed line that a line of the file stands for; on failure, why not.
std::optional<std::string> decodeTypedLine(std::string_view line, std::string& reason) {
  std::string typed;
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
      return std::nullopt;
    }
  }
  // Only what typedText can leave is a line the game read. (It can end in
  // a CR: typedText drops only one.)
  if (typed.size() > MAX_TYPED_LINE) {
    reason = "it is longer than the " + std::to_string(MAX_TYPED_LINE) +
             " bytes that the game reads of a line";
    return std::nullopt;
  }
  if (typed.find(ESCAPE) != std::string::npos) {
    reason = "it holds an escape character, which clears the line before it is read";
    return std::nullopt;
  }
  return typed;
}

}  // namespace

std::string quoted(std::string_view fileName) {
  // Built up in place: GCC 12 warns falsely of overlapping copies in
  // "'" + name + "'".
  std::string text;
  text.reserve(fileName.size() + 2);
  text += '\'';
  text += fileName;
  text += '\'';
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

SavedGameReading readSavedGame(std::string_view text, std::string_view fileName) {
  const auto problem = [](std::string sentence) {
    return SavedGameReading{std::nullopt, std::move(sentence)};
  };
  const auto endsMidLine = [&](std::size_t lineNumber) {
    return problem(quoted(fileName) + " ends in the middle of line " + std::to_string(lineNumber) +
                   ".");
  };
  std::string_view rest = text;

  // The title first, so that any other file, with line ends or none, is
  // simply no saved game.
  const FileLine title = takeLine(rest);
  if (!title.text.starts_with(SAVED_GAME_TITLE))
    return problem(quoted(fileName) + " is not a saved game of GRIMDELVE.");
  if (!title.ended) return endsMidLine(1);
  if (title.text != titleLine()) {
    return problem(quoted(fileName) +
                   " is a saved game in a format that this GRIMDELVE cannot read.");
  }

  SavedGame game;
  for (std::size_t lineNumber = 2; lineNumber <= HEADER_LINES; ++lineNumber) {
    if (rest.empty()) return problem(quoted(fileName) + " ends before the seed of its game.");
    const FileLine line = takeLine(rest);
    if (!line.ended) return endsMidLine(lineNumber);
    if (lineNumber == 2) {
      if (!line.text.starts_with(VERSION_LABEL) ||
          !isVersion(line.text.substr(VERSION_LABEL.size()))) {
        return problem(lineProblem(lineNumber, fileName,
                                   "it should name the version of the game that played it"));
      }
      game.version = line.text.substr(VERSION_LABEL.size());
      if (game.version != VERSION_NUMBER) {
        return problem(quoted(fileName) + " was played with GRIMDELVE " + game.version +
                       ", and only that version can go on with it; this is " +
                       std::string(VERSION_NUMBER) + ".");
      }
    } else {
      const std::optional<std::uint32_t> seed = line.text.starts_with(SEED_LABEL)
                                                    ? parseSeed(line.text.substr(SEED_LABEL.size()))
                                                    : std::nullopt;
      if (!seed) {
        return problem(lineProblem(lineNumber, fileName,
                                   "it should give the seed, a whole number from 0 to 4294967295"));
      }
      game.seed = *seed;
    }
  }

  for (std::size_t lineNumber = HEADER_LINES + 1; !rest.empty(); ++lineNumber) {
    const FileLine line = takeLine(rest);
    if (!line.ended) return endsMidLine(lineNumber);
    std::string reason;
    std::optional<std::string> typed = decodeTypedLine(line.text, reason);
    if (!typed) return problem(lineProblem(lineNumber, fileName, reason));
    game.typedLines.push_back(std::move(*typed));
  }
  return {std::move(game), ""};
}

std::string unreachableLineProblem(std::string_view fileName, std::size_t typedLine) {
  return quoted(fileName) + " cannot be replayed: its game ends before line " +
         std::to_string(HEADER_LINES + 1 + typedLine) + ".";
}
