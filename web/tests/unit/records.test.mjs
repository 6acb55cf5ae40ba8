import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  createRecords, KEPT_ABANDONED, LINES_FORMAT, parseRecord, RECORD_FORMAT, storageScope,
} from '../../page/records.js';
import { createStore } from '../../page/storage.js';
import { newBrowser, openTab } from './browserModel.mjs';
import { FakeStorage, plainText } from './fakes.mjs';

const GAME = { version: '2.00', fingerprint: 'f00d' };
const SCOPE = 'grimdelve:/:';
const good = { format: RECORD_FORMAT, fingerprint: 'f00d', updated: 5, game: plainText(3, ['n', 'i']) };
// A record of the pages before, which held the seed and the lines themselves.
const lined = { format: LINES_FORMAT, version: '2.00', fingerprint: 'f00d', seed: 3, lines: ['n', 'i'], updated: 5 };

function setUp({ quota, items = {} } = {}) {
  const backing = new FakeStorage({ quota, items });
  const notices = [];
  let now = 1000;
  const store = createStore(backing, { onUnusable: () => notices.push('unusable') });
  const records = createRecords({
    store, scope: SCOPE, game: { ...GAME }, notice: (text) => notices.push(text), clock: () => (now += 1),
  });
  return { backing, store, records, notices };
}

test('a stored record is taken only in its whole, checked shape', () => {
  const CASES = [
    [JSON.stringify(good), true, 'a good record'],
    [JSON.stringify({ ...good, game: plainText(3, []) }), true, 'a game nobody typed in'],
    [JSON.stringify({ ...good, game: ['n'] }), false, 'a game that is no text'],
    [JSON.stringify({ ...good, game: 'n\ni\n' }), false, 'a text with no header'],
    [JSON.stringify({ ...good, game: plainText(3, ['n']).slice(0, -1) }), false, 'a text cut short of its line end'],
    [JSON.stringify({ ...good, game: plainText(2 ** 32, ['n']) }), false, 'a seed past 32 bits'],
    [JSON.stringify(lined), true, "a good record of the pages before"],
    ['{"format":2', false, 'not JSON'],
    ['null', false, 'null'],
    ['[2, "2.00", 3, []]', false, 'an array'],
    [JSON.stringify({ ...lined, format: '2' }), false, 'a format that is no integer'],
    [JSON.stringify({ ...lined, version: 2 }), false, 'a version that is no string'],
    [JSON.stringify({ ...lined, seed: -1 }), false, 'a negative seed'],
    [JSON.stringify({ ...lined, seed: 2 ** 32 }), false, 'a seed past 32 bits'],
    [JSON.stringify({ ...lined, seed: 1.5 }), false, 'a seed that is no whole number'],
    [JSON.stringify({ ...lined, lines: 'n' }), false, 'lines that are no list'],
    [JSON.stringify({ ...lined, lines: ['n\ns'] }), false, 'a line holding a line feed'],
    [JSON.stringify({ ...lined, lines: ['n\r'] }), false, 'a line holding a carriage return'],
    [JSON.stringify({ ...lined, lines: [7] }), false, 'a line that is no string'],
    [JSON.stringify({ ...good, format: 99, extra: { any: 'thing' } }), true, 'a future format is still a record'],
    [JSON.stringify({ format: RECORD_FORMAT + 1, moves: 'n i' }), true, "a future format's own shape is not judged here"],
    [JSON.stringify({ format: 1, seed: 'x' }), true, 'nor an older format'],
  ];
  for (const [text, taken, why] of CASES) assert.equal(parseRecord(text) !== null, taken, why);
});

test('saved runs: damaged ones are thrown away with a notice, other games kept unplayable', () => {
  const items = {
    [`${SCOPE}run:a`]: JSON.stringify({ ...good, updated: 1 }),
    [`${SCOPE}run:b`]: JSON.stringify({ ...good, fingerprint: 'another game', updated: 3 }),
    [`${SCOPE}run:c`]: JSON.stringify({ format: RECORD_FORMAT + 1, turns: 'n i', updated: 2 }),
    [`${SCOPE}run:d`]: JSON.stringify({ ...good, game: plainText(3, ['n'], '1.00'), updated: 4 }),
    [`${SCOPE}run:e`]: 'not a record',
    'grimdelve:/other/:run:f': JSON.stringify(good),
  };
  const { backing, records, notices } = setUp({ items });
  const runs = records.savedRuns();
  assert.deepEqual(runs.map((run) => [run.id, run.playable]), [['d', false], ['b', false], ['c', false], ['a', true]]);
  assert.equal(backing.getItem(`${SCOPE}run:e`), null);
  assert.equal(backing.getItem(`${SCOPE}run:c`), items[`${SCOPE}run:c`]);
  assert.deepEqual(notices, ['A saved game was damaged and has been thrown away.']);
});

test('a save that does not fit says false and leaves the last record that did', () => {
  const { backing, records } = setUp({ quota: 400 });
  const run = { id: 'x', seed: 3, lines: ['n'], text: plainText(3, ['n']) };
  assert.equal(records.save(run), true);
  const before = backing.getItem(`${SCOPE}run:x`);
  run.lines.push('y'.repeat(400));
  run.text += `${'y'.repeat(400)}\n`;
  assert.equal(records.save(run), false);
  assert.equal(backing.getItem(`${SCOPE}run:x`), before);
});

test('a storage that refuses to work is reported once and reads as empty', () => {
  const broken = { get length() { throw new Error('denied'); }, getItem() { throw new Error('denied'); } };
  const notices = [];
  const store = createStore(broken, { onUnusable: () => notices.push('unusable') });
  assert.deepEqual(store.keys(), []);
  assert.equal(store.get('k'), null);
  assert.equal(store.set('k', 'v'), false);
  assert.deepEqual(notices, ['unusable']);
});

test('the single record of earlier pages becomes a run of its own, if this version made it', () => {
  const legacy = JSON.stringify({ format: 1, version: '2.00', seed: 3, lines: ['n'] });
  const { backing, records } = setUp({ items: { 'grimdelve.run': legacy } });
  assert.equal(records.takeOverLegacy('new'), true);
  assert.equal(backing.getItem('grimdelve.run'), null);
  assert.deepEqual(records.savedRuns().map((run) => [run.id, run.playable, run.lines]), [['new', true, ['n']]]);

  const older = JSON.stringify({ format: 1, version: '1.00', seed: 3, lines: ['n'] });
  const other = setUp({ items: { 'grimdelve.run': older } });
  assert.equal(other.records.takeOverLegacy('new'), false);
  assert.equal(other.backing.getItem('grimdelve.run'), older);
});

test(`exactly the ${KEPT_ABANDONED} newest games nobody plays are kept, played ones before empty ones`, () => {
  const run = (id, lines, updated) => ({
    id, format: RECORD_FORMAT, seed: updated, typed: lines.length, text: plainText(updated, lines), updated,
  });
  // Newest first, as savedRuns gives them.
  const CASES = [
    {
      why: 'five played games: the three newest stay',
      runs: [run('a', ['n'], 5), run('b', ['n'], 4), run('c', ['n'], 3), run('d', ['n'], 2), run('e', ['n'], 1)],
      kept: ['a', 'b', 'c'], told: [2, 1],
    },
    {
      why: 'empty games go first, however new',
      runs: [run('a', [], 5), run('b', [], 4), run('c', ['n'], 3), run('d', [], 2), run('e', ['n'], 1)],
      kept: ['a', 'c', 'e'], told: [],
    },
    {
      why: 'a game another tab holds is never counted or dropped',
      runs: [run('a', ['n'], 5), run('b', ['n'], 4), run('c', ['n'], 3), run('d', ['n'], 2)],
      held: ['a'], kept: ['a', 'b', 'c', 'd'], told: [],
    },
  ];
  for (const c of CASES) {
    const { records, notices } = setUp();
    for (const r of c.runs) records.save(r);
    const held = new Set((c.held ?? []).map((id) => records.recordKey(id)));
    records.prune(c.runs, held);
    assert.deepEqual(records.savedRuns().map((r) => r.id).sort(), c.kept, c.why);
    assert.deepEqual(notices.map((text) => Number(/seed (\d+)/.exec(text)[1])), c.told, c.why);
  }
});

test('each copy of the page keeps its records under its own place', () => {
  const CASES = [
    [{ protocol: 'https:', pathname: '/' }, 'grimdelve:/:'],
    [{ protocol: 'https:', pathname: '/games/index.html' }, 'grimdelve:/games/:'],
    [{ protocol: 'file:', pathname: '/home/me/grimdelve.html' }, 'grimdelve:/home/me/grimdelve.html:'],
  ];
  for (const [place, scope] of CASES) assert.equal(storageScope(place), scope);
});

test("a game that cannot be brought back is put aside, not deleted", () => {
  const { backing, records } = setUp();
  records.save({ id: 'x', seed: 3, lines: ['n'], text: plainText(3, ['n']) });
  const text = backing.getItem(`${SCOPE}run:x`);
  records.putAside('x');
  assert.equal(backing.getItem(`${SCOPE}run:x`), null);
  assert.equal(backing.getItem(`${SCOPE}aside:x`), text);
  assert.deepEqual(records.savedRuns(), []);
});

test("the records of the pages before play on as they did, and are written in this page's format", async () => {
  const KEY = `${SCOPE}run:old`;
  const CASES = [
    // why, what is stored, whether the tab plays it on, what stays as it was
    ['a record that held the seed and the lines', { [KEY]: JSON.stringify(lined) }, true, []],
    ['the single record of the first pages', { 'grimdelve.run': JSON.stringify({ format: 1, version: '2.00', seed: 3, lines: ['n', 'i'] }) }, true, []],
    ['a record of another build', { [KEY]: JSON.stringify({ ...lined, fingerprint: 'another' }) }, false, [KEY]],
    ['a record of another version', { [KEY]: JSON.stringify({ ...lined, version: '1.00' }) }, false, [KEY]],
    ['the single record of another version', { 'grimdelve.run': JSON.stringify({ format: 1, version: '1.00', seed: 3, lines: ['n'] }) }, false, ['grimdelve.run']],
  ];
  for (const [why, items, playsOn, kept] of CASES) {
    const browser = newBrowser();
    for (const [name, text] of Object.entries(items)) browser.local.setItem(name, text);
    const tab = await openTab(browser);
    for (const name of kept) assert.equal(browser.local.getItem(name), items[name], why);
    if (!playsOn) {
      assert.deepEqual(tab.run.lines, [], why);
      continue;
    }
    assert.deepEqual([tab.run.seed, tab.run.lines], [3, ['n', 'i']], why);
    assert.equal(browser.local.getItem('grimdelve.run'), null, why);
    tab.type('l');
    const stored = browser.local.getItem(`${SCOPE}run:${tab.run.id}`);
    assert.deepEqual(JSON.parse(stored), { format: RECORD_FORMAT, fingerprint: 'f00d', updated: browser.now, game: plainText(3, ['n', 'i', 'l']) }, why);
  }
});
