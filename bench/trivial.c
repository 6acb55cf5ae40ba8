/* The floor of start-up: a C program that writes a prompt and reads the
   answer, and nothing more. It needs no more than the C library, which every
   program on the system loads. */

#include <unistd.h>

int main(void) {
  static const char PROMPT[] = "What do you want to do? ";
  if (write(1, PROMPT, sizeof PROMPT - 1) < 0) return 1;
  char c = 0;
  while (read(0, &c, 1) == 1 && c != '\n') {
  }
  return 0;
}
