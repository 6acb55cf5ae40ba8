#pragma once

#include "console/console.hpp"

// The commands and some advice, then a wait for Enter and a clear screen.
void showHelp(Console& console);
