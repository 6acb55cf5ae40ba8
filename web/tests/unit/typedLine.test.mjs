import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createRecall, splitPaste } from '../../page/typedLine.js';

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
