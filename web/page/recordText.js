// A run's text as its record keeps it: the saved game's file text, written
// by the game's own encoder (gameFile.js). The page reads of it only what
// it must know before the game has loaded (the version and the seed in its
// header, and whether anything was typed), and splits it into its typed
// lines where none holds an escape: a line the encoder wrote as it was
// typed is that line. A text with an escape in it is the game's to read.

const HEADER = /^[^\n]*\nversion ([^\n]+)\nseed (\d+)\n/;

// The text's { version, seed, typed } (typed: how many typed lines follow
// its header), or null for a text the encoder did not write.
export function recordTextHeader(text) {
  const header = HEADER.exec(text);
  if (header === null || !text.endsWith('\n')) return null;
  const seed = Number(header[2]);
  if (seed >= 2 ** 32) return null;
  let typed = 0;
  for (let at = header[0].length; at < text.length; at = text.indexOf('\n', at) + 1) typed += 1;
  return { version: header[1], seed, typed };
}

// The typed lines of a text the encoder wrote, or null where one holds an
// escape (every escape begins with a backslash, and a backslash typed is
// written as one too).
export function plainTypedLines(text) {
  if (text.includes('\\')) return null;
  const lines = text.split('\n');
  // The header's three lines before, and the empty piece after the last line end.
  return lines.slice(3, -1);
}
