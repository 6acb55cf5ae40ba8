/*
 * Turns the UTF-16 units of console reads into UTF-8 lines, carrying a pending high surrogate, a
 * CR awaiting its LF and the line-start flag across reads.
 */
#include "console/terminalWindowsText.hpp"

namespace {

constexpr char16_t END_OF_INPUT_KEY = 26;  // Ctrl-Z

}  // namespace

std::size_t Utf16LineReader::toUtf8(const char16_t* units, std::size_t count, char* out) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < count && !ended_; ++i) {
    const char16_t unit = units[i];
    if (highSurrogate_ != 0) {
      const char16_t high = highSurrogate_;
      highSurrogate_ = 0;
      if (isLowSurrogate(unit)) {
        size += encodeUtf8(joinSurrogates(high, unit), out + size);
        continue;
      }
      // A high half with no low half after it becomes one U+FFFD, then this unit is read afresh.
      size += encodeUtf8(REPLACEMENT_CHARACTER, out + size);
    }
    if (unit == END_OF_INPUT_KEY && atLineStart_) {
      ended_ = true;
      break;
    }
    const bool lineFeedOfReturn = unit == '\n' && afterReturn_;
    afterReturn_ = unit == '\r';
    atLineStart_ = unit == '\r' || unit == '\n';
    // The CR already wrote the line end.
    if (lineFeedOfReturn) continue;
    if (atLineStart_) {
      out[size++] = '\n';
    } else if (isHighSurrogate(unit)) {
      highSurrogate_ = unit;
    } else {
      size += encodeUtf8(isLowSurrogate(unit) ? REPLACEMENT_CHARACTER : unit, out + size);
    }
  }
  return size;
}
