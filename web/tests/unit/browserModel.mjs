// One browser as the page's rules see it: a local storage shared by its tabs,
// a lock manager, and tabs that each choose their first run and save it as
// the page does (claims.js, records.js and saving.js, with fakes for what
// the browser gives them).

import { createClaims } from '../../page/claims.js';
import { createRecords, RECORD_FORMAT } from '../../page/records.js';
import { createSaving, LATEST_NOT_SAVED, NOT_SAVED } from '../../page/saving.js';
import { createStore } from '../../page/storage.js';
import { FakeLockManager, FakeStorage, settle } from './fakes.mjs';

export const GAME = { version: '2.00', fingerprint: 'f00d' };

// fingerprint: the game of the pages opened from now on (a release changes it).
export function newBrowser({ quota = Infinity } = {}) {
  return {
    local: new FakeStorage({ quota }), locks: new FakeLockManager(), ids: 0, seeds: 100, now: 0,
    fingerprint: GAME.fingerprint,
  };
}

// A tab at the page's address, with the first run it plays once its choice
// is settled. session: the tab's session storage (kept over a reload,
// copied by a duplicate); wanted: a link's seed; linkWins: the answer to the
// link's question.
export async function openTab(browser, { session = new FakeStorage(), wanted = null, linkWins = false } = {}) {
  const notices = [];
  const asked = [];
  const offered = [];
  const store = createStore(browser.local);
  const records = createRecords({
    store, scope: 'grimdelve:/:', game: { ...GAME, fingerprint: browser.fingerprint },
    notice: (text) => notices.push(text), clock: () => (browser.now += 1),
  });
  const locks = browser.locks.forTab();
  const claims = createClaims({
    locks, session: createStore(session), records, newId: () => `run${(browser.ids += 1)}`,
  });
  const first = claims.whileLoading(records.savedRuns(), { format: RECORD_FORMAT, fingerprint: browser.fingerprint });
  const choice = {
    first, runs: records.savedRuns(), wanted, current: () => true,
    askLink: async (seed, saved) => {
      asked.push([seed, saved.seed]);
      return linkWins;
    },
    forgetLink: () => {},
    finishElsewhere: async (others) => {
      offered.push(...others.map((run) => run.id));
      return false;
    },
    newSeed: () => (browser.seeds += 1),
  };
  let run = await claims.chooseFirstRun(choice);
  if (run.confirmation && !(await run.confirmation)) run = await run.instead(() => true);
  run = { ...run, lines: [...run.lines], over: false, confirmed: true, saved: records.stored(run.id) };
  let toldFull = false;
  const saving = createSaving({
    store, records, mapKey: 'grimdelve:/:map', mapDropped: () => {},
    notice: (text) => {
      notices.push(text);
      if (text === LATEST_NOT_SAVED || text === NOT_SAVED) toldFull = true;
    },
    persist: () => undefined,
  });
  saving.save(run);
  await settle();
  return {
    run, session, notices, asked, offered,
    // True once this tab has told that the storage is full.
    toldFull: () => toldFull,
    type(...lines) {
      run.lines.push(...lines);
      saving.save(run);
    },
    finish() {
      records.forget(run.id);
    },
    close() {
      locks.close();
    },
  };
}
