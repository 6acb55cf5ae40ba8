#pragma once

#include <array>
#include <string_view>

#include "game/gameState.hpp"

// The names every game starts with, object 1 first.
extern const std::array<std::string_view, OBJECT_COUNT> INITIAL_OBJECT_NAMES;

// What object 8 is called once the glue has joined the halves.
inline constexpr std::string_view SCEPTER_OF_WAR_NAME = "Scepter of War";
