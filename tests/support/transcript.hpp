#pragma once

#include <string>
#include <vector>

#include "console/console.hpp"
#include "game/mainLoop.hpp"

// A golden transcript: tests/transcripts/NAME.in holds, in order,
//   # what the transcript proves
//   seed N            (the game's own generator, seeded with N)
//     or
//   draws r1 r2 ...   (exactly these reals, every one of which must be used)
// and then the typed lines, one a line, exactly as typed. NAME.out is the
// screen that ScriptedConsole shows for the whole run.
struct Transcript {
  std::string purpose;
  bool seeded = false;
  unsigned seed = 0;
  std::vector<double> draws;
  std::vector<std::string> typedLines;
};

Transcript parseTranscript(const std::string& text);

// Plays the whole program on the transcript; the screen it shows. Fails the
// calling test when draws are left over or run out.
std::string playTranscript(const Transcript& transcript);

// The same on a console given the transcript's typed lines, for a test that
// watches more than the screen, and told to the observer if one is given.
void playTranscript(const Transcript& transcript, Console& console,
                    GameObserver* observer = nullptr);

// The NAME of every tests/transcripts/NAME.in, in order.
std::vector<std::string> transcriptNames();

// The transcript tests/transcripts/NAME.in.
Transcript readTranscript(const std::string& name);
