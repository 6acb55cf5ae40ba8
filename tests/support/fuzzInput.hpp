#pragma once

// How the fuzzer turns raw bytes into a whole run of the game, kept apart
// from the fuzzer itself so that the regression test replays its findings
// through exactly the same code.
//
// An input is the typed lines, one per "\n" (anything else a line may hold:
// NUL bytes, "\r", invalid UTF-8, any length), then FUZZ_DRAWS_MARK, then
// the draws of the random source, four bytes each (little-endian, divided by
// 2^32: the 32 bits of resolution the game's own generator has). Without the
// mark every byte is typed. When either part runs out, the run ends as it
// does when the player's input closes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "support/invariants.hpp"

inline constexpr std::string_view FUZZ_DRAWS_MARK = "\n--draws--\n";

struct FuzzInput {
  std::vector<std::string> typedLines;
  std::vector<std::uint32_t> draws;
};

inline FuzzInput parseFuzzInput(std::string_view bytes) {
  FuzzInput input;
  const std::size_t mark = bytes.find(FUZZ_DRAWS_MARK);
  // The mark's own "\n" ends the last typed line.
  std::string_view typed = mark == std::string_view::npos ? bytes : bytes.substr(0, mark + 1);
  while (!typed.empty()) {
    const std::size_t end = typed.find('\n');
    input.typedLines.emplace_back(typed.substr(0, end));
    if (end == std::string_view::npos) break;
    typed.remove_prefix(end + 1);
  }
  if (mark != std::string_view::npos) {
    std::string_view draws = bytes.substr(mark + FUZZ_DRAWS_MARK.size());
    for (; draws.size() >= 4; draws.remove_prefix(4)) {
      std::uint32_t value = 0;
      for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(draws[i]);
      input.draws.push_back(value);
    }
  }
  return input;
}

inline std::string encodeFuzzInput(const FuzzInput& input) {
  std::string bytes;
  for (const std::string& line : input.typedLines) bytes += line + '\n';
  if (!bytes.empty()) bytes.pop_back();  // the mark brings its own "\n"
  bytes += FUZZ_DRAWS_MARK;
  for (const std::uint32_t value : input.draws) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  }
  return bytes;
}

// A real in [0,1) as the fuzzer's four bytes give it: rounded up, so that a
// draw at or above a bound of the game stays at or above it.
inline std::uint32_t drawBits(double r) {
  const double scaled = r * TWO_TO_32;
  auto bits = static_cast<std::uint32_t>(scaled);
  if (bits < scaled && bits != UINT32_MAX) ++bits;
  return bits;
}

// The draws of a fuzzer input; once they are used up the run ends like a
// closed input, so the fuzzer never has to guess how many a run takes.
class FuzzRandom final : public Random {
 public:
  explicit FuzzRandom(std::vector<std::uint32_t> draws) : draws_(std::move(draws)) {}

  double next() override {
    if (next_ == draws_.size()) throw EndOfInput{};
    return draws_[next_++] / TWO_TO_32;
  }

 private:
  std::vector<std::uint32_t> draws_;
  std::size_t next_ = 0;
};

// Plays the whole program on the input under every check. An empty result
// means every rule held; otherwise it tells the first one broken.
inline std::string playFuzzInput(std::string_view bytes) {
  FuzzInput input = parseFuzzInput(bytes);
  ScriptedConsole screen(std::move(input.typedLines));
  CheckedConsole console(screen);
  FuzzRandom random(std::move(input.draws));
  InvariantChecker checker;
  try {
    playGrimdelve(console, random, &checker);
  } catch (const EndOfInput&) {
    // The input ran out, as it may at any question.
  } catch (const InvariantBreach& breach) {
    return breach.what;
  }
  return {};
}
