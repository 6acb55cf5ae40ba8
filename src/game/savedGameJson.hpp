#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/savedGame.hpp"

// A saved game's file in the terms of the page's script, JSON, so that the
// page writes and reads the very file that the terminal does, through the
// same code, and refuses a bad one in the same words.

// A reading as JSON: {"seed":42,"lines":["n","g"]} for a game, or
// {"problem":"the sentence"} for none. A byte of a line that is no part of a
// UTF-8 character, which no JSON string can hold, comes as U+FFFD.
std::string savedGameReadingJson(const SavedGameReading& reading);

// Appends text as a JSON string: quotes and backslashes escaped, control
// characters as \u00XX, bytes that are no UTF-8 as U+FFFD. The page's one
// way of writing a string for JavaScript.
void appendJsonString(std::string& out, std::string_view text);

// The strings of a JSON array of strings, as JSON.stringify writes an array
// of the page's lines, each as UTF-8; nothing for any other text. A lone
// surrogate, which UTF-8 cannot hold, comes as U+FFFD.
std::optional<std::vector<std::string>> stringsFromJson(std::string_view json);
