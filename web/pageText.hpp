#pragma once

#include <string>
#include <string_view>

// Typed lines as the page's strings hold them. The game reads a line as
// bytes, and a line may hold bytes of no UTF-8 character (a file made
// elsewhere, a line cut in the middle of a character); a page's string is
// UTF-16 and has no room for them. Each such byte travels as the lone low
// surrogate U+DC00 plus the byte, which no well-formed text holds, so that
// a line goes to the page and back byte for byte, through the page's
// records too (JSON keeps a lone surrogate as an escape).

// The page's string of a line's bytes.
std::u16string pageTextOf(std::string_view bytes);

// The bytes of a page's string: every character as UTF-8, each escaped byte
// as itself, and any other lone surrogate as U+FFFD.
std::string bytesOfPageText(std::u16string_view text);

// Appends a line's bytes as a JSON string of its page string: quotes,
// backslashes and control characters escaped, each byte of no character as
// its surrogate's \u escape.
void appendPageJsonString(std::string& out, std::string_view bytes);
