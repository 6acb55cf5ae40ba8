import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createRecords } from '../../page/records.js';
import { createRun } from '../../page/run.js';
import { createSaving } from '../../page/saving.js';
import { createStore } from '../../page/storage.js';
import { FakeStorage, PLAIN_KEEPING, plainText, recordLines, settle } from './fakes.mjs';

const SCOPE = 'grimdelve:/:';
const KEY = `${SCOPE}run:a`;

// A run in a storage of its own, with a clock the test moves, the page's
// turns counted, and what its view was told in order.
function setUp({ items = {}, usable = true, linesBetweenClocks = 1 } = {}) {
  const backing = new FakeStorage({ items });
  const store = createStore(usable ? backing : null);
  const records = createRecords({ store, scope: SCOPE, game: { version: '2.00', fingerprint: 'f' }, notice: () => {} });
  const saving = createSaving({ store, records, mapKey: `${SCOPE}map`, mapDropped: () => {}, notice: () => {}, persist: () => undefined });
  const told = [];
  const time = { now: 0, tasks: 0 };
  const run = createRun({
    store, records, saving, sliceMs: 50, linesBetweenClocks,
    clock: () => time.now,
    nextTask: () => {
      time.tasks += 1;
      return settle();
    },
    view: {
      echo: (line) => told.push(`echo ${line}`),
      waiting: (restored) => told.push(restored ? 'waiting, restored' : 'waiting'),
      answered: () => told.push('answered'),
    },
  });
  const lines = () => (backing.getItem(KEY) === null ? null : recordLines(backing.getItem(KEY)));
  return { backing, run, told, time, lines };
}

// What the game's side does for its next line: takes one at once if it
// may, else waits for the promise.
async function readLine(run) {
  const now = run.lineNow();
  return now !== null ? { at: 'once', line: now } : { at: 'later', line: await run.nextLine() };
}

test('a restored run hands its lines over at once within a slice of time, and after a turn of the page past it', async () => {
  // the lines between readings of the clock, the clock before each read,
  // and how the line came
  const CASES = [
    [1, [0, 10, 49], ['once', 'once', 'once'], 0],
    [1, [0, 50, 60, 120], ['once', 'later', 'once', 'later'], 2],
    [1, [200], ['later'], 1],
    // Read every other line, the clock is late by at most a line.
    [2, [0, 50, 120, 120], ['once', 'later', 'once', 'later'], 2],
  ];
  for (const [linesBetweenClocks, clock, expected, tasks] of CASES) {
    const { run, time } = setUp({ linesBetweenClocks });
    run.begin({ id: 'a', seed: 3, lines: expected.map((_, i) => `l${i}`) }, PLAIN_KEEPING);
    const got = [];
    for (const now of clock) {
      time.now = now;
      got.push(await readLine(run));
    }
    assert.deepEqual(got, expected.map((at, i) => ({ at, line: `l${i}` })), JSON.stringify(clock));
    assert.equal(time.tasks, tasks, JSON.stringify(clock));
  }
});

test('past the restored lines the game waits for the player, and a line sent wakes it', async () => {
  const { run, told, lines } = setUp();
  // Typed while the game loaded: kept as the game cuts it, after the restored.
  run.send(['x\u001by']);
  const restored = run.begin({ id: 'a', seed: 3, lines: ['n'] }, { ...PLAIN_KEEPING, cut: (line) => line.split('\u001b').at(-1) });
  assert.deepEqual([restored, run.lines, run.restoring], [['n'], ['n', 'y'], true]);
  assert.deepEqual(lines(), ['n', 'y']);
  assert.deepEqual([await readLine(run), await readLine(run)], [{ at: 'once', line: 'n' }, { at: 'once', line: 'y' }]);
  assert.equal(run.lineNow(), null);
  const next = run.nextLine();
  assert.equal(run.restoring, false);
  assert.deepEqual(run.send(['a\u001bs']), ['s']);
  assert.equal(await next, 's');
  assert.deepEqual(lines(), ['n', 'y', 's']);
  // The second wait is no longer the one after a restore.
  run.nextLine();
  assert.deepEqual(told, ['echo n', 'echo y', 'waiting, restored', 'answered', 'echo s', 'waiting']);
  assert.deepEqual(run.transcript, ['n', '\n', 'y', '\n', 's', '\n']);
});

test("the bell rings for what is played, never for what a restored run says again", () => {
  const { run } = setUp();
  run.begin({ id: 'a', seed: 3, lines: ['n'] }, PLAIN_KEEPING);
  assert.deepEqual([run.show('Ding', true), run.show('Quiet', false)], [false, false]);
  run.lineNow();
  run.nextLine();
  assert.deepEqual([run.show('Ding', true), run.show('Quiet', false)], [true, false]);
  assert.deepEqual(run.transcript, ['Ding', 'Quiet', 'n', '\n', 'Ding', 'Quiet']);
});

test('a run that ends is forgotten; one that fails is put aside and says how it failed', async () => {
  const CASES = [
    // how it stops, while restoring, the record left, what is said
    ['end', false, null, undefined],
    ['fail', true, 'aside', 'Your saved game could not be brought back and has been put aside. A new game begins.'],
    ['fail', false, 'aside', 'The game stopped working. A new game begins.'],
  ];
  for (const [how, restoring, left, said] of CASES) {
    const { run, backing } = setUp();
    run.begin({ id: 'a', seed: 3, lines: restoring ? ['n'] : [] }, PLAIN_KEEPING);
    const message = run[how]();
    const why = `${how}, restoring ${restoring}`;
    assert.equal(message, said, why);
    assert.equal(run.over, true, why);
    assert.equal(backing.getItem(KEY), null, why);
    assert.equal(backing.getItem(`${SCOPE}aside:a`) !== null, left === 'aside', why);
    // Over is over: no more lines, no second failure, no record written again.
    assert.deepEqual(run.send(['n']), [], why);
    assert.equal(run.fail(), null, why);
    assert.equal(backing.getItem(KEY), null, why);
  }
});

test('a run replaced by another is never woken, and takes no lines', async () => {
  const { run, told } = setUp();
  run.begin({ id: 'a', seed: 3, lines: ['n', 's'] }, PLAIN_KEEPING);
  run.retire();
  assert.equal(run.lineNow(), null);
  let woken = false;
  run.nextLine().then(() => {
    woken = true;
  });
  assert.deepEqual(run.send(['e']), []);
  await settle();
  await settle();
  assert.deepEqual([woken, told, run.next], [false, [], 0]);
});

test('a run in a storage that is no storage plays on and writes nothing', () => {
  const { run, backing } = setUp({ usable: false });
  run.begin({ id: 'a', seed: 3, lines: [] }, PLAIN_KEEPING);
  run.send(['n']);
  assert.deepEqual([run.lines, run.saved, backing.items.size], [['n'], false, 0]);
  assert.equal(run.fail(), 'The game stopped working. A new game begins.');
});

test("a saved run's text is kept as it was and grows by each line typed; one the game cannot read is put aside", () => {
  const { run, backing } = setUp();
  const text = plainText(3, ['n', 's']);
  const written = [];
  const keeping = { ...PLAIN_KEEPING, text: (seed, lines) => written.push(lines) && PLAIN_KEEPING.text(seed, lines) };
  assert.deepEqual(run.begin({ id: 'a', seed: 3, game: text }, keeping), ['n', 's']);
  run.send(['e', 'w']);
  run.send(['i']);
  assert.deepEqual(written, [], 'never written anew');
  assert.equal(JSON.parse(backing.getItem(KEY)).game, `${text}e\nw\ni\n`);

  const stored = JSON.stringify({ format: 3, fingerprint: 'f', updated: 1, game: 'no saved game' });
  const unread = setUp({ items: { [KEY]: stored } });
  assert.equal(unread.run.begin({ id: 'a', seed: 3, game: 'no saved game' }, { ...PLAIN_KEEPING, linesOf: () => null }), null);
  assert.equal(unread.run.fail(), 'Your saved game could not be brought back and has been put aside. A new game begins.');
  assert.deepEqual([unread.backing.getItem(KEY), unread.backing.getItem(`${SCOPE}aside:a`)], [null, stored]);
});
