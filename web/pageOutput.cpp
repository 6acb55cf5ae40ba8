/*
 * Gathers the game's output between two reads as its bytes, taking each bell out into a flag, and
 * marks where passages and drawings start and end as byte offsets while text is written. The
 * offsets are turned into UTF-16 code units only when passageBounds or drawings is called, by
 * walking the bytes from the start. clear() empties all of it, yet keeps a passage that is still
 * open.
 */
#include "pageOutput.hpp"

#include "console/console.hpp"

namespace {

// The code units a UTF-8 byte adds to a UTF-16 string: one for the first
// byte of a character, two for one beyond the Basic Multilingual Plane,
// none for the bytes that continue a character.
std::uint32_t utf16Units(unsigned char byte) {
  // A continuation byte (10xxxxxx) adds nothing: in E2 82 AC the lead adds 1 and the other two add
  // 0, while a lead of 0xF0 or more adds 2, a surrogate pair.
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

std::uint32_t unitsBefore(std::string_view text, std::size_t byte) {
  std::uint32_t units = 0;
  for (std::size_t i = 0; i < byte; ++i) units += utf16Units(static_cast<unsigned char>(text[i]));
  return units;
}

}  // namespace

void PageOutput::beginDrawing(std::string_view words) {
  // A drawing starts with its end at its start, so one that is never ended spans nothing.
  drawings_.push_back({text_.size(), text_.size(), std::string(words)});
}

void PageOutput::endDrawing() {
  if (!drawings_.empty()) drawings_.back().end = text_.size();
}

std::vector<PageOutput::Drawing> PageOutput::drawings() const {
  std::vector<Drawing> drawings;
  for (const DrawingMarks& marks : drawings_) {
    drawings.push_back(
        {unitsBefore(text_, marks.start), unitsBefore(text_, marks.end), marks.words});
  }
  return drawings;
}

void PageOutput::write(std::string_view text) {
  // Each bell is cut out and the text around it is kept: for "a\ab", "a" goes in, the bell is set,
  // and "b" is appended after the loop.
  for (std::size_t bell = text.find(BELL); bell != std::string_view::npos; bell = text.find(BELL)) {
    text_.append(text.substr(0, bell));
    bell_ = true;
    text.remove_prefix(bell + 1);
  }
  text_.append(text);
}

void PageOutput::writeChar(char c) {
  if (c == BELL) {
    bell_ = true;
  } else {
    text_.push_back(c);
  }
}

std::vector<std::uint32_t> PageOutput::passageBounds() const {
  std::vector<std::uint32_t> bounds;
  std::size_t byte = 0;
  std::uint32_t units = 0;
  for (const std::size_t mark : marks_) {
    // byte and units carry over from one mark to the next, so the text is walked once; marks never
    // decrease, since each is the text's size when it was pushed.
    for (; byte < mark; ++byte) units += utf16Units(static_cast<unsigned char>(text_[byte]));
    bounds.push_back(units);
  }
  // An odd count leaves a passage open, and it is closed at the end of the text.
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
  drawings_.clear();
  bell_ = false;
  // The open passage goes on from offset 0 of the next text.
  if (open) marks_.push_back(0);
}
