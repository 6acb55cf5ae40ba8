// The boundary between the game and the page, whole: every call from the
// game into the page, through the hooks of the one object Module.page that
// game.js's startGame hands each instance (each hook a page leaves out is
// silent there), and every export the page calls. Text goes to the page as
// UTF-8 with its length; typed lines cross as the page's strings
// (pageText.hpp), as UTF-16 code units with their counts.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/random.hpp"
#include "game/deathCause.hpp"
#include "game/mainLoop.hpp"
#include "game/savedGame.hpp"
#include "game/savedGameJson.hpp"
#include "game/savedGameJudge.hpp"
#include "game/version.hpp"
#include "mapWatch.hpp"
#include "pageCalls.hpp"
#include "pageText.hpp"
#include "screens/endingTexts.hpp"
#include "webConsole.hpp"
#include "world/roomPresentation.hpp"

// ---- The calls into the page: Module.page's hooks

// showText(text, passages, bell): everything the game wrote since the last
// call, exactly the terminal's bytes but for the bell, in one piece before
// each read and each clear. bell is true when the game rang it in that text.
// passages lists, in order, the passages in it as {start, end} and its
// drawings as {start, end, drawing}, offsets into text as text.slice takes
// them (often []). A passage is whole lines of prose, at most 65 columns
// each, that the game broke only to fit its console: a narrower screen may
// join them into one paragraph. A drawing (the tombstone) is lines that keep
// their columns, heard by its words, drawing. start is where the first line
// begins; a passage's end is just past its last line's "\n", a drawing's
// just before it. Marks never nest nor touch a read or a clear. Everything
// outside them is meant line by line: the ways, the objects, the questions.
// clang-format off
EM_JS(void, showOnPage,
      (const char* text, std::size_t length, const std::uint32_t* bounds, std::size_t count,
       bool bell, const std::uint32_t* drawingBounds, const char* words, std::size_t wordsLength,
       std::size_t drawingCount), {
  const marks = [];
  for (let i = 0; i < count; i += 1) {
    marks.push({ start: HEAPU32[(bounds >> 2) + 2 * i], end: HEAPU32[(bounds >> 2) + 2 * i + 1] });
  }
  const allWords = drawingCount > 0 ? UTF8ToString(words, wordsLength).split("\n") : [];
  for (let i = 0; i < drawingCount; i += 1) {
    const start = HEAPU32[(drawingBounds >> 2) + 2 * i];
    const end = HEAPU32[(drawingBounds >> 2) + 2 * i + 1];
    marks.push({ start: start, end: end, drawing: allWords[i] });
  }
  marks.sort(function(a, b) { return a.start - b.start; });
  Module.page.showText(UTF8ToString(text, length), marks, bell);
});

// expect(question): at every read that asks nextLine, each asking again
// after a refusal included, after the showText that ends with the
// question's text and before nextLine: the question as JSON text, as
// pageQuestionJson writes it ({kind, hint, answers: [{line, label, way},
// ...]}), for the page to parse only for a question the player is to answer.
// A read that lineNow answers is told nothing: a restored run asks
// thousands of questions the page never shows.
EM_JS(void, tellPageQuestion, (const char* json, std::size_t length), {
  Module.page.expect(UTF8ToString(json, length));
});

// clearScreen(): the game clears its screen.
EM_JS(void, clearPage, (), { Module.page.clearScreen(); });

// lineNow(): the next line at once, a string, when the page has one waiting
// that the game may read without leaving its turn (a restored run's, within
// its slice of time), or null: then the game asks nextLine. It saves the
// unwinding and rewinding of the game's stack that each nextLine costs,
// nearly all of a restore's time. The line goes to the heap as nextLine's
// does; null with *length SIZE_MAX when the heap has no room.
EM_JS(char16_t*, lineAtOnce, (std::size_t* length), {
  const line = Module.page.lineNow();
  if (line === null) return 0;
  const at = _malloc(Math.max(2 * line.length, 1));
  HEAPU32[length >> 2] = at === 0 ? 0xffffffff : line.length;
  if (at === 0) return 0;
  for (let i = 0; i < line.length; i += 1) HEAPU16[(at >> 1) + i] = line.charCodeAt(i);
  return at;
});

// nextLine(): a promise of the next line the player sends, a string. The
// game is suspended here (Asyncify) until it settles; a line already waiting
// (a paste, a restored run) may come at once. The line goes to the heap as
// UTF-16 code units, for the caller to free, their count at *length; null
// when the promise failed or the heap has no room.
EM_ASYNC_JS(char16_t*, nextTypedLine, (std::size_t* length), {
  let line;
  try {
    line = await Module.page.nextLine();
  } catch (error) {
    console.warn("GRIMDELVE's page had no line to give:", error);
    return 0;
  }
  const at = _malloc(Math.max(2 * line.length, 1));
  if (at === 0) return 0;
  for (let i = 0; i < line.length; i += 1) HEAPU16[(at >> 1) + i] = line.charCodeAt(i);
  HEAPU32[length >> 2] = line.length;
  return at;
});

// nextPiece(): a promise of the next piece of the file being judged, a
// Uint8Array, empty once the file has ended (or the page no longer wants
// the judgement). The judgement is suspended here (Asyncify) meanwhile, so
// that the page lays out, answers and can cancel between two pieces. The
// piece goes to the heap, for the caller to free, its length at *length;
// null when the promise failed or the heap has no room.
EM_ASYNC_JS(char*, nextFilePiece, (std::size_t* length), {
  let piece;
  try {
    piece = await Module.page.nextPiece();
  } catch (error) {
    console.warn("GRIMDELVE's page had no piece of the file to give:", error);
    return 0;
  }
  const at = _malloc(Math.max(piece.length, 1));
  if (at === 0) return 0;
  HEAPU8.set(piece, at);
  HEAPU32[length >> 2] = piece.length;
  return at;
});

// judged(judgement): the judgement of the file, as JSON: {"seed":42,
// "lines":["n","g"]}, the typed lines of a game that goes on as the page
// keeps them, or {"problem":"..."}, the terminal's one sentence.
EM_JS(void, tellJudgement, (const char* json, std::size_t length), {
  Module.page.judged(UTF8ToString(json, length));
});

// A promise that never settles: a game that waits here waits for good.
EM_ASYNC_JS(void, waitForGood, (), { await new Promise(function() {}); });

// mapStep(step): a step that changes what the map shows (mapWatch.hpp):
// {room, waysNamed, from, direction, died, firstLine()}, the room's first
// line read only if the map wants it, since a restored run takes many steps
// through rooms it knows.
EM_JS(void, showMapStep,
      (int room, const char* line, std::size_t length, int waysNamed, int from, int direction,
       bool died), {
  Module.page.mapStep({
    room: room, waysNamed: waysNamed, from: from, direction: direction, died: died,
    firstLine: function() { return UTF8ToString(line, length); }
  });
});

// endingReached(name) and died(cause): how a game ended, once its text is on
// the screen, for the record of endings found and ways died: the homecoming
// ending's name as the game's table of endings has it ("Beloved king" ...
// "Coward's exile", seventeen in all), or the way the player died ("Drowned
// in the lake", ...: deathCauseName). The names are the record's keys, the
// same in every version. They come for every game the program plays, a
// restored run's replayed games too: the page tells those apart.
EM_JS(void, reportEnding, (const char* name, std::size_t length), {
  Module.page.endingReached(UTF8ToString(name, length));
});
EM_JS(void, reportDeath, (const char* cause, std::size_t length), {
  Module.page.died(UTF8ToString(cause, length));
});

// programEnded(): the program has said its farewell.
EM_JS(void, programEnded, (), { Module.page.programEnded(); });
// clang-format on

namespace pageCalls {

void showText(const PageOutput& output) {
  const std::vector<std::uint32_t> bounds = output.passageBounds();
  const std::vector<PageOutput::Drawing> drawings = output.drawings();
  std::vector<std::uint32_t> drawingBounds;
  std::string words;
  for (const PageOutput::Drawing& drawing : drawings) {
    drawingBounds.push_back(drawing.start);
    drawingBounds.push_back(drawing.end);
    if (!words.empty()) words += '\n';
    words += drawing.words;
  }
  showOnPage(output.text().data(), output.text().size(), bounds.data(), bounds.size() / 2,
             output.bell(), drawingBounds.data(), words.data(), words.size(), drawings.size());
}

void expect(std::string_view questionJson) {
  tellPageQuestion(questionJson.data(), questionJson.size());
}

void clearScreen() { clearPage(); }

bool lineAtOnce(std::string& line) {
  std::size_t length = 0;
  char16_t* typed = ::lineAtOnce(&length);
  if (typed == nullptr && length == SIZE_MAX) std::abort();
  if (typed == nullptr) return false;
  line = bytesOfPageText({typed, length});
  std::free(typed);
  return true;
}

void nextLine(std::string& line) {
  std::size_t length = 0;
  char16_t* typed = nextTypedLine(&length);
  // Left waiting, the game would never be heard of again: a fault of this
  // game instead, which the page hears of from runGame.
  if (typed == nullptr) std::abort();
  line = bytesOfPageText({typed, length});
  std::free(typed);
}

void nextFilePiece(std::string& piece) {
  std::size_t length = 0;
  char* bytes = ::nextFilePiece(&length);
  if (bytes == nullptr) std::abort();
  piece.assign(bytes, length);
  std::free(bytes);
}

}  // namespace pageCalls

namespace {

// How the page names each verdict (savedGameJudge.hpp).
constexpr std::string_view VERDICT_NAMES[] = {"goes on", "over", "lines past end", "unreadable"};

// The judgement to the page: the verdict; this game's version, and the one
// that the file names where it is another, which tells a link of another
// version from a damaged one; the sentence of a file that cannot be gone on with; and
// the seed and the lines of a game that replays whole, to go on with or,
// once over, to watch.
void sendJudgement(const SavedGameJudgement& judgement, const SavedGameReader& reader,
                   std::string& lines) {
  std::string json = "{\"verdict\":";
  appendJsonString(json, VERDICT_NAMES[static_cast<std::size_t>(judgement.verdict)]);
  json += ",\"version\":";
  appendJsonString(json, VERSION_NUMBER);
  if (!reader.version().empty() && reader.version() != VERSION_NUMBER) {
    json += ",\"otherVersion\":";
    appendJsonString(json, reader.version());
  }
  if (judgement.verdict != SavedGameVerdict::GOES_ON) {
    json += ",\"problem\":";
    appendJsonString(json, judgement.sentence);
  }
  if (judgement.verdict == SavedGameVerdict::GOES_ON ||
      judgement.verdict == SavedGameVerdict::OVER) {
    if (lines.empty()) lines = ",";
    lines.front() = '[';
    json += ",\"seed\":" + std::to_string(reader.seed()) + ",\"lines\":" + lines + "]";
  }
  json += '}';
  tellJudgement(json.data(), json.size());
}

}  // namespace

void pageCalls::linesRanOut(FileReplay& replay) {
  sendJudgement(judgeReplay(replay.reader, ReplayStop::LINES_RAN_OUT), replay.reader, replay.lines);
  waitForGood();
}

namespace {

// Watches the game for the page: its map, and how each game ends.
class PageWatch final : public MapWatch {
 public:
  void endingShown(Ending ending) override {
    const std::string_view name = endingText(ending).name;
    reportEnding(name.data(), name.size());
  }
  void playerDied(DeathCause cause) override {
    const std::string_view name = deathCauseName(cause);
    reportDeath(name.data(), name.size());
  }

 protected:
  void report(const MapStep& step) override {
    showMapStep(step.room, step.firstLine.data(), step.firstLine.size(), step.waysNamed, step.from,
                step.direction, step.died);
  }
};

// The text an export answers with, kept for the page to read until the
// next: the page needs no free, and reads it with its length.
std::string answerText;

const char* answer(std::string text) {
  answerText = std::move(text);
  return answerText.c_str();
}

// count typed lines, their code units one after another at text, the count
// of each at lengths, each cut as the game would have cut it on reading it.
std::vector<std::string> typedLinesOf(const char16_t* text, const std::uint32_t* lengths,
                                      std::size_t count) {
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines.emplace_back(typedText(bytesOfPageText({text, lengths[i]})));
    text += lengths[i];
  }
  return lines;
}

}  // namespace

// ---- The exports the page calls (game.js and gameFile.js)

extern "C" {

// The whole program, as the terminal's grimdelve --seed N runs it: the same
// generator from the same seed, so the same typed lines play the same game.
// Called only through game.js's runGame, which hears of its end and of any
// fault it comes to, however many questions later.
EMSCRIPTEN_KEEPALIVE void playGrimdelveInPage(std::uint32_t seed) {
  {
    MersenneRandom random(seed);
    WebConsole console;
    PageWatch watch;
    playGrimdelve(console, random, &watch);
  }
  programEnded();
}

// What the page takes from the game rather than saying it again, as one
// JSON object: the version a saved run must match to be replayed, the words
// of the ways, in direction order, the names of the homecoming endings, in
// the order of the table of endings, and the names of the ways of dying, for
// the page's record of those found.
// An answer in text (see grimdelveAnswerLength).
EMSCRIPTEN_KEEPALIVE const char* grimdelveFacts() {
  std::string text = "{\"version\":";
  appendJsonString(text, VERSION_NUMBER);
  text += ",\"directions\":[";
  for (Direction d = 1; d <= DIRECTION_COUNT; ++d) {
    if (d > 1) text += ',';
    appendJsonString(text, directionWord(d));
  }
  text += "],\"endings\":[";
  for (int e = 0; e < ENDING_COUNT; ++e) {
    if (e > 0) text += ',';
    appendJsonString(text, endingText(static_cast<Ending>(e)).name);
  }
  text += "],\"deaths\":[";
  // Every way after NONE, in order: the first without a name is past the last.
  for (int c = static_cast<int>(DeathCause::NONE) + 1;; ++c) {
    const std::string_view name = deathCauseName(static_cast<DeathCause>(c));
    if (name.empty()) break;
    if (text.back() != '[') text += ',';
    appendJsonString(text, name);
  }
  return answer(text + "]}");
}

// The seed that a text of the page's address names (UTF-8, length bytes),
// by the rule of the command line's --seed; -1 when it names none.
EMSCRIPTEN_KEEPALIVE double grimdelveSeed(const char* text, std::size_t length) {
  const std::optional<std::uint32_t> seed = parseSeed({text, length});
  return seed ? static_cast<double>(*seed) : -1.0;
}

// The saved game's file, the same file that grimdelve --game keeps (see
// savedGame.hpp), written and read here so that the page and the terminal
// agree on every byte and every refusal. Typed lines cross as the page's
// strings (pageText.hpp): handed over as UTF-16 code units with their
// counts, handed back as JSON strings.

// The text of a file of this version for the game of the seed: count typed
// lines, their code units one after another at text, the count of each at
// lengths. Lines should be as the game read them; one that cannot be
// (longer than 255 bytes, or with an Esc) is cut as the game would have cut
// it, so that the file always reads back. The page reads it as UTF-8 text
// of grimdelveAnswerLength() bytes at the address returned.
EMSCRIPTEN_KEEPALIVE const char* grimdelveEncodeSavedGame(std::uint32_t seed, const char16_t* text,
                                                          const std::uint32_t* lengths,
                                                          std::size_t count) {
  return answer(
      encodeSavedGame({std::string(VERSION_NUMBER), seed, typedLinesOf(text, lengths, count)}));
}

// The lines that the file of grimdelveEncodeSavedGame gives these typed
// lines after its header, each with its line end, so that the page's record
// of a game grows by a line as the player types one instead of being
// written anew.
EMSCRIPTEN_KEEPALIVE const char* grimdelveEncodeTypedLines(const char16_t* text,
                                                           const std::uint32_t* lengths,
                                                           std::size_t count) {
  std::string lines;
  for (const std::string& typed : typedLinesOf(text, lengths, count)) lines += savedGameLine(typed);
  return answer(std::move(lines));
}

// The game a saved game's whole text holds (UTF-8, length bytes), read as
// the terminal reads a file but not replayed: the page's own record of a
// game, which a replay judged when it was written. As JSON: {"seed":42,
// "lines":["n","g"]}, the lines as the page keeps them, or {"problem":
// "..."}, the reader's sentence naming the file fileName (UTF-8, nameLength
// bytes).
EMSCRIPTEN_KEEPALIVE const char* grimdelveReadSavedGame(const char* text, std::size_t length,
                                                        const char* fileName,
                                                        std::size_t nameLength) {
  bool given = false;
  SavedGameReader reader(
      [&given, text, length] {
        const std::string_view piece = given ? std::string_view{} : std::string_view{text, length};
        given = true;
        return piece;
      },
      {fileName, nameLength});
  std::string json = "{\"seed\":";
  if (reader.readHeader()) {
    json += std::to_string(reader.seed()) + ",\"lines\":[";
    while (const std::optional<std::string_view> typed = reader.nextTypedLine()) {
      if (json.back() != '[') json += ',';
      appendPageJsonString(json, *typed);
    }
    json += "]}";
  }
  if (reader.problem().empty()) return answer(std::move(json));
  json = "{\"problem\":";
  appendJsonString(json, reader.problem());
  return answer(json + "}");
}

// Judges a saved game's file as the terminal's grimdelve --game does
// (savedGameJudge.hpp), its pieces coming from the page's nextPiece hook:
// read and replayed unseen as they come, in the room of one piece and one
// line, so a file of any size costs the same. The file is named by the
// UTF-8 fileName of nameLength bytes. The page hears the judgement through
// its judged hook. The call suspends at each piece, and for good once a
// game that goes on asks for a line the file does not have: the page makes
// it through game.js's judgeFile, on an instance of its own.
EMSCRIPTEN_KEEPALIVE void grimdelveJudgeSavedGame(const char* fileName, std::size_t nameLength) {
  std::string piece;
  SavedGameReader reader(
      [&piece] {
        pageCalls::nextFilePiece(piece);
        return std::string_view(piece);
      },
      {fileName, nameLength});
  pageCalls::FileReplay replay{reader, {}};
  if (!reader.readHeader()) {
    sendJudgement(judgeReplay(reader, ReplayStop::LINES_RAN_OUT), reader, replay.lines);
    return;
  }
  {
    WebConsole console(replay);
    MersenneRandom random(reader.seed());
    playGrimdelve(console, random);
  }
  sendJudgement(judgeReplay(reader, ReplayStop::GAME_ENDED), reader, replay.lines);
}

// What the game keeps of a line the player typed, as the page's string in
// JSON: the line of length code units at text, as the console cuts it.
EMSCRIPTEN_KEEPALIVE const char* grimdelveTypedLine(const char16_t* text, std::size_t length) {
  std::string json;
  appendPageJsonString(json, typedText(bytesOfPageText({text, length})));
  return answer(json);
}

// The length in bytes of the text that the last export answering in text
// gave; that text stays until the next such export.
EMSCRIPTEN_KEEPALIVE std::size_t grimdelveAnswerLength() { return answerText.size(); }
}
