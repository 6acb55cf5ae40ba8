// grimdelve-fuzz-seed TRANSCRIPT.in: the fuzzer input that plays the same
// game as the golden transcript, on standard output. The transcript's seed is
// turned into the very draws it gives, so every golden game becomes a seed of
// the fuzzer's corpus.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "scripted/scriptedRandom.hpp"
#include "support/fuzzInput.hpp"

namespace {

constexpr int EXIT_BAD_TRANSCRIPT = 2;

// Hands on the draws of another source and keeps each as the fuzzer's bits.
class RecordingRandom final : public Random {
 public:
  explicit RecordingRandom(Random& inner) : inner_(inner) {}
  double next() override {
    const double r = inner_.next();
    bits.push_back(drawBits(r));
    return r;
  }
  std::vector<std::uint32_t> bits;

 private:
  Random& inner_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: grimdelve-fuzz-seed TRANSCRIPT.in\n";
    return EXIT_BAD_TRANSCRIPT;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string purpose;
  std::string chances;
  if (!std::getline(file, purpose) || !std::getline(file, chances)) {
    std::cerr << argv[1] << ": not a transcript\n";
    return EXIT_BAD_TRANSCRIPT;
  }
  std::vector<std::string> typed;
  for (std::string line; std::getline(file, line);) typed.push_back(line);

  std::istringstream words(chances);
  std::string kind;
  words >> kind;
  unsigned seed = 0;
  std::vector<double> draws;
  if (kind == "seed") {
    words >> seed;
  } else if (kind == "draws") {
    for (double r = 0; words >> r;) draws.push_back(r);
  } else {
    std::cerr << argv[1] << ":2: neither 'seed N' nor 'draws ...'\n";
    return EXIT_BAD_TRANSCRIPT;
  }

  MersenneRandom seeded(seed);
  ScriptedRandom scripted(draws);
  RecordingRandom recording(kind == "seed" ? static_cast<Random&>(seeded)
                                           : static_cast<Random&>(scripted));
  ScriptedConsole console(typed);
  try {
    playGrimdelve(console, recording);
  } catch (const EndOfInput&) {
    // A transcript may stop at any question.
  } catch (const OutOfDraws&) {
    std::cerr << argv[1] << ": too few draws\n";
    return EXIT_BAD_TRANSCRIPT;
  }
  const std::string bytes = encodeFuzzInput({typed, recording.bits});
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return 0;
}
