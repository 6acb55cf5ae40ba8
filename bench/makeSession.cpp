// grimdelve-bench-session COMMANDS SESSION CHUNKS: plays the game with the
// benchmark's seed and a player who keeps going (answers that fit each
// question, some that do not, never QUIT until the end) until COMMANDS
// commands have been given. Writes the typed lines to SESSION and, for the
// floor program, the number of bytes the game writes before each read (and
// after the last) to CHUNKS, as 32-bit little-endian counts.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/benchSeed.hpp"
#include "console/console.hpp"
#include "console/random.hpp"
#include "game/mainLoop.hpp"

namespace {

struct Reply {
  std::string_view questionStart;
  std::vector<std::string_view> lines;  // picked evenly
};

// Movement is most of a real session; the other commands and a refused line
// now and then. No Q: the session ends only when it has enough commands.
const std::vector<Reply> REPLIES = {
    {"What do you want to do? ", {"n",     "s",    "e", "w", "u", "d", "n", "s", "e", "w", "u", "d",
                                  "north", "west", "g", "t", "i", "l", "l", "r", "h", "x", ""}},
    {"Would you like to know the background of this game? ", {"y"}},
    {"Press <RETURN>", {""}},
    {"Do you want to get the ", {"y", "n"}},
    {"Do you want to get rid of the ", {"y", "n", "n"}},
    {"Will you get rid of the ", {"y"}},
    {"Do you want to (A)ttack, (R)un, or (I)gnore the dragon? ", {"a", "r", "i"}},
    {"Which way do you want to go? ", {"n", "s", "e", "w", "u", "d"}},
    {"Enter the number of the weapon you want to use: ", {"1", "2", "3"}},
    {"Would you like to be revived? ", {"y"}},
    {"Do want to attempt the difficult task again, Quitter? ", {"y"}},
    {"Would you like to play again? ", {"y"}},
};

// Keeps what the terminal console would write (no escape codes into a pipe)
// and types the session's lines.
class SessionPlayer final : public LineConsole {
 public:
  SessionPlayer(long commands, std::ofstream& session)
      : commandsWanted_(commands), session_(session) {}

  void write(std::string_view text) override {
    chunk_ += static_cast<std::uint32_t>(text.size());
    const auto end = text.rfind('\n');
    if (end == std::string_view::npos) {
      line_.append(text);
    } else {
      line_.assign(text.substr(end + 1));
    }
  }
  void writeChar(char c) override { write(std::string_view(&c, 1)); }
  void endLine() override { write("\n"); }
  void clearScreen() override {}
  void flush() override {}

  std::vector<std::uint32_t> chunks;
  std::uint32_t lastChunk() const { return chunk_; }
  long commands() const { return commands_; }

 private:
  // The reads themselves are LineConsole's, as every console's are.
  std::string_view readLine() override {
    typed_ = typeLine();
    return typed_;
  }

  std::string typeLine() {
    std::string_view line = "y";  // a question this player does not know
    const bool atCommand = line_ == "What do you want to do? ";
    if (atCommand) ++commands_;
    if (finishing_ > 0) {
      line = atCommand ? "q" : "n";
      if (!atCommand && line_.find('?') == std::string::npos) line = "";
    } else if (atCommand && commands_ >= commandsWanted_) {
      finishing_ = 1;
      line = "q";
    } else {
      for (const Reply& r : REPLIES) {
        if (line_.compare(0, r.questionStart.size(), r.questionStart) == 0) {
          line = r.lines[std::uniform_int_distribution<std::size_t>(0, r.lines.size() - 1)(pick_)];
          break;
        }
      }
    }
    chunks.push_back(chunk_);
    chunk_ = 0;
    line_.clear();
    session_ << line << '\n';
    return std::string(line);
  }

  long commandsWanted_;
  long commands_ = 0;
  int finishing_ = 0;
  std::ofstream& session_;
  std::string line_;  // the line the game is writing: the question
  std::uint32_t chunk_ = 0;
  std::mt19937 pick_{BENCH_SEED};
  std::string typed_;  // the line just typed, kept until the next read
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: grimdelve-bench-session COMMANDS SESSION CHUNKS\n";
    return 2;
  }
  std::ofstream session(argv[2], std::ios::binary);
  SessionPlayer player(std::atol(argv[1]), session);
  MersenneRandom random(BENCH_SEED);
  try {
    playGrimdelve(player, random);
  } catch (const EndOfInput&) {
    std::cerr << "the session player ran out of lines\n";
    return 1;
  }
  std::ofstream chunks(argv[3], std::ios::binary);
  player.chunks.push_back(player.lastChunk());
  for (const std::uint32_t n : player.chunks) {
    const char bytes[4] = {static_cast<char>(n), static_cast<char>(n >> 8),
                           static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
    chunks.write(bytes, 4);
  }
  std::cerr << player.commands() << " commands in " << player.chunks.size() - 1 << " typed lines\n";
  return 0;
}
