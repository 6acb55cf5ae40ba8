// grimdelve-bench-measure: runs a program the way the benchmark needs and
// reports what the kernel says about it.
//
//   measure session INPUT PROGRAM [ARGS...]
//     feeds INPUT to the program through a pipe, drains its output from
//     another pipe, and prints: seconds, peak resident KiB, output bytes.
//   measure startup RUNS PROGRAM [ARGS...]
//     starts the program RUNS times and prints the median and the fastest
//     time in milliseconds from the start to its first byte of output (the
//     first prompt), closing its input after that.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid;
  int input;   // the child's standard input, ours to write
  int output;  // the child's standard output, ours to read
};

Child start(char** argv) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::exit(3);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  return {pid, in[1], out[0]};
}

rusage finish(const Child& child, int& status) {
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  return usage;
}

int session(const std::string& inputPath, char** argv) {
  // The child starts before anything is loaded here: a forked child's peak
  // memory counts what its parent held at the fork.
  const auto begin = Clock::now();
  const Child child = start(argv);
  std::thread feeder([&] {
    std::ifstream file(inputPath, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount()) {
      const char* data = block.data();
      std::size_t left = static_cast<std::size_t>(file.gcount());
      while (left > 0) {
        const ssize_t n = write(child.input, data, left);
        if (n <= 0) {
          close(child.input);
          return;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
      }
    }
    close(child.input);
  });
  std::vector<char> buffer(1 << 16);
  unsigned long long outputBytes = 0;
  for (ssize_t n; (n = read(child.output, buffer.data(), buffer.size())) > 0;) outputBytes += n;
  int status = 0;
  const rusage usage = finish(child, status);
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  feeder.join();
  close(child.output);
  std::printf("seconds=%.4f maxrss_kib=%ld output_bytes=%llu exit=%d\n", seconds, usage.ru_maxrss,
              outputBytes, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

int startup(int runs, char** argv) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto begin = Clock::now();
    const Child child = start(argv);
    char byte = 0;
    if (read(child.output, &byte, 1) != 1) return 4;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    close(child.input);
    char sink[4096];
    while (read(child.output, sink, sizeof sink) > 0) {
    }
    close(child.output);
    int status = 0;
    finish(child, status);
  }
  std::sort(times.begin(), times.end());
  std::printf("median_ms=%.3f fastest_ms=%.3f\n", times[times.size() / 2], times.front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "session") return session(argv[2], argv + 3);
  if (argc >= 4 && std::string(argv[1]) == "startup") return startup(std::atoi(argv[2]), argv + 3);
  std::cerr << "usage: grimdelve-bench-measure session INPUT PROGRAM [ARGS...]\n"
               "       grimdelve-bench-measure startup RUNS PROGRAM [ARGS...]\n";
  return 2;
}
