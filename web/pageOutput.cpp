#include "pageOutput.hpp"

namespace {

// The code units a UTF-8 byte adds to a UTF-16 string: one for the first
// byte of a character, two for one beyond the Basic Multilingual Plane,
// none for the bytes that continue a character.
std::uint32_t utf16Units(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

}  // namespace

std::vector<std::uint32_t> PageOutput::passageBounds() const {
  std::vector<std::uint32_t> bounds;
  std::size_t byte = 0;
  std::uint32_t units = 0;
  for (const std::size_t mark : marks_) {
    for (; byte < mark; ++byte) units += utf16Units(static_cast<unsigned char>(text_[byte]));
    bounds.push_back(units);
  }
  if (bounds.size() % 2 != 0) {
    for (; byte < text_.size(); ++byte) {
      units += utf16Units(static_cast<unsigned char>(text_[byte]));
    }
    bounds.push_back(units);
  }
  return bounds;
}

void PageOutput::clear() {
  const bool open = marks_.size() % 2 != 0;
  text_.clear();
  marks_.clear();
  if (open) marks_.push_back(0);
}
