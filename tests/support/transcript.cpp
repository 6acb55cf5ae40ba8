/*
 * Turns a golden transcript's text into a Transcript and plays it through the whole game.
 * parseTranscript checks the two header lines and keeps the rest as typed input. playTranscript
 * feeds those lines to a ScriptedConsole, takes either the seeded generator or the scripted reals
 * as the game's chances, and fails the calling test on unused lines or draws. transcriptNames and
 * readTranscript find the .in files under the test data directory.
 */
#include "support/transcript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "scripted/scriptedRandom.hpp"
#include "support/testSupport.hpp"

Transcript parseTranscript(const std::string& text) {
  Transcript t;
  const std::vector<std::string> lines = splitLines(text);
  EXPECT_GE(lines.size(), 2u) << "a transcript needs its purpose and its chances";
  // Returning here keeps lines[1] below from being read out of range.
  if (lines.size() < 2) return t;
  EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << "the first line says what the transcript proves";
  t.purpose = lines[0].substr(2);

  // A word, then numbers: "seed 7" sets seeded and seed 7, "draws 0.9 0.0" gives draws {0.9, 0.0};
  // any other word fails the test but its reals are still read as draws.
  std::istringstream chances(lines[1]);
  std::string kind;
  chances >> kind;
  if (kind == "seed") {
    t.seeded = true;
    chances >> t.seed;
  } else {
    EXPECT_EQ(kind, "draws") << "the second line is 'seed N' or 'draws ...'";
    double r = 0;
    while (chances >> r) t.draws.push_back(r);
  }
  // Every line after the two header lines is typed input, empty lines included.
  t.typedLines.assign(lines.begin() + 2, lines.end());
  return t;
}

std::string playTranscript(const Transcript& t) {
  ScriptedConsole console(t.typedLines);
  playTranscript(t, console);
  EXPECT_EQ(console.linesLeft(), 0u) << "the game ended before every typed line was read";
  return console.screen();
}

void playTranscript(const Transcript& t, Console& console, GameObserver* observer) {
  MersenneRandom seeded(t.seed);
  ScriptedRandom scripted(t.draws);
  // Both generators are built, but only the one chosen by seeded gives the game its chances.
  Random& random = t.seeded ? static_cast<Random&>(seeded) : static_cast<Random&>(scripted);
  try {
    playGrimdelve(console, random, observer);
  } catch (const EndOfInput&) {
    // A transcript may stop at any question, as a closed input does.
  } catch (const OutOfDraws&) {
    ADD_FAILURE() << "the transcript has too few draws";
  }
  // Only scripted draws have a count to check; a seed gives as many as the game asks for.
  if (!t.seeded) {
    EXPECT_EQ(scripted.drawsLeft(), 0u) << "the transcript has draws left over";
  }
}

std::vector<std::string> transcriptNames() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(GRIMDELVE_TEST_DATA) / "transcripts")) {
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  }
  // Sorting gives the tests a fixed order whatever order the directory lists its entries in.
  std::sort(names.begin(), names.end());
  return names;
}

Transcript readTranscript(const std::string& name) {
  return parseTranscript(
      readFile(std::string(GRIMDELVE_TEST_DATA) + "/transcripts/" + name + ".in"));
}
