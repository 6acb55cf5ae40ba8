#pragma once

#include <cstddef>
#include <cstdint>

#include "console/textEncoding.hpp"

// The Windows console's text in both directions, a piece at a time: the
// game's UTF-8 going out as code points for the console's UTF-16, and the
// UTF-16 that the player typed coming back as UTF-8 lines. Plain values, so
// that they build and are tested on every system.

inline constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// UTF-8 read a byte at a time, as the UTF-8 standard decodes a stream: a
// byte that cannot continue the sequence so far stands for one U+FFFD and is
// then read afresh, so no valid text is ever swallowed. A sequence cut off
// at the end of one write is finished by the next.
class Utf8Decoder {
 public:
  // Hands put(codePoint) what the next byte completes: nothing while a
  // sequence goes on, else a U+FFFD for the sequence the byte broke, if any,
  // and then the byte's own character or U+FFFD. (Not named byte: windows.h
  // declares a type of that name.)
  template <typename Put>
  void take(unsigned char next, Put put) {
    if (needed_ > 0) {
      if (next >= low_ && next <= high_) {
        codePoint_ = (codePoint_ << 6) | (next & 0x3Fu);
        low_ = 0x80;
        high_ = 0xBF;
        if (--needed_ == 0) put(codePoint_);
        return;
      }
      *this = {};
      put(REPLACEMENT_CHARACTER);
    }
    const Utf8Lead lead = utf8Lead(next);
    if (lead.length == 0) {
      put(REPLACEMENT_CHARACTER);
    } else if (lead.length == 1) {
      put(lead.bits);
    } else {
      needed_ = lead.length - 1;
      codePoint_ = lead.bits;
      low_ = lead.low;
      high_ = lead.high;
    }
  }

  // The stream is over: a sequence left unfinished is shown for what it is,
  // one U+FFFD.
  template <typename Put>
  void finish(Put put) {
    if (needed_ == 0) return;
    *this = {};
    put(REPLACEMENT_CHARACTER);
  }

 private:
  // The bytes still to come, the bits so far, and the bounds of the next byte.
  std::size_t needed_ = 0;
  std::uint32_t codePoint_ = 0;
  unsigned low_ = 0x80;
  unsigned high_ = 0xBF;
};

// The units that a console read gives, turned into UTF-8 with a line end
// after each CR, so that a console whose line input was turned off by
// someone else still ends a line where the player pressed Enter; the LF of a
// CR LF, in this read or the next, adds nothing. A pair of surrogates cut
// between two reads is joined; a half without its other half is U+FFFD. A
// Ctrl-Z at the start of a line ends the input, as Windows players end it,
// and nothing after it is read.
class Utf16LineReader {
 public:
  // The most units whose UTF-8 fits in a buffer of that many bytes, at least
  // six: three bytes a unit, and three for a first half held over from the
  // last read that the next unit turns out not to finish.
  static constexpr std::size_t unitsFitting(std::size_t bytes) { return (bytes - 3) / 3; }

  // Writes the units' UTF-8 at out and gives the bytes written; out holds at
  // least what unitsFitting allows for count.
  std::size_t toUtf8(const char16_t* units, std::size_t count, char* out);

  // A Ctrl-Z at the start of a line was read.
  bool ended() const { return ended_; }

 private:
  char16_t highSurrogate_ = 0;  // the first half of a pair whose second is still to come
  bool afterReturn_ = false;    // the last unit was a CR, so an LF now is the same line end
  bool atLineStart_ = true;
  bool ended_ = false;
};
