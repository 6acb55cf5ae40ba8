import assert from 'node:assert/strict';
import { test } from 'node:test';

import { plainTypedLines, recordTextHeader } from '../../page/recordText.js';

const HEAD = 'GRIMDELVE saved game, format 1\nversion 2.00\nseed 42\n';

test("a record's text gives its version, seed and count of typed lines, and is split where nothing is escaped", () => {
  const CASES = [
    // the text, its header, its lines split by the page (null: the game's to read)
    [HEAD, { version: '2.00', seed: 42, typed: 0 }, []],
    [`${HEAD}n\n\ngo north\n`, { version: '2.00', seed: 42, typed: 3 }, ['n', '', 'go north']],
    [`${HEAD}\n`, { version: '2.00', seed: 42, typed: 1 }, ['']],
    [`${HEAD}n\\\\\n`, { version: '2.00', seed: 42, typed: 1 }, null],
    [`${HEAD}\\x1B\\x00\n`, { version: '2.00', seed: 42, typed: 1 }, null],
    [`${HEAD}caf\u00e9 \u{1F409}\n`, { version: '2.00', seed: 42, typed: 1 }, ['caf\u00e9 \u{1F409}']],
    ['GRIMDELVE saved game, format 1\nversion 2.00\nseed 4294967295\n', { version: '2.00', seed: 2 ** 32 - 1, typed: 0 }, []],
    ['GRIMDELVE saved game, format 1\nversion 2.00\nseed 4294967296\n', null],
    [`${HEAD}n`, null],
    ['GRIMDELVE saved game, format 1\nseed 42\nversion 2.00\n', null],
    ['GRIMDELVE saved game, format 1\nversion 2.00\nseed -1\n', null],
    ['', null],
  ];
  for (const [text, header, lines] of CASES) {
    assert.deepEqual(recordTextHeader(text), header, JSON.stringify(text));
    if (header !== null) assert.deepEqual(plainTypedLines(text), lines, JSON.stringify(text));
  }
});
