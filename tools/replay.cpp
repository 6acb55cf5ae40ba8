// grimdelve-replay DRAWS: the whole game on standard input and output, as
// grimdelve plays it, but with every chance taken from the file DRAWS in
// order. For making golden transcripts and for replaying a reported game.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/terminalConsole.hpp"
#include "game/mainLoop.hpp"
#include "scripted/scriptedRandom.hpp"

namespace {

constexpr int EXIT_BAD_DRAWS = 2;
constexpr int EXIT_OUT_OF_DRAWS = 3;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: grimdelve-replay DRAWS\n";
    return EXIT_BAD_DRAWS;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << argv[1] << ": cannot be read\n";
    return EXIT_BAD_DRAWS;
  }
  std::ostringstream text;
  text << file.rdbuf();
  ParsedDraws parsed = parseDraws(text.str());
  if (parsed.badLine != 0) {
    std::cerr << argv[1] << ":" << parsed.badLine << ": not a real in [0,1)\n";
    return EXIT_BAD_DRAWS;
  }

  ScriptedRandom random(std::move(parsed.draws));
  // As in the game: a closed input ends the run quietly, a lost screen with 1.
  return runOnTerminal("grimdelve-replay", [&random](Console& console) {
    try {
      playGrimdelve(console, random);
    } catch (const OutOfDraws&) {
      console.flush();  // the screen up to the missing draw comes first
      std::cerr << "out of draws\n";
      return EXIT_OUT_OF_DRAWS;
    }
    return 0;
  });
}
