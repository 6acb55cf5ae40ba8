/*
 * next hands out the stored draws in order and throws OutOfDraws once they are used up. parseDraws
 * reads a draws file line by line, skipping blank lines and lines that start with #. It stops at
 * the first line that is not one real in [0, 1).
 */
#include "scripted/scriptedRandom.hpp"

#include <charconv>

double ScriptedRandom::next() {
  if (next_ == draws_.size()) throw OutOfDraws{};
  return draws_[next_++];
}

namespace {

std::string_view trimmed(std::string_view s) {
  // Trimming \r as well lets files with CRLF line ends parse.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

ParsedDraws parseDraws(std::string_view text) {
  ParsedDraws result;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line with no newline is still read and counted.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    double value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // from_chars must use up the whole line, so "0.5x" is refused. The comparisons are negated so
    // that NaN, which fails both, is refused too, as is 1.0.
    if (error != std::errc{} || rest != line.data() + line.size() || !(value >= 0.0) ||
        !(value < 1.0)) {
      result.badLine = lineNumber;
      return result;
    }
    result.draws.push_back(value);
  }
  return result;
}
