#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

// The rows of the screen that the game was made for; a resumed game shows
// this many of the screen as it stood, the question on the last.
inline constexpr std::size_t SCREEN_ROWS = 25;

// Plays a run onto the player's console that is kept line by line, and may
// go on from lines kept before.
//
// A resumed run first replays the saved lines without showing anything,
// keeping the screen as it would have stood: what was written since the last
// clear, each typed line after its question as the terminal echoed it,
// without the bells that sounded then. At the first question that the saved
// lines leave open, that screen is shown on the player's console and the
// game goes on there. From then on each line the player types is handed to
// the recorder before the game gets it, so a line is kept before the game
// answers it; a recorder that cannot keep it throws, and the game never
// answers.
class ResumingConsole final : public LineConsole {
 public:
  using Recorder = std::function<void(std::string_view typed)>;
  // The saved lines, asked for one at a time as the game reads them: the
  // next, valid until the next call, or nothing once all are replayed. So
  // a run of any length is replayed in the same room.
  using SavedLines = std::function<std::optional<std::string_view>()>;

  // No saved lines (an empty function) for a new run, which starts on the
  // player's console at once; saved lines that give nothing at once are a
  // saved run that ended no question.
  ResumingConsole(LineConsole& player, Recorder record, SavedLines savedLines);

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  void flush() override;

  // True while the game has asked nothing that the saved lines leave open:
  // once the game has ended, a run that was never taken over by the player.
  bool replaying() const { return replaying_; }

 private:
  std::string_view readLine() override;
  // What the player is shown on taking over: the last SCREEN_ROWS rows of
  // the screen as it stands in the replay.
  std::string screenAsItStands() const;
  void keep(std::string_view text);

  LineConsole& player_;
  Recorder record_;
  SavedLines savedLines_;
  bool replaying_;
  // The replay's screen since its last clear, cut short from the front now
  // and then, so that a long run never holds more than a few screens.
  std::string kept_;
  std::size_t keptLineEnds_ = 0;
};
