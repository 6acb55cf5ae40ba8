// grimdelve-bench-floor CHUNKS: the floor of the benchmark. It reads the
// session's lines as the game's console does (raw reads into a buffer) and
// before each one writes, in one call, as many bytes as the game wrote there;
// it does nothing else. The game can be no faster than this.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::array<char, 4096> input;
std::size_t inputStart = 0;
std::size_t inputEnd = 0;

bool readLine() {
  for (;;) {
    if (inputStart == inputEnd) {
      const ssize_t n = ::read(0, input.data(), input.size());
      if (n <= 0) return false;
      inputStart = 0;
      inputEnd = static_cast<std::size_t>(n);
    }
    const void* newline = std::memchr(input.data() + inputStart, '\n', inputEnd - inputStart);
    if (newline != nullptr) {
      inputStart = static_cast<std::size_t>(static_cast<const char*>(newline) - input.data()) + 1;
      return true;
    }
    inputStart = inputEnd;
  }
}

void writeBytes(const std::string& filler, std::uint64_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(1, filler.data() + done, count - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: grimdelve-bench-floor CHUNKS\n";
    return 2;
  }
  // 32-bit little-endian counts, read whole so that the floor spends
  // nothing on them during the session.
  std::ifstream file(argv[1], std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(file)), {});
  std::vector<std::uint32_t> chunks(raw.size() / 4);
  std::memcpy(chunks.data(), raw.data(), chunks.size() * 4);
  std::uint32_t largest = 0;
  for (const std::uint32_t n : chunks) largest = std::max(largest, n);
  std::string filler(largest, 'x');
  for (std::size_t i = 79; i < filler.size(); i += 80) filler[i] = '\n';

  for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
    writeBytes(filler, chunks[i]);
    if (!readLine()) return 0;
  }
  if (!chunks.empty()) writeBytes(filler, chunks.back());
  return 0;
}
