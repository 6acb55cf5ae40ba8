import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createEndings, ENDINGS_FORMAT } from '../../page/endings.js';
import { createStore } from '../../page/storage.js';
import { FakeStorage } from './fakes.mjs';

const SCOPE = 'grimdelve:/:';
const key = (name) => SCOPE + name;
const RECORD = key('endings'); // the one record of earlier pages
const NAMES = {
  endings: ['Beloved king', 'Wary king', "Coward's exile"],
  deaths: ['Drowned in the lake', 'Roasted by the dragon'],
};

const earlier = (endings, deaths = []) => JSON.stringify({ format: ENDINGS_FORMAT, endings, deaths });

// The summary in short: the endings found and the deaths, each with its time.
function shown(items) {
  const summary = createEndings({ store: createStore(new FakeStorage({ items })), key }).summary(NAMES);
  return {
    endings: Object.fromEntries(summary.endings.filter(({ first }) => first !== null).map(({ name, first }) => [name, first])),
    deaths: summary.deaths.map(({ cause, first }) => [cause, first]),
    found: summary.found,
    total: summary.total,
  };
}

test('a stored record is read within bounds: only the game\'s names, only times a date can show', () => {
  const none = { endings: {}, deaths: [], found: 0, total: 3 };
  const CASES = [
    [{}, none, 'nothing stored yet'],
    [{ [key('ending:Wary king')]: '5', [key('death:Drowned in the lake')]: '7' },
      { endings: { 'Wary king': 5 }, deaths: [['Drowned in the lake', 7]], found: 1, total: 3 }, 'findings of their own'],
    [{ [RECORD]: earlier([['Wary king', 5]], [['Drowned in the lake', 7]]) },
      { endings: { 'Wary king': 5 }, deaths: [['Drowned in the lake', 7]], found: 1, total: 3 }, "an earlier page's record"],
    [{ [RECORD]: earlier([['Wary king', 9], ['Wary king', 5]]), [key('ending:Wary king')]: '7' },
      { ...none, endings: { 'Wary king': 5 }, found: 1 }, 'a name found twice keeps its first time'],
    [{ [RECORD]: earlier([['Wary king', 5]]), [key('ending:Wary king')]: '3' },
      { ...none, endings: { 'Wary king': 3 }, found: 1 }, 'whichever of the two is first'],
    [{ [RECORD]: '{"format":1,"endings":[["Wary' }, none, 'not JSON'],
    [{ [RECORD]: '[1, 2]' }, none, 'an array'],
    [{ [RECORD]: JSON.stringify({ endings: [['Wary king', 5]] }) }, none, 'no format'],
    [{ [RECORD]: JSON.stringify({ format: 2, endings: [['Wary king', 5]] }) }, none, "another format is another page's"],
    [{ [RECORD]: earlier([['Wary king', 1e300], ['Beloved king', -1], ["Coward's exile", 8.64e15 + 1]]) }, none,
      'a date no calendar shows'],
    [{ [RECORD]: earlier([['Wary king', 8.64e15]]) }, { ...none, endings: { 'Wary king': 8.64e15 }, found: 1 },
      'the latest date there is'],
    [{ [RECORD]: earlier([['Wary king', 'then'], ['Wary king'], 'Wary king', ['Wary king', 5, 6], ['Beloved king', 0]]) },
      { ...none, endings: { 'Beloved king': 0 }, found: 1 }, 'damaged entries are left out, the rest kept'],
    [{ [RECORD]: earlier([['An ending of a later version', 5], ['__proto__', 4]], [['Eaten by a grue', 3]]) }, none,
      'names the game does not give'],
    [{ [key('death:Eaten by a grue')]: '3', [key('ending:Drowned in the lake')]: '3' }, none,
      'a key of no way the game knows, or of the other kind'],
    ...['1e300', '', ' 5', '-3', '12abc', '0x10', '5.5', '9'.repeat(17), '9999999999999999'].map((text) => [
      { [key('ending:Wary king')]: text }, none, `a time stored as ${JSON.stringify(text)}`]),
  ];
  for (const [items, expected, why] of CASES) assert.deepEqual(shown(items), expected, why);
});

test('a crafted record of 200,000 deaths shows the ways the game knows, once each', () => {
  const deaths = Array.from({ length: 200_000 }, (_, i) => [i % 2 ? `Cause ${i}` : 'Roasted by the dragon', 1000 + i]);
  deaths.push(['Drowned in the lake', 500]);
  assert.deepEqual(shown({ [RECORD]: earlier([], deaths) }).deaths,
    [['Drowned in the lake', 500], ['Roasted by the dragon', 1000]]);
});

test('each ending and each way of dying counts once, at its first time, for every tab of the place', () => {
  const backing = new FakeStorage();
  let now = 100;
  const clock = () => (now += 1);
  const tab = () => createEndings({ store: createStore(backing), key, clock });
  const first = tab();
  const second = tab();

  assert.equal(first.reached("Coward's exile"), true);
  assert.equal(second.reached("Coward's exile"), false, 'the other tab sees it found');
  assert.equal(second.reached('Wary king'), true);
  assert.equal(first.died('Drowned in the lake'), true);
  assert.equal(first.died('Drowned in the lake'), false);
  assert.equal(first.reached('Drowned in the lake'), true, 'a death is no ending');
  assert.deepEqual(Object.fromEntries(backing.items), {
    [key("ending:Coward's exile")]: '101',
    [key('ending:Wary king')]: '102',
    [key('death:Drowned in the lake')]: '103',
    [key('ending:Drowned in the lake')]: '104',
  });
  assert.deepEqual(tab().summary(NAMES).endings.map(({ first }) => first), [null, 102, 101]);
});

// Tabs in other processes see each other's writes only a moment later: each
// tab here reads its own copy, which takes its own writes at once and the
// others' when it catches up.
function tabsOfOneStorage() {
  const shared = new FakeStorage();
  const tab = () => {
    let seen = shared.copy();
    const backing = {
      getItem: (name) => seen.getItem(name),
      setItem: (name, value) => {
        shared.setItem(name, value);
        seen.setItem(name, value);
      },
      removeItem: (name) => {
        shared.removeItem(name);
        seen.removeItem(name);
      },
      get length() {
        return seen.length;
      },
      key: (index) => seen.key(index),
    };
    return { store: createStore(backing), catchUp: () => (seen = shared.copy()) };
  };
  return { shared, tab };
}

test('tabs finding at the same moment each keep what they found', () => {
  const { tab } = tabsOfOneStorage();
  const tabs = [tab(), tab(), tab()];
  const endings = tabs.map(({ store }) => createEndings({ store, key, clock: () => 50 }));
  // An earlier page's record, which each tab must leave as it is.
  assert.equal(tabs[0].store.set(RECORD, earlier([['Beloved king', 10]])), true);
  for (const t of tabs) t.catchUp();

  assert.equal(endings[0].died('Drowned in the lake'), true);
  assert.equal(endings[1].reached('Wary king'), true);
  assert.equal(endings[2].died('Roasted by the dragon'), true);
  for (const t of tabs) t.catchUp();
  for (const tabEndings of endings) {
    const summary = tabEndings.summary(NAMES);
    assert.equal(summary.found, 2);
    assert.deepEqual(summary.deaths.map(({ cause }) => cause), ['Drowned in the lake', 'Roasted by the dragon']);
  }
});

test('no room to write loses nothing already kept, and leaves a record of another format alone', () => {
  const kept = earlier([['Wary king', 5]]);
  const full = new FakeStorage({ quota: RECORD.length + kept.length, items: { [RECORD]: kept } });
  const crowded = createEndings({ store: createStore(full), key });
  assert.equal(crowded.reached('Beloved king'), false);
  assert.deepEqual(Object.fromEntries(full.items), { [RECORD]: kept });
  assert.equal(crowded.summary(NAMES).found, 1);

  const foreign = JSON.stringify({ format: 2, found: ['Beloved king'] });
  const backing = new FakeStorage({ items: { [RECORD]: foreign } });
  const endings = createEndings({ store: createStore(backing), key, clock: () => 7 });
  assert.equal(endings.reached('Wary king'), true);
  assert.equal(backing.getItem(RECORD), foreign);
  assert.equal(endings.summary(NAMES).found, 1);
});
