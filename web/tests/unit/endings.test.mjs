import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createEndings, ENDINGS_FORMAT, endingsSummary, parseEndings, serializeEndings } from '../../page/endings.js';
import { createStore } from '../../page/storage.js';
import { FakeStorage } from './fakes.mjs';

const KEY = 'grimdelve:/:endings';
const NAMES = ['Beloved king', 'Wary king', "Coward's exile"];

const plain = (record) => ({
  endings: Object.fromEntries(record.endings), deaths: Object.fromEntries(record.deaths), foreign: record.foreign,
});
const stored = (endings, deaths = []) => JSON.stringify({ format: ENDINGS_FORMAT, endings, deaths });

test('a stored record of endings keeps every good entry, each at its earliest time', () => {
  const none = { endings: {}, deaths: {}, foreign: false };
  const CASES = [
    [null, none, 'nothing stored yet'],
    ['{"format":1,"endings":[["Wary', none, 'not JSON'],
    ['[1, 2]', none, 'an array'],
    [JSON.stringify({ endings: [['Wary king', 5]] }), none, 'no format'],
    [stored([['Wary king', 5]], [['Drowned in the lake', 7]]),
      { endings: { 'Wary king': 5 }, deaths: { 'Drowned in the lake': 7 }, foreign: false }, 'a good record'],
    [stored([['Wary king', 9], ['Wary king', 5], ['Wary king', 7]]),
      { endings: { 'Wary king': 5 }, deaths: {}, foreign: false }, 'a name twice keeps its first time'],
    [stored([['', 1], [7, 1], ['x'.repeat(101), 1], ['Soldier', -1], ['Soldier', 'then'], ['Ferryman'], 'Magician',
      ['Track star', 3]]),
    { endings: { 'Track star': 3 }, deaths: {}, foreign: false }, 'damaged entries are left out, the rest kept'],
    [stored([['__proto__', 4]]), { endings: { ['__proto__']: 4 }, deaths: {}, foreign: false }, 'any name is only a name'],
    [JSON.stringify({ format: 2, endings: { anything: 'else' } }), { ...none, foreign: true }, "another format is another page's"],
  ];
  for (const [text, expected, why] of CASES) assert.deepEqual(plain(parseEndings(text)), expected, why);
});

test('the summary counts the endings this game names, in its order, and the deaths in theirs', () => {
  const record = parseEndings(stored(
    [["Coward's exile", 30], ['Beloved king', 10], ['An ending of a later version', 5]],
    [['Roasted by the dragon', 20], ['Drowned in the lake', 15]],
  ));
  assert.deepEqual(endingsSummary(record, NAMES), {
    found: 2,
    total: 3,
    endings: [{ name: 'Beloved king', first: 10 }, { name: 'Wary king', first: null }, { name: "Coward's exile", first: 30 }],
    deaths: [{ cause: 'Drowned in the lake', first: 15 }, { cause: 'Roasted by the dragon', first: 20 }],
  });
  // What is kept of another version is written back as it was.
  assert.deepEqual(JSON.parse(serializeEndings(record)).endings.map(([name]) => name),
    ["Coward's exile", 'Beloved king', 'An ending of a later version']);
});

test('each ending and each way of dying counts once, at its first time, for every tab of the place', () => {
  const backing = new FakeStorage();
  let now = 100;
  const clock = () => (now += 1);
  const tab = () => createEndings({ store: createStore(backing), key: (name) => `grimdelve:/:${name}`, clock });
  const first = tab();
  const second = tab();

  assert.equal(first.reached("Coward's exile"), true);
  assert.equal(second.reached("Coward's exile"), false, 'the other tab sees it found');
  assert.equal(second.reached('Wary king'), true);
  assert.equal(first.died('Drowned in the lake'), true);
  assert.equal(first.died('Drowned in the lake'), false);
  assert.equal(first.reached('Drowned in the lake'), true, 'a death is no ending');
  assert.deepEqual(JSON.parse(backing.getItem(KEY)), {
    format: ENDINGS_FORMAT,
    endings: [["Coward's exile", 101], ['Wary king', 103], ['Drowned in the lake', 106]],
    deaths: [['Drowned in the lake', 104]],
  });
  assert.equal(tab().summary(NAMES).found, 2);
});

test('a record the page cannot write over, or no room to write, loses nothing already kept', () => {
  const key = (name) => `grimdelve:/:${name}`;
  const foreign = JSON.stringify({ format: 2, found: ['Beloved king'] });
  const backing = new FakeStorage({ items: { [KEY]: foreign } });
  const endings = createEndings({ store: createStore(backing), key });
  assert.equal(endings.reached('Wary king'), false);
  assert.equal(backing.getItem(KEY), foreign);
  assert.equal(endings.summary(NAMES).found, 0);

  const kept = stored([['Wary king', 5]]);
  const full = new FakeStorage({ quota: KEY.length + kept.length, items: { [KEY]: kept } });
  const crowded = createEndings({ store: createStore(full), key });
  assert.equal(crowded.reached('Beloved king'), false);
  assert.equal(full.getItem(KEY), kept);
});
