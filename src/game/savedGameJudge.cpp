#include "game/savedGameJudge.hpp"

#include <utility>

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
