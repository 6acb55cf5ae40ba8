import assert from 'node:assert/strict';
import { test } from 'node:test';

import { lineEndProblem, savedGameFileName } from '../../page/gameFile.js';

test("a saved game's file is named by its seed and the day, by the player's clock", () => {
  const CASES = [
    [42, new Date(2026, 11, 13, 23, 59), 'grimdelve-seed-42-2026-12-13.txt'],
    [0, new Date(2027, 0, 5, 0, 0), 'grimdelve-seed-0-2027-01-05.txt'],
    [4294967295, new Date(2030, 8, 30), 'grimdelve-seed-4294967295-2030-09-30.txt'],
  ];
  for (const [seed, date, name] of CASES) assert.equal(savedGameFileName(seed, date), name);
});

test("a typed line with a line end in it is one the page's saved games cannot keep", () => {
  const CASES = [
    [['n', 'go north', '\x01\\\x7f', ''], null],
    [['n', 'a\nb'], "A typed line of 'f.txt' holds a line end, which a game on this page cannot keep."],
    [['a\r'], "A typed line of 'f.txt' holds a line end, which a game on this page cannot keep."],
  ];
  for (const [lines, problem] of CASES) assert.equal(lineEndProblem('f.txt', lines), problem);
});
