// The libFuzzer target: every input is a whole run of the game, typed lines
// and draws alike (see support/fuzzInput.hpp), checked after every step.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/fuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string breach =
      playFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!breach.empty()) {
    std::fprintf(stderr, "A rule of the game was broken: %s\n", breach.c_str());
    std::abort();
  }
  return 0;
}
