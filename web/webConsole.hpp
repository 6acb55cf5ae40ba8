#pragma once

#include <optional>
#include <string>

#include "console/console.hpp"
#include "pageCalls.hpp"
#include "pageOutput.hpp"

// The console of the browser's page: text goes to the page's screen, typed
// lines come from the page's field (pageCalls.hpp). A read suspends the game
// (Asyncify) until the player sends a line, so the game keeps its blocking
// questions. The page is also told where the passages and the drawings lie
// in the text, when the bell rings, and what each question accepts, so that
// it can let prose flow, keep the tombstone whole and offer the answers as
// buttons.
//
// It also replays a saved game's file unseen, for the page's judgement of
// the file: shown nothing, told nothing, its lines read from the file. It is
// the one console of the page's build, so that the game's calls to its
// console stay direct ones, which keeps Asyncify to the calls on the way to
// a read.
class WebConsole final : public LineConsole {
 public:
  WebConsole() = default;
  // Unseen, with its lines from the file of replay, each also kept there.
  explicit WebConsole(pageCalls::FileReplay& replay) : replay_(&replay) {}
  ~WebConsole() override;
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  void write(std::string_view text) override;
  void writeChar(char c) override;
  void endLine() override;
  void clearScreen() override;
  void flush() override;
  void expect(const Question& question) override;
  void beginPassage() override;
  void endPassage() override;
  void beginDrawing(std::string_view words) override;
  void endDrawing() override;

 private:
  // The next typed line as the terminal would have kept it, valid until the
  // next read.
  std::string_view readLine() override;

  // Output collects here and goes to the page in one piece before every read.
  PageOutput output_;
  std::string line_;  // the last line read, its room kept from line to line
  // The question of the read to come, told to the page only if it waits.
  std::optional<Question> question_;
  pageCalls::FileReplay* replay_ = nullptr;
};
