/*
 * Turns random draws into indices, and gives a seed taken either from the clock or from typed
 * decimal digits.
 */
#include "console/random.hpp"

#include <chrono>

// The draw is scaled by n and truncated, so with next() = 0.5 and n = 6 the index is 3.
int randomIndex(Random& random, int n) { return static_cast<int>(random.next() * n); }

double MersenneRandom::next() { return static_cast<double>(generator_()) / TWO_TO_32; }

std::uint32_t seedFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto wide = static_cast<std::uint64_t>(ticks);
  // Fold the fast-moving low bits and the slow high bits together.
  return static_cast<std::uint32_t>(wide ^ (wide >> 32));
}

std::optional<std::uint32_t> parseSeed(std::string_view text) {
  // The ten-digit cap keeps the 64-bit sum far from overflow, so 4294967296, which is ten digits,
  // still reaches the range check and is refused there.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}
