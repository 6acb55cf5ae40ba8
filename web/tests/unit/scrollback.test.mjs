import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  createScrollback, echoText, questionOf, SCROLLBACK_LINES, SCROLLBACK_SLACK,
} from '../../page/scrollback.js';

const numbered = (from, count) => Array.from({ length: count }, (_, i) => `line ${from + i}\n`).join('');

test('what the game writes between two questions reaches the screen in one go, text joined with its passages', () => {
  const scrollback = createScrollback();
  scrollback.add({ text: 'You stand in a hall.\n', passages: [{ start: 0, end: 21 }] });
  scrollback.add({ text: 'A door.\nWhich way? ', passages: [{ start: 0, end: 8 }] });
  scrollback.add({ echo: 'n' });
  scrollback.add({ clear: true });
  scrollback.add({ text: 'Dark.\n', passages: [] });
  const taken = scrollback.take();
  assert.deepEqual(taken, {
    items: [
      { text: 'You stand in a hall.\nA door.\nWhich way? ', passages: [{ start: 0, end: 21 }, { start: 21, end: 29 }] },
      { echo: 'n' }, { clear: true }, { text: 'Dark.\n', passages: [] },
    ],
    dropAll: false,
    asked: 'Dark.\n',
  });
  // Taken once: nothing waits after.
  assert.deepEqual(scrollback.take(), { items: [], dropAll: false, asked: null });
});

test('more than the scrollback waiting keeps only its newest lines, and empties the screen', () => {
  const CASES = [
    // what is written, in items; the first line kept
    [[numbered(0, SCROLLBACK_LINES + SCROLLBACK_SLACK + 1)], SCROLLBACK_SLACK + 1],
    // Whole items go first, then the oldest remaining one is cut at a line end.
    [[numbered(0, 300), 'echo', numbered(300, SCROLLBACK_LINES + SCROLLBACK_SLACK - 299)], SCROLLBACK_SLACK + 1],
  ];
  for (const [writes, firstKept] of CASES) {
    const scrollback = createScrollback();
    for (const write of writes) scrollback.add(write === 'echo' ? { echo: 'n' } : { text: write, passages: [] });
    const { items, dropAll } = scrollback.take();
    const text = items.map((item) => item.text ?? '(echo)\n').join('');
    assert.equal(dropAll, true);
    assert.equal(text.split('\n').length - 1, SCROLLBACK_LINES, `${firstKept}`);
    assert.ok(text.startsWith(`line ${firstKept}\n`), `${firstKept}: ${text.slice(0, 20)}`);
  }
});

test('the screen drops its oldest lines only once it holds the slack over the scrollback', () => {
  const scrollback = createScrollback();
  const CASES = [
    // lines shown, the excess then, lines dropped by the screen
    [SCROLLBACK_LINES, 0, 0],
    [SCROLLBACK_SLACK, 0, 0],
    [1, SCROLLBACK_SLACK + 1, SCROLLBACK_SLACK + 1],
    [SCROLLBACK_SLACK, 0, 0],
    // A screen that could drop only part is asked again past the slack.
    [1, SCROLLBACK_SLACK + 1, 100],
    [0, 0, 0],
    [100, SCROLLBACK_SLACK + 1, 0],
  ];
  for (const [shown, excess, dropped] of CASES) {
    scrollback.add({ text: '\n'.repeat(shown), passages: [] });
    scrollback.take();
    assert.equal(scrollback.excess(), excess, `${shown} shown`);
    scrollback.dropped(dropped);
  }
  // A reset starts the count again.
  scrollback.reset();
  assert.equal(scrollback.excess(), 0);
});

test('the question is the last line written that holds more than spaces', () => {
  const CASES = [
    ['Which way? ', 'Which way?'],
    ['You see a lamp.\nWhat now?\n', 'What now?'],
    ['Choose:\n  1. Sword\n  2. Axe\n\n   \n', '2. Axe'],
    ['\n  \n', null],
    ['', null],
  ];
  for (const [text, asked] of CASES) assert.equal(questionOf(text), asked, JSON.stringify(text));
});

test('an echo shows control, format and separator characters as marks, so nothing typed hides or turns it', () => {
  const CASES = [
    ['north', 'north'],
    ['a\u0000b\u001b[2J', 'a^@b^[[2J'],
    ['\u007f', '^?'],
    ['\u202eevil', '<U+202E>evil'],
    ['zero\u200bwidth\u2028line', 'zero<U+200B>width<U+2028>line'],
    ['épée 🐉', 'épée 🐉'],
  ];
  for (const [line, shown] of CASES) assert.equal(echoText(line), shown, JSON.stringify(line));
});
