// Typed lines as the game's console takes them, and the player's own history
// of them. The rule's figures (the Esc that clears a line, the longest line
// kept) are the game's: the page reads them from it (game.js's facts).

// What the game's console keeps of a typed line: the text after its last
// Esc, and no more than it reads. It stops at maxBytes bytes of UTF-8; every
// character is at least one byte, so as many characters (a surrogate pair
// kept whole) always hold those bytes, and the game reads the same from the
// shorter line as from the whole.
export function whatCounts(line, { escape, maxBytes }) {
  const text = line.slice(line.lastIndexOf(escape) + 1);
  if (text.length <= maxBytes) return text;
  const end = /[\uD800-\uDBFF]/.test(text[maxBytes - 1]) ? maxBytes + 1 : maxBytes;
  return text.slice(0, end);
}

// A paste with line ends is several typed lines: each complete one is sent,
// and what follows the last line end stays in the field, where the paste
// replaced the selection from `start` to `end` of the field's `value`.
export function splitPaste(value, start, end, text) {
  const lines = text.split(/\r\n|\r|\n/);
  const rest = lines.pop();
  lines[0] = value.slice(0, start) + lines[0];
  return { lines, field: rest + value.slice(end), caret: rest.length };
}

// Up and Down through the lines sent this visit, as a shell's history.
export function createRecall() {
  const lines = [];
  let index = 0;
  return {
    add(line) {
      if (line !== '') lines.push(line);
      index = lines.length;
    },
    // The line to show for Up (-1) or Down (1), or null at either end.
    move(step) {
      const next = index + step;
      if (next < 0 || next > lines.length) return null;
      index = next;
      return lines[index] ?? '';
    },
  };
}
