#include "console/terminalWindowsWrap.hpp"

bool RowWrap::advance(std::uint32_t codePoint) {
  const bool wrapped = wrapped_;
  if (codePoint == '\n' || codePoint == '\r') {
    column_ = 0;
    // After a CR the wrap still stands: an LF would still leave a blank row.
    wrapped_ = wrapped && codePoint == '\r';
    return !(wrapped && codePoint == '\n');
  }
  if (codePoint < 0x20) return true;
  wrapped_ = false;
  if (width_ > 0 && ++column_ >= width_) {
    column_ = 0;
    wrapped_ = true;
  }
  return true;
}
