#pragma once

#include <string_view>

#include "console/console.hpp"

inline constexpr std::string_view VERSION_TEXT = "version 2.00";
// The number alone, as --version gives it.
inline constexpr std::string_view VERSION_NUMBER = VERSION_TEXT.substr(VERSION_TEXT.find(' ') + 1);
inline constexpr std::string_view COPYRIGHT = "Copyright 2026 The GRIMDELVE developers";

// The title, the notice and, on request, the story; ends on a clear screen.
void showWelcome(Console& console);
