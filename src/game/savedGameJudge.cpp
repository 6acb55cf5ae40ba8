#include "game/savedGameJudge.hpp"

#include <optional>
#include <utility>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/mainLoop.hpp"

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

SavedGameJudgement judgeReplay(SavedGameReader& reader, ReplayStop stop) {
  const auto judged = [&reader](SavedGameVerdict verdict, std::string sentence) {
    return SavedGameJudgement{verdict, std::move(sentence), reader.seed(), reader.typedLinesRead()};
  };
  if (!reader.problem().empty()) return judged(SavedGameVerdict::UNREADABLE, reader.problem());
  if (stop == ReplayStop::LINES_RAN_OUT) return judged(SavedGameVerdict::GOES_ON, "");

  // Whatever the file holds after the game's end is read to the end all
  // the same, so that a line that cannot be read is named first.
  const std::uint64_t reached = reader.typedLinesRead();
  if (!reader.nextTypedLine()) {
    if (!reader.problem().empty()) return judged(SavedGameVerdict::UNREADABLE, reader.problem());
    return judged(SavedGameVerdict::OVER,
                  "the game in " + quoted(reader.fileName()) +
                      " is over; to play another, name a new file: grimdelve --game NEW-FILE");
  }
  while (reader.nextTypedLine()) {
  }
  if (!reader.problem().empty()) return judged(SavedGameVerdict::UNREADABLE, reader.problem());
  return judged(SavedGameVerdict::LINES_PAST_END,
                unreachableLineProblem(reader.fileName(), reached));
}
