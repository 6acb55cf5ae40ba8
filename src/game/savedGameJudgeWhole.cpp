#include <optional>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGameJudge.hpp"

// The judgement of a file held whole in memory, apart from the replay's own
// judgement: its replay stops by throwing, and the page, which is compiled
// without exceptions and judges a file as it reads it, never builds it.

namespace {

// The game asked for a line that the reader did not give.
struct LinesRanOut {};

// The console of a replay that nobody sees: nothing is shown, and the
// typed lines come from the file.
class UnseenReplay final : public LineConsole {
 public:
  explicit UnseenReplay(SavedGameReader& reader) : reader_(reader) {}

  void write(std::string_view /*text*/) override {}
  void writeChar(char /*c*/) override {}
  void endLine() override {}
  void clearScreen() override {}
  void flush() override {}

 private:
  std::string_view readLine() override {
    if (const std::optional<std::string_view> typed = reader_.nextTypedLine()) return *typed;
    throw LinesRanOut{};
  }

  SavedGameReader& reader_;
};

}  // namespace

SavedGameJudgement judgeSavedGame(const SavedGameBytes& bytes, std::string_view fileName) {
  SavedGameReader reader(bytes, fileName);
  if (!reader.readHeader()) return judgeReplay(reader, ReplayStop::LINES_RAN_OUT);
  try {
    UnseenReplay replay(reader);
    MersenneRandom random(reader.seed());
    playGrimdelve(replay, random);
  } catch (const LinesRanOut&) {
    return judgeReplay(reader, ReplayStop::LINES_RAN_OUT);
  }
  return judgeReplay(reader, ReplayStop::GAME_ENDED);
}
