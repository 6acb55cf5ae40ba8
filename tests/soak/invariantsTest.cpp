/*
 * Tests the soak-test helpers on their own. InvariantChecker is fed one GameState per step and
 * must pass legal steps and name each broken rule in its InvariantBreach. CheckedConsole must hold
 * writes to eighty columns and bound the output between reads. parseFuzzInput and FuzzRandom must
 * turn fuzzer bytes into typed lines and draws. Each checker case uses a new checker started on
 * freshWorld, because the checker judges every step against the steps before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "scripted/scriptedConsole.hpp"
#include "support/fuzzInput.hpp"
#include "support/invariants.hpp"
#include "support/testSupport.hpp"

namespace {

// A world as a new game may lay it: the treasures at home, the rest in the
// dead end, the dragon in its bedroom.
GameState freshWorld() {
  // Only the three treasures are placed here; everything else stays as makeState leaves it.
  GameState s = makeState();
  for (const ObjectId treasure : {OBJ_COINS, OBJ_RUBY, OBJ_ORB}) {
    s.objectLocation[treasure] = TREASURE_ROOM;
  }
  return s;
}

// The breach that the step raises, or "" when every rule holds.
std::string breachOf(InvariantChecker& checker, const GameState& s) {
  // The breach's text is returned instead of letting the exception end the test, so each case can
  // look for its own fragment.
  try {
    checker.afterStep(s);
  } catch (const InvariantBreach& breach) {
    return breach.what;
  }
  return {};
}

TEST(InvariantChecker, TellsEachBrokenRuleAndLetsEveryLegalStepPass) {
  struct Case {
    const char* name;
    void (*change)(GameState&);
    const char* breach;  // a piece of the message, or "" for a legal step
  };
  const Case CASES[] = {
      {"a command that changes nothing", [](GameState& s) { s.commandLetter = 'I'; }, ""},
      {"the dragon steps to a neighbour", [](GameState& s) { s.dragonRoom = 42; }, ""},
      {"the dragon crosses the lake", [](GameState& s) { s.dragonRoom = 14; }, ""},  // from 32
      {"GET in the objects' room",
       [](GameState& s) {
         // Room 4 is where GET may take the sword and crown; the same carry made from the default
         // room is the "taken from another room" breach.
         s.playerRoom = 4;
         s.commandLetter = 'G';
         s.objectLocation[OBJ_SWORD] = CARRIED;
         s.objectLocation[OBJ_CROWN] = CARRIED;
       },
       ""},
      {"the glue fight kills both",
       [](GameState& s) {
         // The same anger with the player alive is reported under "negative", so here it is legal
         // only together with a death by sinking with the land.
         s.dragonAnger = LAND_DESTROYED;
         s.playerDead = DeathCause::SUNK_WITH_LAND;
         s.dragonKilled = true;
       },
       ""},
      {"the anger stops at the top", [](GameState& s) { s.dragonAnger = INT16_MAX; }, ""},
      {"the dragon in the safe corridor", [](GameState& s) { s.dragonRoom = SAFE_CORRIDOR_ROOM; },
       "barred"},
      {"the dragon jumps across the caves", [](GameState& s) { s.dragonRoom = 5; }, "jumped"},
      {"the player beyond the last room", [](GameState& s) { s.playerRoom = 51; }, "player"},
      {"an object at a location that is none",
       [](GameState& s) { s.objectLocation[OBJ_SHOES] = -2; }, "nowhere"},
      {"the crown gone", [](GameState& s) { s.objectLocation[OBJ_CROWN] = GONE; }, "gone"},
      {"the glue gone without a repair",
       [](GameState& s) {
         // The glue may vanish on an 'R' step that also uses up the half scepter, as the repair
         // test shows; on an 'L' step it is a breach.
         s.commandLetter = 'L';
         s.objectLocation[OBJ_GLUE] = GONE;
       },
       "gone"},
      {"the anger wraps to negative", [](GameState& s) { s.dragonAnger = INT16_MIN; }, "negative"},
      {"the anger falls", [](GameState& s) { s.dragonAnger = 4; }, "fell"},
      {"LAND_DESTROYED with the player alive",
       [](GameState& s) {
         s.dragonAnger = LAND_DESTROYED;
         s.dragonKilled = true;
       },
       "negative"},
      {"an object taken without GET",
       [](GameState& s) {
         s.playerRoom = 4;
         s.commandLetter = 'L';
         s.objectLocation[OBJ_SWORD] = CARRIED;
       },
       "taken"},
      {"an object taken from another room",
       [](GameState& s) {
         s.commandLetter = 'G';
         s.objectLocation[OBJ_SWORD] = CARRIED;
       },
       "taken"},
      {"an object moving by itself", [](GameState& s) { s.objectLocation[OBJ_BAG] = 9; }, "moved"},
      {"three held objects without the bag",
       [](GameState& s) {
         s.playerRoom = 4;
         s.commandLetter = 'G';
         // Three held objects without the bag are refused, while the repair test holds four with
         // the bag among them.
         for (const ObjectId id : {OBJ_SWORD, OBJ_SHIELD, OBJ_GLUE}) s.objectLocation[id] = CARRIED;
       },
       "two held"},
      {"object 8 renamed without a repair",
       [](GameState& s) { s.objectNames[OBJ_SCEPTER_A] = "Scepter of War"; }, "called"},
      {"a changed map", [](GameState& s) { s.exits.at(2, 3) = 4; }, "map"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    InvariantChecker checker;
    GameState s = freshWorld();
    // The dragon starts in room 32, so each case's move is measured from 32: 42 is a neighbour, 14
    // is across the lake, 5 is a jump.
    s.dragonRoom = 32;
    ASSERT_EQ(breachOf(checker, s), "");
    // An anger of 5 on the second step makes 4 a fall and INT16_MIN a wrap, while INT16_MAX stays
    // a legal rise.
    s.dragonAnger = 5;
    s.commandLetter = 'I';
    ASSERT_EQ(breachOf(checker, s), "");
    c.change(s);
    const std::string breach = breachOf(checker, s);
    // An empty fragment means the step must pass; otherwise the message must contain the fragment,
    // and it is printed on failure.
    if (std::string(c.breach).empty()) {
      EXPECT_EQ(breach, "");
    } else {
      EXPECT_NE(breach.find(c.breach), std::string::npos) << breach;
    }
  }
}

TEST(InvariantChecker, AcceptsARepairOnlyWhenItUsesUpTheHalfAndTheGlue) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole repair" : "glue gone, half kept");
    InvariantChecker checker;
    GameState s = freshWorld();
    for (const ObjectId id : {OBJ_SCEPTER_A, OBJ_SCEPTER_B, OBJ_GLUE})
      s.objectLocation[id] = CARRIED;
    s.objectLocation[OBJ_BAG] = CARRIED;
    // Not a new game (things are carried), so the checker needs a history:
    // start it on a fresh world and take the four objects in their room.
    GameState start = freshWorld();
    ASSERT_EQ(breachOf(checker, start), "");
    s.playerRoom = 4;
    s.commandLetter = 'G';
    ASSERT_EQ(breachOf(checker, s), "");
    s.commandLetter = 'R';
    s.objectLocation[OBJ_GLUE] = GONE;
    if (whole) {
      s.objectLocation[OBJ_SCEPTER_B] = GONE;
      s.objectNames[OBJ_SCEPTER_A] = "Scepter of War";
    }
    // With whole set, the glue and the second half are gone and the first half is renamed, and the
    // step passes; with only the glue gone it must be a breach.
    EXPECT_EQ(breachOf(checker, s).empty(), whole);
  }
}

TEST(InvariantChecker, DemandsAFreshWorldAfterEveryEndOfGame) {
  InvariantChecker checker;
  GameState s = freshWorld();
  ASSERT_EQ(breachOf(checker, s), "");
  s.commandLetter = 'Q';
  s.quitRequested = true;
  ASSERT_EQ(breachOf(checker, s), "");
  // The next step must be a new game; one with the quit still standing is the
  // old game going on.
  EXPECT_NE(breachOf(checker, s), "");

  InvariantChecker second;
  GameState fresh = freshWorld();
  ASSERT_EQ(breachOf(second, fresh), "");
  // Setting quitRequested on the very first state ends that game at once, so the next step must
  // begin a new one.
  fresh.quitRequested = true;
  ASSERT_EQ(breachOf(second, fresh), "");
  GameState next = freshWorld();
  next.objectLocation[OBJ_RAFT] = 30;  // the raft never starts across the lake
  EXPECT_NE(breachOf(second, next).find("raft"), std::string::npos);
  // The rejected world still counts as the second game begun.
  EXPECT_EQ(second.games(), 2);
}

// What CheckedConsole makes of a sequence of writes and reads: "" when it
// finds nothing wrong.
std::string screenBreach(void (*play)(Console&), std::vector<std::string> typed = {}) {
  // The checked console wraps a ScriptedConsole loaded with the typed lines, so each read made by
  // play is answered from them.
  ScriptedConsole screen(std::move(typed));
  CheckedConsole console(screen);
  try {
    play(console);
  } catch (const InvariantBreach& breach) {
    return breach.what;
  }
  return {};
}

TEST(CheckedConsole, HoldsTheGameToEightyColumnsAndBoundedOutput) {
  struct Case {
    const char* name;
    void (*play)(Console&);
    const char* breach;
  };
  const Case CASES[] = {
      {"a full line", [](Console& c) { c.write(std::string(80, 'x')); }, ""},
      {"one column too many", [](Console& c) { c.write(std::string(81, 'x')); }, "wider"},
      {"blocks count as one column each",
       [](Console& c) {
         // Eighty blocks fit exactly, though each is written as a FULL_BLOCK string rather than a
         // single character.
         for (int i = 0; i < 80; ++i) c.write(FULL_BLOCK);
       },
       ""},
      {"the bell takes no column",
       [](Console& c) {
         c.writeChar(BELL);
         c.write(std::string(80, 'x'));
       },
       ""},
      {"a line end starts afresh",
       [](Console& c) {
         // Sixty and sixty columns would make 120 on one line; endLine and a written '\n' each
         // start a new line.
         c.write(std::string(60, 'x'));
         c.endLine();
         c.write(std::string(60, 'x'));
         c.writeChar('\n');
         c.write(std::string(60, 'x'));
       },
       ""},
      {"the player's echo is not the game's",
       [](Console& c) {
         c.write("What do you want to do? ");
         c.readChar();
         // The read takes the 200-character line that the echo puts on the screen; 80 more columns
         // after it are still accepted.
         c.write(std::string(80, 'x'));
       },
       ""},
      {"a clear starts afresh",
       [](Console& c) {
         c.write(std::string(60, 'x'));
         c.clearScreen();
         c.write(std::string(60, 'x'));
       },
       ""},
      {"a control character", [](Console& c) { c.write("\x1b[2J"); }, "control"},
      {"endless output",
       [](Console& c) {
         // The loop has no exit, so this case ends only through the breach that CheckedConsole
         // throws.
         for (;;) c.write(std::string(79, 'x') + "\n");
       },
       "without asking"},
      {"long output with questions between",
       [](Console& c) {
         for (int i = 0; i < 3; ++i) {
           // With 150 lines between reads, 450 in all, the output is accepted, so the bound
           // applies to the output between reads.
           for (int line = 0; line < 150; ++line) c.write(std::string(79, 'x') + "\n");
           c.skipLine();
         }
       },
       ""},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // Every case gets the same typed lines: a 200-character line for the read in the echo case and
    // empty lines for the three skipLine calls.
    const std::string breach = screenBreach(c.play, {std::string(200, 'n'), "", "", ""});
    if (std::string(c.breach).empty()) {
      EXPECT_EQ(breach, "");
    } else {
      EXPECT_NE(breach.find(c.breach), std::string::npos) << breach;
    }
  }
}

TEST(FuzzInput, SplitsTypedLinesFromFourByteDraws) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> draws;
  };
  const Case CASES[] = {
      {"nothing at all", "", {}, {}},
      {"lines without the mark", "q\nn", {"q", "n"}, {}},
      {"a trailing line end adds no line", "q\nn\n", {"q", "n"}, {}},
      {"NUL and carriage return are kept", "a\0b\r\n\n"s, {"a\0b\r"s, ""}, {}},
      {"draws after the mark, a short tail dropped",
       "q\n\n--draws--\n\x01\x00\x00\x00\xff\xff\xff\xff\x07"s,
       {"q", ""},
       {1, 0xFFFFFFFF}},
      {"the mark alone is one empty line", "\n--draws--\n", {""}, {}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // Worked case: "q\n\n" before the mark gives "q" and an empty line, the bytes 01 00 00 00 give
    // draw 1 with the first byte lowest, and a lone trailing 07 is dropped because a draw needs
    // four bytes.
    const FuzzInput input = parseFuzzInput(c.bytes);
    EXPECT_EQ(input.typedLines, c.lines);
    EXPECT_EQ(input.draws, c.draws);
  }

  // Encoding and then parsing back must give the same lines, the empty one included, and the same
  // draws.
  const FuzzInput round = parseFuzzInput(encodeFuzzInput({{"y", "", "n"}, {0, 0x80000000}}));
  EXPECT_EQ(round.typedLines, (std::vector<std::string>{"y", "", "n"}));
  EXPECT_EQ(round.draws, (std::vector<std::uint32_t>{0, 0x80000000}));
}

TEST(FuzzInput, DrawsKeepTheirSideOfEveryBoundAndEndLikeClosedInput) {
  for (const double bound : {0.1, 0.25, 0.3, 0.4, 0.7, 0.85}) {
    SCOPED_TRACE(bound);
    // drawBits(bound) must give a value at or above the bound and one less must give a value below
    // it, so the draws fall on either side of each bound.
    FuzzRandom random({drawBits(bound), drawBits(bound) - 1});
    EXPECT_GE(random.next(), bound);
    EXPECT_LT(random.next(), bound);
  }
  FuzzRandom random({0, 0xFFFFFFFF});
  EXPECT_EQ(random.next(), 0.0);
  EXPECT_LT(random.next(), 1.0);
  // Once both draws are used up, the next call throws EndOfInput, the same exception a console
  // read throws when input is closed.
  EXPECT_THROW(random.next(), EndOfInput);
}

}  // namespace
