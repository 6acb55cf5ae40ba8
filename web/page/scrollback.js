// The scrollback's rules, apart from its layout (screen.js). What the game
// writes between two questions waits here and reaches the screen in one go
// when it next asks: a restored run of a hundred thousand lines lays out only
// the end of its screen, once. The screen keeps at least SCROLLBACK_LINES
// lines, as a terminal's scrollback does, and trims back to them once it has
// SCROLLBACK_SLACK more. Touches no DOM.

import { appendPassages, textFrom } from './passages.js';

export const SCROLLBACK_LINES = 2000;
export const SCROLLBACK_SLACK = 500;

// Items: { text, passages } written, { echo } a typed line, { clear }.
export function createScrollback() {
  let pending = [];
  let pendingLines = 0;
  let dropAll = false; // what is on the screen will never be seen
  let lines = 0; // on the screen

  function reset() {
    pending = [];
    pendingLines = 0;
    dropAll = false;
    lines = 0;
  }

  // Text written after text joins it, passages and all. The marks of what
  // waits are its own, added to in place.
  function add(item) {
    const last = pending.at(-1);
    if (item.text !== undefined && last?.text !== undefined) {
      appendPassages(last.passages, last.text.length, item.passages);
      last.text += item.text;
    } else {
      pending.push(item.text === undefined ? item : { text: item.text, passages: [...item.passages] });
    }
    pendingLines += linesOf(item);
    if (pendingLines > SCROLLBACK_LINES + SCROLLBACK_SLACK) trimPending();
  }

  // More waits than the scrollback holds: what is on the screen and the
  // oldest of what waits will never be seen, so only the newest lines are
  // kept.
  function trimPending() {
    dropAll = true;
    while (pendingLines > SCROLLBACK_LINES) {
      const first = pending[0];
      const excess = pendingLines - SCROLLBACK_LINES;
      const count = linesOf(first);
      if (first.text !== undefined && count > excess) {
        Object.assign(first, textFrom(first.text, first.passages, nthLineEnd(first.text, excess) + 1));
        pendingLines -= excess;
      } else {
        pending.shift();
        pendingLines -= count;
      }
    }
  }

  // What waits, for the screen to lay out: items; dropAll, true when the
  // screen is to be emptied first; asked, the text of the last item (what
  // the game wrote before it asks), or null.
  function take() {
    const taken = { items: pending, dropAll, asked: pending.at(-1)?.text ?? null };
    if (dropAll) lines = 0;
    lines += pendingLines;
    pending = [];
    pendingLines = 0;
    dropAll = false;
    return taken;
  }

  return {
    reset,
    add,
    take,
    // How many of its oldest lines the screen is to drop now: none until it
    // holds the slack over the scrollback, then back to the scrollback.
    excess: () => (lines <= SCROLLBACK_LINES + SCROLLBACK_SLACK ? 0 : lines - SCROLLBACK_LINES),
    dropped(count) {
      lines -= count;
    },
  };
}

export function linesOf(item) {
  if (item.echo !== undefined) return 1;
  return item.text === undefined ? 0 : countLines(item.text);
}

export function countLines(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count += 1;
  return count;
}

// Where the nth line of the text ends (its line end's offset).
export function nthLineEnd(text, n) {
  let at = -1;
  for (let i = 0; i < n; i += 1) at = text.indexOf('\n', at + 1);
  return at;
}

// The question a field answers: the last line the game wrote before it
// asked that holds more than spaces, even when the text ends with a line
// end; null for none.
export function questionOf(text) {
  return text.split('\n').map((line) => line.trim()).findLast((line) => line !== '') ?? null;
}

// A typed line as its echo shows it. Nothing typed can hide or reverse an
// echo: control characters show in caret notation as a terminal shows them,
// and invisible or format characters (a right-to-left override, a
// zero-width space, a line separator) as their code.
export function echoText(line) {
  return line.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, visibleMarker);
}

function visibleMarker(c) {
  const code = c.codePointAt(0);
  if (code < 0x20) return '^' + String.fromCharCode(code + 64);
  if (code === 0x7f) return '^?';
  return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
}
