import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createRecall, splitPaste, whatCounts } from '../../page/typedLine.js';

// The game's own figures, as its facts hook gives them.
const RULE = { escape: '\x1b', maxBytes: 255 };

test('a typed line keeps what the game reads of it', () => {
  const CASES = [
    ['n', 'n', 'an ordinary answer'],
    ['', '', 'an empty line'],
    ['north\x1bs', 's', 'Esc clears what came before it'],
    ['a\x1bb\x1b', '', 'the last Esc counts, even at the end'],
    ['x'.repeat(300), 'x'.repeat(255), 'a long line stops at 255'],
    ['x'.repeat(255), 'x'.repeat(255), 'exactly 255 stays whole'],
    [`${'x'.repeat(254)}\u{1F409}tail`, `${'x'.repeat(254)}\u{1F409}`, 'a surrogate pair is never split'],
    [`\x1b${'é'.repeat(300)}`, 'é'.repeat(255), 'characters, not bytes, after the Esc'],
  ];
  for (const [typed, kept, why] of CASES) assert.equal(whatCounts(typed, RULE), kept, why);
});

test('a paste with line ends sends each whole line and leaves the rest in the field', () => {
  const CASES = [
    // field, selection, pasted text -> lines sent, field left, caret
    ['', [0, 0], 'n\ns\n', ['n', 's'], '', 0],
    ['go ', [3, 3], 'north\r\nup', ['go north'], 'up', 2],
    ['abXYcd', [2, 4], '1\r2\n3', ['ab1', '2'], '3cd', 1],
  ];
  for (const [value, [start, end], text, lines, field, caret] of CASES) {
    assert.deepEqual(splitPaste(value, start, end, text), { lines, field, caret }, JSON.stringify(text));
  }
});

test('Up and Down walk the lines sent, empty ones left out', () => {
  const recall = createRecall();
  for (const line of ['n', '', 's']) recall.add(line);
  assert.equal(recall.move(1), null);
  assert.equal(recall.move(-1), 's');
  assert.equal(recall.move(-1), 'n');
  assert.equal(recall.move(-1), null);
  assert.equal(recall.move(1), 's');
  assert.equal(recall.move(1), '');
  recall.add('e');
  assert.equal(recall.move(-1), 'e');
});
