// Typed lines as the page's field gives them, and the player's own history
// of them. What the game keeps of a line is the game's to say (game.js's
// typedLine).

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
