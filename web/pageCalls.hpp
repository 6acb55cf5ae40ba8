#pragma once

#include <string>
#include <string_view>

#include "pageOutput.hpp"

// The console's calls into the page, through the hooks of Module.page that
// game.js's startGame hands each instance. They are written, with their
// contracts, in pageBoundary.cpp, beside every other call between the game
// and the page.
namespace pageCalls {

// Everything written since the last call, with its passages, drawings and
// bell.
void showText(const PageOutput& output);

// The question of the read to come, as pageQuestionJson writes it.
void expect(std::string_view questionJson);

void clearScreen();

// Waits (Asyncify) for the next line the player sends and puts its bytes in
// line; aborts the game, a fault the page hears of from runGame, when the
// page has no line to give or the game no room for it.
void nextLine(std::string& line);

}  // namespace pageCalls
