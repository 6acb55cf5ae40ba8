#include "game/savedGameJudge.hpp"

#include <optional>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/mainLoop.hpp"

namespace {

// The game asked for a line that the file does not hold: it stands at a
// question, where the player takes over.
struct AtOpenQuestion {};
// The file's next line cannot be read; the reader says why.
struct CannotReadOn {};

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
    if (!reader_.problem().empty()) throw CannotReadOn{};
    throw AtOpenQuestion{};
  }

  SavedGameReader& reader_;
};

SavedGameJudgement unreadable(const SavedGameReader& reader) {
  return {SavedGameVerdict::UNREADABLE, reader.problem(), reader.seed(), reader.typedLinesRead()};
}

}  // namespace

SavedGameJudgement judgeSavedGame(const SavedGameBytes& bytes, std::string_view fileName) {
  SavedGameReader reader(bytes, fileName);
  if (!reader.readHeader()) return unreadable(reader);
  try {
    UnseenReplay replay(reader);
    MersenneRandom random(reader.seed());
    playGrimdelve(replay, random);
  } catch (const AtOpenQuestion&) {
    return {SavedGameVerdict::GOES_ON, "", reader.seed(), reader.typedLinesRead()};
  } catch (const CannotReadOn&) {
    return unreadable(reader);
  }

  // The game has ended. Whatever the file holds after that is read to its
  // end all the same, so that a line that cannot be read is named first.
  const std::uint64_t reached = reader.typedLinesRead();
  if (!reader.nextTypedLine()) {
    if (!reader.problem().empty()) return unreadable(reader);
    return {SavedGameVerdict::OVER,
            "the game in " + quoted(fileName) +
                " is over; to play another, name a new file: grimdelve --game NEW-FILE",
            reader.seed(), reached};
  }
  while (reader.nextTypedLine()) {
  }
  if (!reader.problem().empty()) return unreadable(reader);
  return {SavedGameVerdict::LINES_PAST_END, unreachableLineProblem(fileName, reached),
          reader.seed(), reached};
}
