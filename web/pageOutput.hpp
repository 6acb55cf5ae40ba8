#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the game writes between two reads, gathered to go to the page in one
// piece, with where its passages lie. The text is kept exactly as written,
// so the page's transcript stays the terminal's bytes, but for the bell,
// which the page rings rather than draws: it goes beside the text, as the
// passages do.
class PageOutput {
 public:
  void write(std::string_view text);
  void writeChar(char c);
  void beginPassage() { marks_.push_back(text_.size()); }
  void endPassage() { marks_.push_back(text_.size()); }
  // A drawing lies wholly between two reads.
  void beginDrawing(std::string_view words);
  void endDrawing();

  bool empty() const { return text_.empty() && !bell_; }
  const std::string& text() const { return text_; }
  // Whether the bell was written since the last clear().
  bool bell() const { return bell_; }

  // The start and the end of each passage, in pairs, as offsets into the
  // text counted in UTF-16 code units, as the page's strings count them.
  // A passage still open runs to the end of the text.
  std::vector<std::uint32_t> passageBounds() const;

  // Each drawing: where it starts and ends, in UTF-16 code units as the
  // passages' bounds, and the words a reader hears for it.
  struct Drawing {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::string words;
  };
  std::vector<Drawing> drawings() const;

  // Empties it for what comes next; a passage still open goes on from the
  // start of that.
  void clear();

 private:
  std::string text_;
  std::vector<std::size_t> marks_;  // byte offsets: a start, its end, the next start...
  bool bell_ = false;
  struct DrawingMarks {
    std::size_t start = 0;  // byte offsets
    std::size_t end = 0;
    std::string words;
  };
  std::vector<DrawingMarks> drawings_;
};
