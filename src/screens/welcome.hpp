#pragma once

#include <string_view>

#include "console/console.hpp"

inline constexpr std::string_view VERSION_TEXT = "version 2.00";

// The title, the notice and, on request, the story; ends on a clear screen.
void showWelcome(Console& console);
