#pragma once

#include <cstddef>
#include <string_view>

// The terminal console's calls into the operating system. Each system has
// one source file of its own that answers them (terminalPosix.cpp,
// terminalWindowsCalls.cpp), and the build takes the one for the system it
// builds for, so nothing else needs to know which it is.

// How the screen is cleared: not at all into a pipe or a file, where the
// output stays plain text; by escape codes on a terminal that reads them;
// by the system's own call on a console that does not.
enum class ClearBy { NOTHING, ESCAPE_CODES, SYSTEM };

// What the screen behind the output takes, settled once when it is readied.
struct ScreenSetup {
  ClearBy clear;
  // What stands for the PC's full block: the block itself, or a stand-in of
  // one column where the screen's font would draw the block two wide.
  std::string_view fullBlock;
};

// Readies the input and the screen for the game. Whatever this changes of
// the system's own settings comes back when the program ends, Ctrl-C
// included.
ScreenSetup prepareTerminal(int inputFd, int outputFd);

// The game is over and all of its output is out: puts back what
// prepareTerminal changed, after holding a window that would close with the
// program until the player has read it.
void leaveTerminal(int inputFd, int outputFd);

// Blanks the screen and puts the cursor at the top left, for ClearBy::SYSTEM.
void clearBySystem(int outputFd);

// Waits for input and reads what there is of it into the buffer; 0 once the
// input has closed, is not there at all, or the player typed its end.
std::size_t readInput(int fd, char* buffer, std::size_t size);

// Writes every byte, waiting as long as the reader needs. Gives 0 once all
// is out, otherwise the cause (an errno value) of the write that failed.
int writeOutput(int fd, const char* bytes, std::size_t size);
