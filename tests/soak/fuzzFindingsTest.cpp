#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fuzzInput.hpp"
#include "support/testSupport.hpp"

namespace fs = std::filesystem;

namespace {

// Every input the fuzzer has been given or has found: the seeds in
// fuzz/corpus and, once mended, each finding in fuzz/regressions.
std::vector<fs::path> savedInputs() {
  std::vector<fs::path> paths;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(GRIMDELVE_FUZZ_DATA) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
        paths.push_back(entry.path());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(FuzzFindings, EverySavedInputKeepsTheRulesOfTheGame) {
  const std::vector<fs::path> inputs = savedInputs();
  ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(playFuzzInput(readFile(path.string())), "");
  }
}

}  // namespace
