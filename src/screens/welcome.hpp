#pragma once

#include <string_view>

#include "console/console.hpp"

// The title, the notice and, on request, the story; ends on a clear screen.
void showWelcome(Console& console);
