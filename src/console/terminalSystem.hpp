#pragma once

#include <cstddef>

// The terminal console's calls into the operating system. Each system has
// one source file of its own that answers them, and the build takes the one
// for the system it builds for, so nothing else needs to know which it is.

// Waits for input and reads what there is of it into the buffer; 0 once the
// input has closed or is not there at all.
std::size_t readInput(int fd, char* buffer, std::size_t size);

// Writes every byte, waiting as long as the reader needs. Gives 0 once all
// is out, otherwise the cause (an errno value) of the write that failed.
int writeOutput(int fd, const char* bytes, std::size_t size);

// Whether the descriptor is a terminal that a person is looking at.
bool isTerminal(int fd);
