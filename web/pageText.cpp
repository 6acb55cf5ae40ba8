#include "pageText.hpp"

#include <cstdint>

#include "console/textEncoding.hpp"

namespace {

constexpr char16_t ESCAPED_BYTES = 0xDC00;  // a byte b of no character is U+DC00 + b
constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

// The code point of the well-formed UTF-8 character of this length that
// the text starts with.
std::uint32_t decodeUtf8(std::string_view text, std::size_t length) {
  std::uint32_t codePoint = utf8Lead(static_cast<unsigned char>(text[0])).bits;
  for (std::size_t i = 1; i < length; ++i) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  return codePoint;
}

void appendUtf16(std::u16string& out, std::uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  // For U+1F600: 0x1F600 - 0x10000 = 0xF600, whose high ten bits 0x3D give 0xD83D and whose low
  // ten bits 0x200 give 0xDE00.
  codePoint -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

bool isEscapedByte(char16_t unit) {
  // Only U+DC80 to U+DCFF count, so a lone unit from U+DC00 to U+DC7F falls through to U+FFFD.
  return unit >= ESCAPED_BYTES + 0x80 && unit <= ESCAPED_BYTES + 0xFF;
}

void appendUnitEscape(std::string& out, std::uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += HEX_DIGITS[(unit >> shift) & 0xF];
}

}  // namespace

std::u16string pageTextOf(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = utf8Length(bytes);
    if (length == 0) {
      // Only this one byte is taken, so the next byte is tried afresh as the start of a character.
      text += static_cast<char16_t>(ESCAPED_BYTES + static_cast<unsigned char>(bytes.front()));
      bytes.remove_prefix(1);
      continue;
    }
    appendUtf16(text, decodeUtf8(bytes, length));
    bytes.remove_prefix(length);
  }
  return text;
}

std::string bytesOfPageText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A whole pair is tested first, so a low half in the escaped range still joins its high half.
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      appendUtf8(bytes, joinSurrogates(unit, text[i + 1]));
      ++i;
    } else if (isEscapedByte(unit)) {
      bytes += static_cast<char>(unit - ESCAPED_BYTES);
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      appendUtf8(bytes, REPLACEMENT_CHARACTER);
    } else {
      appendUtf8(bytes, unit);
    }
  }
  return bytes;
}

void appendPageJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  while (!bytes.empty()) {
    const std::size_t length = utf8Length(bytes);
    const auto first = static_cast<unsigned char>(bytes.front());
    if (length == 0) {
      appendUnitEscape(out, ESCAPED_BYTES + first);
    } else if (first == '"' || first == '\\') {
      out += '\\';
      out += static_cast<char>(first);
    } else if (first < 0x20 || first == 0x7F) {
      appendUnitEscape(out, first);
    } else {
      out.append(bytes.substr(0, length));
    }
    // A rejected byte has length 0, yet one byte must still be consumed.
    bytes.remove_prefix(length == 0 ? 1 : length);
  }
  out += '"';
}
