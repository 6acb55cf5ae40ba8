#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How text is spelled in bytes where the game meets a file, the page or the
// Windows console: UTF-8, UTF-16's surrogate pairs and hexadecimal digits.

// What the first byte of a UTF-8 character tells of it: its length in bytes,
// 0 for a byte that starts none (a continuation, or a byte UTF-8 never has);
// the code point's bits that it carries; and the bounds of the byte after
// it, narrower after some leads so that no overlong form, surrogate or code
// point past U+10FFFF is well formed.
struct Utf8Lead {
  std::size_t length;
  std::uint32_t bits;
  unsigned low;
  unsigned high;
};

constexpr Utf8Lead utf8Lead(unsigned char lead) {
  if (lead < 0x80) return {1, lead, 0x80, 0xBF};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, lead & 0x1Fu, 0x80, 0xBF};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return {3, lead & 0x0Fu, lead == 0xE0 ? 0xA0u : 0x80u, lead == 0xED ? 0x9Fu : 0xBFu};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, lead & 0x07u, lead == 0xF0 ? 0x90u : 0x80u, lead == 0xF4 ? 0x8Fu : 0xBFu};
  }
  return {0, 0, 0x80, 0xBF};
}

// The length of the well-formed UTF-8 character that a text starts with, or
// 0 when its first byte is no part of one.
std::size_t utf8Length(std::string_view text);

// The UTF-8 of one code point, written at out; gives the bytes written, at
// most four.
std::size_t encodeUtf8(std::uint32_t codePoint, char* out);

// The UTF-8 of one code point, added to the end of out.
void appendUtf8(std::string& out, std::uint32_t codePoint);

constexpr bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point that a high surrogate and the low one after it stand for.
constexpr std::uint32_t joinSurrogates(std::uint32_t high, std::uint32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The value of a hexadecimal digit of either case; -1 for any other character.
int hexValue(char c);
