#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/random.hpp"

// Thrown when a scripted source is asked for one draw more than it holds.
struct OutOfDraws {};

// Hands out chosen reals in order, so a test or a replay fixes every chance.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::vector<double> draws = {}) : draws_(std::move(draws)) {}
  double next() override;

  std::size_t drawsTaken() const { return next_; }
  std::size_t drawsLeft() const { return draws_.size() - next_; }

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

// A draws file: one decimal real in [0,1) per line; empty lines and lines
// starting with # are skipped. badLine is the 1-based number of the first
// line that is neither, or 0 when every line was good.
struct ParsedDraws {
  std::vector<double> draws;
  std::size_t badLine = 0;
};
ParsedDraws parseDraws(std::string_view text);
