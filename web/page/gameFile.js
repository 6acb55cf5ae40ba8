// A run as the saved game's file that every GRIMDELVE reads and writes, the
// terminal's `grimdelve --game FILE` too. The file's text is the game's own to
// write and to judge (src/game/savedGame.hpp), through its exports: the page
// never restates the format, so that both sides agree on every byte and
// refuse a bad file in the same words. `game` below is an instance of the
// game (game.js's startGame) that is used for nothing else while it is asked.

import { answer, runGame, withBytes, withUnits } from './game.js';

// A name that tells the player's files apart: the seed and the day.
export function savedGameFileName(seed, date) {
  const two = (n) => String(n).padStart(2, '0');
  return `grimdelve-seed-${seed}-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}.txt`;
}

// The file's text for the game of this seed after these typed lines.
export function encodeSavedGame(game, seed, lines) {
  return withUnits(game, lines, (at, lengths, count) => answer(game, game._grimdelveEncodeSavedGame(seed, at, lengths, count)));
}

// What a file's bytes hold: { seed, lines } of a game this version can go
// on with, or { problem }, one sentence that names the file.
function decodeSavedGame(game, bytes, fileName) {
  return withBytes(game, bytes, (at, length) => withBytes(game, utf8(fileName), (name, nameLength) =>
    JSON.parse(answer(game, game._grimdelveDecodeSavedGame(at, length, name, nameLength)))));
}

// The sentence for a file whose game ends before its typed line of this
// index (from 0) is read.
function unreachableLineProblem(game, fileName, index) {
  return withBytes(game, utf8(fileName), (name, length) => answer(game, game._grimdelveUnreachableLineProblem(name, length, index)));
}

function utf8(text) {
  return new TextEncoder().encode(text);
}

// A file the game reads but the page's saved games could not keep: the page
// keeps a run's lines one to a line, so none may hold a line end. Null when
// there is none.
export function lineEndProblem(fileName, lines) {
  if (!lines.some((line) => /[\r\n]/.test(line))) return null;
  return `A typed line of '${fileName}' holds a line end, which a game on this page cannot keep.`;
}

function gameOverProblem(fileName) {
  return `The game in '${fileName}' is over: there is nothing in it to go on with.`;
}

// Plays a file's game out of sight, to learn whether play can go on from
// its last line: the game must ask for a line once every line has been read.
// A program that says its farewell before that can never reach the rest (or
// has no question left to go on from). start(hooks) makes a new instance of
// the game calling the hooks. Resolves to { linesRead, ended }; fails with
// the fault if the game faults.
async function replayOutOfSight(start, { seed, lines }) {
  let settle;
  let fail;
  const outcome = new Promise((resolve, reject) => {
    settle = resolve;
    fail = reject;
  });
  let next = 0;
  const game = await start({
    nextLine() {
      if (next < lines.length) {
        next += 1;
        return Promise.resolve(lines[next - 1]);
      }
      settle({ linesRead: next, ended: false });
      // The game waits here for good; nothing is left to wake it.
      return new Promise(() => {});
    },
    programEnded: () => settle({ linesRead: next, ended: true }),
  });
  runGame(game, seed).catch(fail);
  return outcome;
}

// Whether a file holds a game that play can go on with, judged as the
// terminal judges it: { seed, lines }, or { problem }. bytes: the file's, a
// Uint8Array; tools: an instance of the game for reading; start: see
// replayOutOfSight.
export async function readGameFile({ bytes, fileName, tools, start }) {
  const reading = decodeSavedGame(tools, bytes, fileName);
  if (reading.problem !== undefined) return reading;
  const lineEnd = lineEndProblem(fileName, reading.lines);
  if (lineEnd !== null) return { problem: lineEnd };
  const { linesRead, ended } = await replayOutOfSight(start, reading);
  if (!ended) return reading;
  return {
    problem: linesRead < reading.lines.length
      ? unreachableLineProblem(tools, fileName, linesRead)
      : gameOverProblem(fileName),
  };
}
