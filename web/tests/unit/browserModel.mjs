// One browser as the page's rules see it: a local storage shared by its tabs,
// a lock manager, and tabs that each choose their first run by the page's
// own rule (firstRun.js) and play it as the page does (run.js, saving it
// with saving.js), with fakes for what the browser gives them.

import { createBuilds } from '../../page/builds.js';
import { createClaims } from '../../page/claims.js';
import { askEarly } from '../../page/earlyClaim.js';
import { createFirstRun } from '../../page/firstRun.js';
import { createRecords } from '../../page/records.js';
import { createRun } from '../../page/run.js';
import { createSaving, LATEST_NOT_SAVED, NOT_SAVED } from '../../page/saving.js';
import { createStore } from '../../page/storage.js';
import { FakeLockManager, FakeStorage, PLAIN_KEEPING, settle } from './fakes.mjs';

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
  const game = { ...GAME, fingerprint: browser.fingerprint };
  const records = createRecords({
    store, scope: 'grimdelve:/:', game, notice: (text) => notices.push(text), clock: () => (browser.now += 1),
  });
  const locks = browser.locks.forTab();
  const newId = () => `run${(browser.ids += 1)}`;
  // The page's head asks for the lock of the tab's run before anything else.
  const early = askEarly({ locks, session: () => session, scope: 'grimdelve:/:' });
  const claims = createClaims({ locks, session: createStore(session), records, newId, early });
  // No build of another game is kept in this browser's caches.
  const builds = createBuilds({ caches: null, scope: 'http://localhost/' });
  const firstRun = createFirstRun({ records, claims, builds, game, newId });
  const first = firstRun.whileLoading();
  const chosen = await firstRun.choose({
    first, wanted, current: () => true,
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
  });
  let toldFull = false;
  const saving = createSaving({
    store, records, mapKey: 'grimdelve:/:map', mapDropped: () => {},
    notice: (text) => {
      notices.push(text);
      if (text === LATEST_NOT_SAVED || text === NOT_SAVED) toldFull = true;
    },
    persist: () => undefined,
  });
  const view = { echo() {}, waiting() {}, answered() {} };
  const run = createRun({ store, records, saving, clock: () => 0, nextTask: settle, view });
  run.begin(chosen, PLAIN_KEEPING);
  // The rule answers only with a run whose lock this tab holds.
  const heldItsLock = browser.locks.held.get(records.recordKey(run.id)) === locks;
  await settle();
  // And once it has chosen, the tab holds no other: the head's lock of a run
  // it does not play is let go.
  const others = [...browser.locks.held].filter(([name, tab]) => tab === locks && name !== records.recordKey(run.id));
  if (others.length > 0) throw new Error(`the tab still holds ${others.map(([name]) => name).join(', ')}`);
  return {
    run, session, notices, asked, offered, heldItsLock,
    // True once this tab has told that the storage is full.
    toldFull: () => toldFull,
    type(...lines) {
      run.send(lines);
    },
    finish() {
      run.end();
    },
    close() {
      locks.close();
    },
  };
}
