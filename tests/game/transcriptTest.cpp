#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "game/version.hpp"
#include "support/testSupport.hpp"
#include "support/transcript.hpp"

namespace fs = std::filesystem;

namespace {

// The version and the copyright line stand in the .out files as these
// placeholders, so that a new version needs no new transcripts.
constexpr std::string_view BUILD_FACTS[][2] = {
    {"@VERSION@", VERSION_NUMBER},
    {"@COPYRIGHT@", COPYRIGHT},
};

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string withBuildFacts(std::string golden) {
  for (const auto& [placeholder, fact] : BUILD_FACTS)
    golden = replaceAll(golden, placeholder, fact);
  return golden;
}

std::string withPlaceholders(std::string screen) {
  for (const auto& [placeholder, fact] : BUILD_FACTS)
    screen = replaceAll(screen, fact, placeholder);
  return screen;
}

class GoldenTranscript : public testing::TestWithParam<std::string> {};

// Set GRIMDELVE_REGENERATE=1 to write the .out files anew after an intended
// change of text; then read their diff before committing them.
TEST_P(GoldenTranscript, ShowsExactlyTheRecordedScreen) {
  const fs::path base = fs::path(GRIMDELVE_TEST_DATA) / "transcripts" / GetParam();
  const Transcript transcript = parseTranscript(readFile(base.string() + ".in"));
  const std::string screen = playTranscript(transcript);
  if (std::getenv("GRIMDELVE_REGENERATE") != nullptr) {
    std::ofstream(base.string() + ".out", std::ios::binary) << withPlaceholders(screen);
  }
  EXPECT_EQ(screen, withBuildFacts(readFile(base.string() + ".out"))) << transcript.purpose;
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
