#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/testSupport.hpp"
#include "support/transcript.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> transcriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(GRIMDELVE_TEST_DATA) / "transcripts")) {
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenTranscript : public testing::TestWithParam<std::string> {};

// Set GRIMDELVE_REGENERATE=1 to write the .out files anew after an intended
// change of text; then read their diff before committing them.
TEST_P(GoldenTranscript, ShowsExactlyTheRecordedScreen) {
  const fs::path base = fs::path(GRIMDELVE_TEST_DATA) / "transcripts" / GetParam();
  const Transcript transcript = parseTranscript(readFile(base.string() + ".in"));
  const std::string screen = playTranscript(transcript);
  if (std::getenv("GRIMDELVE_REGENERATE") != nullptr) {
    std::ofstream(base.string() + ".out", std::ios::binary) << screen;
  }
  EXPECT_EQ(screen, readFile(base.string() + ".out")) << transcript.purpose;
}

INSTANTIATE_TEST_SUITE_P(Transcripts, GoldenTranscript, testing::ValuesIn(transcriptNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
