#include "console/console.hpp"

#include <limits>
#include <string>

void Console::writeInt(int value, int width) {
  const std::string digits = std::to_string(value);
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad) writeChar(' ');
  write(digits);
}

void writeEachLine(Console& console, std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) {
    console.write(line);
    console.endLine();
  }
}

void writeLines(Console& console, std::span<const std::string_view> lines) {
  if (lines.empty()) return;  // no passage at all rather than an empty one
  console.beginPassage();
  writeEachLine(console, lines);
  console.endPassage();
}

char LineConsole::readChar() {
  const std::string_view line = readLine();
  return line.empty() ? END_OF_LINE_CHAR : line.front();
}

void LineConsole::skipLine() { readLine(); }

std::optional<std::int16_t> LineConsole::readNumber() { return parseWholeNumber(readLine()); }

std::string_view afterLastEscape(std::string_view line) {
  const std::size_t escape = line.rfind(ESCAPE);
  return escape == std::string_view::npos ? line : line.substr(escape + 1);
}

std::string_view typedText(std::string_view line) {
  std::string_view typed = afterLastEscape(line).substr(0, MAX_TYPED_LINE);
  if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
  return typed;
}

char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int16_t> parseWholeNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;

  bool negative = false;
  int base = 10;
  if (i < line.size() && line[i] == '$') {
    base = 16;
    ++i;
  } else if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }

  // Accumulated as a magnitude in a wide type and checked at every digit, so
  // no run of digits can overflow however long the line is.
  constexpr long LIMIT = static_cast<long>(std::numeric_limits<std::int16_t>::max()) + 1;
  long magnitude = 0;
  std::size_t digits = 0;
  for (; i < line.size() && digitValue(line[i], base) >= 0; ++i, ++digits) {
    magnitude = magnitude * base + digitValue(line[i], base);
    if (magnitude > LIMIT) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;

  // The number is the line's first word; a blank ends it and the rest of the
  // line is dropped, as "2 sword" means weapon 2.
  if (i < line.size() && !isBlank(line[i])) return std::nullopt;

  const long value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(value);
}
