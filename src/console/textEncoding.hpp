#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How text is spelled in bytes where the game meets a file, the page or the
// Windows console: UTF-8, UTF-16's surrogate pairs and hexadecimal digits.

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
