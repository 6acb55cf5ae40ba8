import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createRecords } from '../../page/records.js';
import { createSaving, LATEST_NOT_SAVED, NOT_SAVED, SAVED_AGAIN } from '../../page/saving.js';
import { createStore } from '../../page/storage.js';
import { FakeStorage, plainText, settle } from './fakes.mjs';

const SCOPE = 'grimdelve:/:';
const MAP = `${SCOPE}map`;
const MAP_TEXT = 'm'.repeat(200);

// A storage of this quota holding a map and whatever else is given; a run of
// id 'a' and seed 3 whose lines are each one letter.
function setUp({ quota, items = {}, lines = 1, persisted = true }) {
  const backing = new FakeStorage({ quota, items: { [MAP]: MAP_TEXT, ...items } });
  const store = createStore(backing);
  const records = createRecords({ store, scope: SCOPE, game: { version: '2.00', fingerprint: 'f' }, notice: () => {}, clock: () => 7 });
  const told = { notices: [], mapDropped: 0 };
  const asked = { persist: 0 };
  const saving = createSaving({
    store, records, mapKey: MAP, mapDropped: () => (told.mapDropped += 1), notice: (text) => told.notices.push(text),
    persist: () => {
      asked.persist += 1;
      return Promise.resolve(persisted);
    },
  });
  const typed = Array.from({ length: lines }, () => 'n');
  const run = { id: 'a', seed: 3, lines: typed, text: plainText(3, typed), over: false, saved: false };
  const recordLength = `${SCOPE}run:a`.length + JSON.stringify({
    format: 3, fingerprint: 'f', updated: 7, game: run.text,
  }).length;
  return { backing, saving, run, told, asked, recordLength };
}

const contents = (backing) => JSON.stringify([...backing.items].sort());

test('a run is saved when its record fits, the map giving way only if the record then fits', () => {
  const fits = setUp({ quota: 10_000, lines: 10 });
  fits.saving.save(fits.run);
  assert.equal(fits.run.saved, true);
  assert.equal(fits.backing.getItem(MAP), MAP_TEXT);
  assert.deepEqual(fits.told, { notices: [], mapDropped: 0 });

  const probe = setUp({ quota: Infinity, lines: 10 });
  const withoutMap = setUp({ quota: probe.recordLength + 10, lines: 10 });
  withoutMap.saving.save(withoutMap.run);
  assert.equal(withoutMap.run.saved, true, 'saved in the room of the map');
  assert.equal(withoutMap.backing.getItem(MAP), null);
  assert.deepEqual(withoutMap.told, { notices: [], mapDropped: 1 });
});

test('a save that fails leaves storage as it was, and says exactly what is kept', () => {
  const CASES = [
    // what was stored before, the notice
    [{}, NOT_SAVED, 'a run never stored is said not to be saved'],
    [{ [`${SCOPE}run:a`]: 'the record of a shorter run' }, LATEST_NOT_SAVED, 'a run stored before is kept as it was'],
  ];
  for (const [items, notice, why] of CASES) {
    const { backing, saving, run, told } = setUp({ quota: 400, items, lines: 200 });
    run.saved = Object.keys(items).length > 0;
    const before = contents(backing);
    saving.save(run);
    assert.equal(contents(backing), before, `${why}: storage is as it was, the map too`);
    assert.deepEqual(told, { notices: [notice], mapDropped: 0 }, why);
    assert.equal(run.saved, Object.keys(items).length > 0, why);
    // Said once; every line tries again, and says so when it fits.
    saving.save(run);
    assert.deepEqual(told.notices, [notice], why);
    backing.quota = Infinity;
    saving.save(run);
    assert.deepEqual(told.notices, [notice, SAVED_AGAIN], why);
    assert.equal(run.saved, true, why);
    assert.equal(saving.isFailing(), false, why);
  }
});

test('a run over or without a seed is not written; a refused storage promise is no news', async () => {
  for (const change of [{ over: true }, { seed: null }]) {
    const { backing, saving, run } = setUp({ quota: Infinity });
    const before = contents(backing);
    saving.save({ ...run, ...change });
    assert.equal(contents(backing), before, JSON.stringify(change));
  }
  const refused = setUp({ quota: Infinity, persisted: false });
  refused.saving.save(refused.run);
  refused.saving.save(refused.run);
  await settle();
  assert.equal(refused.asked.persist, 1, 'asked once a visit');
  assert.deepEqual(refused.told.notices, []);
});

test('each game is told of apart: another game that does not fit is said not to be saved', () => {
  const { backing, saving, run, told } = setUp({ quota: 400, lines: 200 });
  saving.save(run);
  const other = { ...run, id: 'b', lines: [...run.lines] };
  saving.save(other);
  assert.deepEqual(told.notices, [NOT_SAVED, NOT_SAVED], 'the second game hears of its own loss');
  backing.quota = Infinity;
  saving.save(other);
  assert.deepEqual(told.notices, [NOT_SAVED, NOT_SAVED, SAVED_AGAIN]);
  assert.equal(saving.isFailing(), false);
});
