// Which game a tab plays, told as the stories players make: tabs opened,
// reloaded, duplicated and closed, and links followed, in one browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createRecords, RECORD_FORMAT } from '../../page/records.js';
import { createStore } from '../../page/storage.js';
import { GAME, newBrowser, openTab } from './browserModel.mjs';
import { plainText, settle } from './fakes.mjs';

test('two tabs play two games, and each reload goes on with its own', async () => {
  const browser = newBrowser();
  const one = await openTab(browser);
  one.type('n', 'i');
  const two = await openTab(browser);
  assert.notEqual(two.run.id, one.run.id);
  assert.deepEqual(two.run.lines, []);
  two.type('s');
  for (const tab of [one, two]) {
    tab.close();
    const again = await openTab(browser, { session: tab.session });
    assert.equal(again.run.id, tab.run.id);
    assert.deepEqual(again.run.lines, tab.run.lines);
  }
});

// The page's head asks for the lock of the tab's run before the page's
// script has come; openTab fails for a tab left holding a lock it does not
// play.
test('a reload whose game has ended lets go of the lock its head asked for', async () => {
  const browser = newBrowser();
  const tab = await openTab(browser);
  tab.type('n');
  tab.finish();
  tab.close();
  await settle();
  const again = await openTab(browser, { session: tab.session });
  assert.notEqual(again.run.id, tab.run.id);
  assert.equal(browser.locks.held.has(`grimdelve:/:run:${tab.run.id}`), false);
});

test("a duplicated tab plays a game of its own, never the original's", async () => {
  const browser = newBrowser();
  const original = await openTab(browser);
  original.type('n');
  const duplicate = await openTab(browser, { session: original.session.copy() });
  assert.notEqual(duplicate.run.id, original.run.id);
  // The original still holds its game: a later tab does not take it either.
  const later = await openTab(browser);
  assert.notEqual(later.run.id, original.run.id);
});

test('a new tab goes on with the newest game no tab plays', async () => {
  const browser = newBrowser();
  const older = await openTab(browser);
  older.type('n');
  const newer = await openTab(browser);
  newer.type('s');
  older.close();
  newer.close();
  const later = await openTab(browser);
  assert.equal(later.run.id, newer.run.id);
  // A finished game is not offered again.
  later.finish();
  later.close();
  const after = await openTab(browser);
  assert.equal(after.run.id, older.run.id);
});

test('a link to another seed asks, and the saved game stays saved either way', async () => {
  for (const linkWins of [true, false]) {
    const browser = newBrowser();
    const tab = await openTab(browser, { wanted: 21 });
    tab.type('n', 'i');
    tab.close();
    const linked = await openTab(browser, { wanted: 22, linkWins });
    assert.deepEqual(linked.asked, [[22, 21]]);
    assert.equal(linked.run.seed, linkWins ? 22 : 21);
    assert.deepEqual(linked.run.lines, linkWins ? [] : ['n', 'i']);
    linked.close();
    const runs = createRecords({ store: createStore(browser.local), scope: 'grimdelve:/:', game: GAME, notice() {} });
    assert.ok(runs.savedRuns().some((run) => run.seed === 21), `linkWins ${linkWins}`);
  }
});

test('the same seed as the saved game goes on with it without asking', async () => {
  const browser = newBrowser();
  const tab = await openTab(browser, { wanted: 21 });
  tab.type('n');
  tab.close();
  const again = await openTab(browser, { wanted: 21 });
  assert.deepEqual(again.asked, []);
  assert.deepEqual(again.run.lines, ['n']);
});

test('empty tabs opened beside a played game never push it out', async () => {
  const browser = newBrowser();
  const played = await openTab(browser, { wanted: 21 });
  played.type('n', 'i', 'l');
  const empties = [];
  for (let i = 0; i < 3; i += 1) empties.push(await openTab(browser));
  for (const tab of empties) tab.close();
  played.close();
  const later = await openTab(browser);
  assert.equal(later.run.seed, 21);
  assert.deepEqual(later.run.lines, ['n', 'i', 'l']);
});

test('games saved by another build are kept for it, and offered to finish there', async () => {
  const browser = newBrowser();
  const theirs = JSON.stringify({ format: RECORD_FORMAT, fingerprint: 'another', updated: 1, game: plainText(4, ['n']) });
  browser.local.setItem('grimdelve:/:run:theirs', theirs);
  const tab = await openTab(browser);
  assert.deepEqual(tab.run.lines, []);
  assert.deepEqual(tab.offered, ['theirs']);
  assert.equal(browser.local.getItem('grimdelve:/:run:theirs'), theirs);
  // A played game of this build goes first; the other build's waits, kept.
  tab.type('n');
  tab.close();
  const later = await openTab(browser);
  assert.deepEqual([later.run.lines, later.offered], [['n'], []]);
  assert.equal(browser.local.getItem('grimdelve:/:run:theirs'), theirs);
});

test("another build's game that nobody typed in is dropped unless a tab holds it, and never offered", async () => {
  const browser = newBrowser();
  const empty = JSON.stringify({ format: RECORD_FORMAT, fingerprint: 'another', updated: 1, game: plainText(4, []) });
  const newer = JSON.stringify({ format: RECORD_FORMAT + 1, lines: [] });
  browser.local.setItem('grimdelve:/:run:empty', empty);
  browser.local.setItem('grimdelve:/:run:newer', newer);
  // A tab of the build before, still open, with a game not yet typed in.
  const oldTab = await openTab(browser);
  browser.fingerprint = 'released';
  const tab = await openTab(browser);
  // Only the record of another form may hold a game; it alone is offered.
  assert.deepEqual(tab.offered, ['newer']);
  assert.deepEqual(tab.notices, []);
  assert.equal(browser.local.getItem('grimdelve:/:run:empty'), null);
  assert.equal(browser.local.getItem('grimdelve:/:run:newer'), newer);
  assert.notEqual(browser.local.getItem(`grimdelve:/:run:${oldTab.run.id}`), null);
});
