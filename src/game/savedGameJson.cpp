#include "game/savedGameJson.hpp"

#include <cstdint>

#include "console/textEncoding.hpp"

namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

// Reads JSON text from the front of `rest`, consuming what it reads.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : rest_(text) {}

  void skipBlanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t' ||
                              rest_.front() == '\n' || rest_.front() == '\r')) {
      rest_.remove_prefix(1);
    }
  }
  bool take(char c) {
    skipBlanks();
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool atEnd() {
    skipBlanks();
    return rest_.empty();
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return out;
      // Raw control bytes inside a string are refused; bytes 0x80 and above are copied with no
      // UTF-8 check.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (rest_.empty()) return std::nullopt;
      const char escape = rest_.front();
      rest_.remove_prefix(1);
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          if (!unicodeEscape(out)) return std::nullopt;
          break;
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;  // the text ended inside the string
  }

 private:
  // The four digits are consumed only when all are hexadecimal, so a failed read leaves rest_
  // where it was.
  std::optional<std::uint32_t> hexQuad() {
    if (rest_.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(rest_[static_cast<std::size_t>(i)]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    rest_.remove_prefix(4);
    return value;
  }

  // After "\u": one code unit, or a surrogate pair as two escapes.
  bool unicodeEscape(std::string& out) {
    const std::optional<std::uint32_t> unit = hexQuad();
    if (!unit) return false;
    const bool high = isHighSurrogate(*unit);
    const bool low = isLowSurrogate(*unit);
    if (high && rest_.starts_with("\\u")) {
      const std::string_view before = rest_;
      rest_.remove_prefix(2);
      const std::optional<std::uint32_t> next = hexQuad();
      if (!next) return false;
      if (isLowSurrogate(*next)) {
        appendUtf8(out, joinSurrogates(*unit, *next));
        return true;
      }
      // Restored so that string() reads the second escape again as one of its own.
      rest_ = before;  // a lone high surrogate, then an escape of its own
    }
    // Lone surrogates, high or low, are written as U+FFFD.
    if (high || low) {
      out += REPLACEMENT_CHARACTER;
    } else {
      appendUtf8(out, *unit);
    }
    return true;
  }

  std::string_view rest_;
};

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const std::size_t length = utf8Length(text);
    const auto first = static_cast<unsigned char>(text.front());
    // A byte that starts no well-formed character becomes U+FFFD, so such text does not come back
    // byte for byte.
    if (length == 0) {
      out += REPLACEMENT_CHARACTER;
      text.remove_prefix(1);
      continue;
    }
    if (first == '"' || first == '\\') {
      out += '\\';
      out += static_cast<char>(first);
    } else if (first < 0x20) {
      out += "\\u00";
      out += HEX_DIGITS[first >> 4];
      out += HEX_DIGITS[first & 0xF];
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  out += '"';
}

// Gives either {"problem":...} when there is no game, or {"seed":N,"lines":[...]} with the typed
// lines in order; the version is not written.
std::string savedGameReadingJson(const SavedGameReading& reading) {
  std::string json;
  if (!reading.game) {
    json = "{\"problem\":";
    appendJsonString(json, reading.problem);
    return json + "}";
  }
  json = "{\"seed\":" + std::to_string(reading.game->seed) + ",\"lines\":[";
  for (std::size_t i = 0; i < reading.game->typedLines.size(); ++i) {
    if (i > 0) json += ',';
    appendJsonString(json, reading.game->typedLines[i]);
  }
  return json + "]}";
}

// Only an array of strings, with blanks around its tokens and nothing after it, is accepted. "[]"
// gives an empty vector, and a trailing comma fails because a string must follow each comma.
std::optional<std::vector<std::string>> stringsFromJson(std::string_view json) {
  JsonReader reader(json);
  if (!reader.take('[')) return std::nullopt;
  std::vector<std::string> strings;
  if (!reader.take(']')) {
    do {
      std::optional<std::string> next = reader.string();
      if (!next) return std::nullopt;
      strings.push_back(std::move(*next));
    } while (reader.take(','));
    if (!reader.take(']')) return std::nullopt;
  }
  if (!reader.atEnd()) return std::nullopt;
  return strings;
}
