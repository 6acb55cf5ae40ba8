#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the game writes between two reads, gathered to go to the page in one
// piece, with where its passages lie. The text is kept exactly as written,
// so the page's transcript stays the terminal's bytes; the passages go
// beside it, never inside it.
class PageOutput {
 public:
  void write(std::string_view text) { text_.append(text); }
  void writeChar(char c) { text_.push_back(c); }
  void beginPassage() { marks_.push_back(text_.size()); }
  void endPassage() { marks_.push_back(text_.size()); }

  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }

  // The start and the end of each passage, in pairs, as offsets into the
  // text counted in UTF-16 code units, as the page's strings count them.
  // A passage still open runs to the end of the text.
  std::vector<std::uint32_t> passageBounds() const;

  // Empties it for what comes next; a passage still open goes on from the
  // start of that.
  void clear();

 private:
  std::string text_;
  std::vector<std::size_t> marks_;  // byte offsets: a start, its end, the next start...
};
