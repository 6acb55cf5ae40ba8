/*
 * Spells code points as UTF-8, checks the character a text starts with against the lead-byte
 * bounds that utf8Lead gives, and reads hexadecimal digits; no state is kept between calls.
 */
#include "console/textEncoding.hpp"

namespace {

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

}  // namespace

// A byte of no character: a stray continuation, a lead cut short, an
// overlong form, a surrogate, or past U+10FFFF.
std::size_t utf8Length(std::string_view text) {
  const Utf8Lead lead = utf8Lead(byteAt(text, 0));
  // A length of 0 or 1 needs no more bytes: a byte that starts nothing, or one ASCII byte.
  if (lead.length <= 1) return lead.length;
  // Only the second byte has narrowed bounds: E0 80 80 gives 0, since after E0 the next byte must
  // be at least A0, which rules out the overlong form.
  if (text.size() < lead.length || byteAt(text, 1) < lead.low || byteAt(text, 1) > lead.high) {
    return 0;
  }
  // The third and fourth bytes need only be continuation bytes, 10xxxxxx.
  for (std::size_t i = 2; i < lead.length; ++i) {
    if ((byteAt(text, i) & 0xC0) != 0x80) return 0;
  }
  return lead.length;
}

std::size_t encodeUtf8(std::uint32_t codePoint, char* out) {
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  // U+00E9 gives 0xC0|0x03 and 0x80|0x29, the bytes C3 A9.
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  char bytes[4];
  out.append(bytes, encodeUtf8(codePoint, bytes));
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
