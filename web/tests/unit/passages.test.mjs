import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appendPassages, piecesOf, textFrom } from '../../page/passages.js';

const ROOM = 'You are in a cave\nwith a low roof.\nYou may go: N S\nWhat do you want to do? ';
const CAVE = { start: 0, end: 34 }; // the first two lines

test('a text falls into its passages and the lines between, and joins back to itself', () => {
  const CASES = [
    // text, passages -> pieces as [text, passage]
    [ROOM, [CAVE], [['You are in a cave\nwith a low roof.', true], ['\nYou may go: N S\nWhat do you want to do? ', false]],
      'a passage keeps its inner line ends; its last goes to the lines after it'],
    ['a\nb\n', [], [['a\nb\n', false]], 'no passage: all lines'],
    ['one\ntwo\n', [{ start: 0, end: 4 }, { start: 4, end: 8 }], [['one', true], ['\n', false], ['two', true], ['\n', false]],
      'two passages with no line between: two paragraphs'],
    ['>\npara\n', [{ start: 2, end: 7 }], [['>\n', false], ['para', true], ['\n', false]], 'a passage at the end'],
    ['ab\n', [{ start: 1, end: 9 }, { start: 2, end: 1 }], [['ab\n', false]], 'bounds the game never sends are lines'],
    ['x\n##\n#\n\nQ? ', [{ start: 2, end: 6, drawing: 'R.I.P.' }], [['x\n', false], ['##\n#', 'R.I.P.'], ['\n\nQ? ', false]],
      'a drawing keeps its lines as one, its last line end outside'],
    ['p\n##\n', [{ start: 0, end: 2 }, { start: 2, end: 4, drawing: 'W' }], [['p', true], ['\n', false], ['##', 'W'], ['\n', false]],
      'a drawing right after a passage'],
  ];
  for (const [text, passages, pieces, why] of CASES) {
    const got = piecesOf(text, passages);
    assert.deepEqual(got.map((piece) => [piece.text, piece.drawing ?? piece.passage]), pieces, why);
    assert.equal(got.map((piece) => piece.text).join(''), text, why);
  }
});

test('marks follow their text when texts are joined or the start is cut, drawings with their words', () => {
  assert.deepEqual(appendPassages([{ start: 0, end: 3 }], 10, [{ start: 2, end: 5 }, { start: 6, end: 8, drawing: 'W' }]),
    [{ start: 0, end: 3 }, { start: 12, end: 15 }, { start: 16, end: 18, drawing: 'W' }]);
  assert.deepEqual(textFrom('ab\ncd\nef\n', [{ start: 0, end: 6 }, { start: 6, end: 8, drawing: 'W' }], 3),
    { text: 'cd\nef\n', passages: [{ start: 3, end: 5, drawing: 'W' }] }, 'a passage cut through reads as lines');
});
