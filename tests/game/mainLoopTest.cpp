#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainLoop.hpp"
#include "scripted/scriptedConsole.hpp"
#include "scripted/scriptedRandom.hpp"
#include "support/testSupport.hpp"

namespace {

// 0.9 for every draw of a setup: the dragon in the twisty maze (46) and
// objects 1 to 12 there too, so the start room is bare.
const std::vector<double> SETUP(15, 0.9);

// Draws for a setup followed by dragon steps that all keep it where it is.
std::vector<double> setupThenStays(int steps) {
  std::vector<double> draws = SETUP;
  draws.insert(draws.end(), steps, 0.0);
  return draws;
}

// Plays the whole program; every typed line and every draw must be used.
std::string play(const std::vector<std::string>& lines, const std::vector<double>& draws) {
  ScriptedConsole console(lines);
  ScriptedRandom random(draws);
  playGrimdelve(console, random);
  EXPECT_EQ(console.linesLeft(), 0u);
  EXPECT_EQ(random.drawsLeft(), 0u) << "the dragon moved a different number of times";
  return console.screen();
}

// The screen from the first command prompt on: what follows the welcome.
std::string afterWelcome(const std::string& screen) {
  const auto start = screen.find("What do you want to do? ");
  EXPECT_NE(start, std::string::npos);
  return screen.substr(start);
}

std::string quitFlood() {
  std::string flood;
  for (int i = 0; i < 20; ++i) {
    flood += "Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! Quitter!! Quitter!!\n";
  }
  return flood;
}

TEST(MainLoop, QuitFloodsTheScreenAndTheQuitterMayLeave) {
  const std::string screen = play({"n", "q", "n"}, SETUP);
  EXPECT_EQ(afterWelcome(screen), "What do you want to do? q\nQUIT\n" + quitFlood() +
                                      "Do want to attempt the difficult task again, Quitter? n\n"
                                      "\nI don't blame you for stopping.\n");
  for (const std::string& line : splitLines(quitFlood())) EXPECT_EQ(line.size(), 79u);
}

TEST(MainLoop, ThePlayAgainQuestionTakesOnlyYOrNByTheFirstLetter) {
  std::vector<double> draws = SETUP;
  draws.insert(draws.end(), SETUP.begin(), SETUP.end());
  const std::string screen = play({"n", "q", " y", "", "1", "yes", "Q", "nope"}, draws);
  const std::string ask = "Do want to attempt the difficult task again, Quitter? ";
  const std::string refuse = "Answer the question yes or no!<BELL>\n";
  const std::string secondGame = "Some people never learn to stay out of dragon lairs.\n" +
                                 roomScreen(START_ROOM) + "You may go: north south \n\n" +
                                 "The objects here are: nothing\n\n";
  EXPECT_EQ(afterWelcome(screen), "What do you want to do? q\nQUIT\n" + quitFlood() + ask + " y\n" +
                                      refuse + ask + "\n" + refuse + ask + "1\n" + refuse + ask +
                                      "yes\n" + secondGame + "What do you want to do? Q\nQUIT\n" +
                                      quitFlood() + ask +
                                      "nope\n\nI don't blame you for stopping.\n");
}

TEST(MainLoop, WalkingHomeEndsTheGameAtOnceWithoutADragonStep) {
  const std::string screen = play({"n", "s", "n"}, SETUP);
  const std::string walk = "What do you want to do? s\nGO SOUTH\n\n" + roomScreen(HOME_ROOM) + "\n";
  ASSERT_EQ(afterWelcome(screen).substr(0, walk.size()), walk);
  const std::string farewell = "Would you like to play again? n\n\nI hope you enjoyed yourself!\n";
  ASSERT_GE(screen.size(), farewell.size());
  EXPECT_EQ(screen.substr(screen.size() - farewell.size()), farewell);
  EXPECT_EQ(screen.find("You may go:", screen.find(walk)), std::string::npos);
}

TEST(MainLoop, HelpCostsNoTurnButEveryOtherCommandDoes) {
  // HELP, then inventory, look, a refused line (no command), a walk into a
  // wall and QUIT: the dragon steps after inventory, look and the wall only.
  ScriptedConsole console({"n", "h", "", "i", "l", "x", "w", "q", "n"});
  ScriptedRandom random(setupThenStays(4));
  playGrimdelve(console, random);
  EXPECT_EQ(random.drawsTaken(), SETUP.size() + 3);
  EXPECT_EQ(console.linesLeft(), 0u);
}

TEST(MainLoop, ADeathEndsTheGameAndTheDeadMayBeRevived) {
  // Across the mountains to the volcano and east onto the burning sands,
  // without the golden shoes: six dragon steps, then death and no seventh.
  std::vector<double> draws = setupThenStays(6);
  draws.insert(draws.end(), SETUP.begin(), SETUP.end());
  const std::string screen = play({"n", "n", "n", "w", "w", "w", "u", "e", "y", "q", "n"}, draws);
  EXPECT_NE(screen.find(roomScreen(BURNING_SANDS_ROOM)), std::string::npos);
  EXPECT_NE(screen.find("Would you like to be revived? y\n"
                        "Some people never learn to stay out of dragon lairs.\n" +
                        roomScreen(START_ROOM)),
            std::string::npos);
  EXPECT_NE(screen.find(std::string(FULL_BLOCK)), std::string::npos) << "the tombstone";
}

}  // namespace
