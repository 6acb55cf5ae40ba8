// A run as the saved game's file that every GRIMDELVE reads and writes, the
// terminal's `grimdelve --game FILE` too. The file's text is the game's own to
// write and to judge (src/game/savedGame.hpp), through its exports: the page
// never restates the format, so that both sides agree on every byte and
// refuse a bad file in the same words.

import { answer, judgeFile, typedLine, withBytes, withUnits } from './game.js';
import { plainTypedLines } from './recordText.js';

// A name that tells the player's files apart: the seed and the day.
export function savedGameFileName(seed, date) {
  const two = (n) => String(n).padStart(2, '0');
  return `grimdelve-seed-${seed}-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}.txt`;
}

// The file's text for the game of this seed after these typed lines.
export function encodeSavedGame(game, seed, lines) {
  return withUnits(game, lines, (at, lengths, count) => answer(game, game._grimdelveEncodeSavedGame(seed, at, lengths, count)));
}

// The lines that the file's text gains for more typed lines, each with its
// line end: what follows the text of encodeSavedGame for the lines before.
export function encodeTypedLines(game, lines) {
  return withUnits(game, lines, (at, lengths, count) => answer(game, game._grimdelveEncodeTypedLines(at, lengths, count)));
}

// How many typed lines encodeSavedGameInPieces gives the game at a time: a
// few milliseconds' work, where the largest game a file holds takes a tenth
// of a second or more.
const LINES_A_PIECE = 20_000;

// encodeSavedGame for a game that may be long (taken from a file or a
// link), a piece of its lines at a time, with pause() (a promise of a later
// turn of the page) between pieces, so that the text is written without
// holding the page.
export async function encodeSavedGameInPieces(game, seed, lines, pause) {
  let text = encodeSavedGame(game, seed, lines.slice(0, LINES_A_PIECE));
  for (let at = LINES_A_PIECE; at < lines.length; at += LINES_A_PIECE) {
    await pause();
    text += encodeTypedLines(game, lines.slice(at, at + LINES_A_PIECE));
  }
  return text;
}

// The game in a saved game's whole text, read by the game as it reads a
// file but not replayed: { seed, lines }, or { problem }, naming the text
// as fileName.
export function readSavedText(game, text, fileName) {
  const encoder = new TextEncoder();
  return withBytes(game, encoder.encode(text), (at, length) => withBytes(game, encoder.encode(fileName),
    (name, nameLength) => JSON.parse(answer(game, game._grimdelveReadSavedGame(at, length, name, nameLength)))));
}

// How a run keeps its saved game on this instance of the game, for run.js:
// a line as the game keeps it, and the record's text, written by the game
// and grown a line at a time. A text is split into its lines by the page
// where nothing in it is escaped, which is as quick as reading the record,
// and read by the game otherwise.
export function savedGameKeeping(game) {
  return {
    cut: (line) => typedLine(game, line),
    text: (seed, lines) => encodeSavedGame(game, seed, lines),
    moreText: (lines) => encodeTypedLines(game, lines),
    linesOf(text) {
      const lines = plainTypedLines(text);
      if (lines !== null) return lines;
      const read = readSavedText(game, text, 'saved game');
      return read.problem === undefined ? read.lines : null;
    },
  };
}

// A file the game reads but the page's saved games could not keep: the page
// keeps a run's lines one to a line, so none may hold a line end. Null when
// there is none.
export function lineEndProblem(fileName, lines) {
  if (!lines.some((line) => /[\r\n]/.test(line))) return null;
  return `A typed line of '${fileName}' holds a line end, which a game on this page cannot keep.`;
}

// The largest file the page opens. The browser's record of a run, the
// game's text of the file in JSON, takes up to five characters for each
// byte of the file (a raw control character, which the game writes as
// \x01, is \\x01 in JSON): a 1 MiB file of such lines makes a record of
// about 5.23 million characters, and a page gets about 5 million
// characters of storage, so a larger file's game might not fit even alone.
export const LARGEST_FILE = 1 << 20;

// The sentence for a file larger than that.
function tooLargeProblem(fileName, size) {
  const megabytes = (size / LARGEST_FILE).toFixed(1);
  return `'${fileName}' is ${megabytes} MB, more than the 1 MB of typed lines a game on this page can keep.`;
}

// The file is read in pieces this large: the game judges each between two
// turns of the page, in well under a tenth of a second.
const PIECE = 16 << 10;

// Whether a file (a File or a Blob) holds a game that play can go on with,
// judged as the terminal judges it: { seed, lines }, or { problem }, the
// terminal's sentence; null once cancelled() says so. The file is read a
// piece at a time, progress(fraction) told after each; compiled: see
// game.js's startGame.
export async function readGameFile({ file, fileName, compiled, progress = () => {}, cancelled = () => false }) {
  if (file.size > LARGEST_FILE) return { problem: tooLargeProblem(fileName, file.size) };
  let at = 0;
  const nextPiece = async () => {
    if (cancelled() || at >= file.size) return new Uint8Array(0);
    const piece = new Uint8Array(await file.slice(at, at + PIECE).arrayBuffer());
    at += piece.length;
    progress(at / file.size);
    return piece;
  };
  const reading = await judgeFile(compiled, fileName, nextPiece);
  if (cancelled()) return null;
  if (reading.problem !== undefined) return reading;
  const lineEnd = lineEndProblem(fileName, reading.lines);
  return lineEnd === null ? reading : { problem: lineEnd };
}

// A link's file text (bytes), judged as a file is, a piece at a time, with
// the same rule on line ends. A link names no file: its sentences are the
// link's own.
export function judgeLinkedText(compiled, bytes) {
  return readGameFile({ file: new Blob([bytes]), fileName: 'link', compiled });
}
