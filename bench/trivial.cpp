// The yardstick for start-up: a C++ program built with the game's flags and
// runtime that writes a prompt and reads the answer, and nothing more.

#include <unistd.h>

#include <string>

int main() {
  const std::string prompt = "What do you want to do? ";  // on the heap, as the game's strings
  if (::write(1, prompt.data(), prompt.size()) < 0) return 1;
  char c = 0;
  while (::read(0, &c, 1) == 1 && c != '\n') {
  }
  return 0;
}
