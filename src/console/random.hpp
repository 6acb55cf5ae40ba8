#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

// Where every chance in the game comes from: uniform reals in [0,1).
class Random {
 public:
  virtual ~Random() = default;
  virtual double next() = 0;
};

// A 32-bit draw divided by this is a real in [0,1).
inline constexpr double TWO_TO_32 = 4294967296.0;

// The integer part of r * n: an index 0 .. n-1, each equally likely.
int randomIndex(Random& random, int n);

// 32 bits of resolution: a 32-bit draw divided by 2^32, so 1.0 never comes.
class MersenneRandom final : public Random {
 public:
  explicit MersenneRandom(std::uint32_t seed) : generator_(seed) {}
  double next() override;

 private:
  std::mt19937 generator_;
};

// The seed that a text names, as the command line and the page's address
// give it: decimal digits only, 0 to 4294967295, no sign, no blanks, no other
// base, so that a seed written down in a report means one thing everywhere.
// Nothing for any other text.
std::optional<std::uint32_t> parseSeed(std::string_view text);

// A seed from the high-resolution clock, so runs started within the same
// second still differ.
std::uint32_t seedFromClock();
