// A tab's claim on the saved run it plays. A tab holds a Web Lock named by
// the run it plays, for as long as it plays it; the runs whose locks nobody
// holds are the ones a new tab may go on with, so two tabs never share a
// game. A tab remembers its run in its session storage, so that a reload
// goes on with it. Which run a tab plays first is firstRun.js's rule.

import { holdLock } from './earlyClaim.js';
import { played, readable, TAB_KEY } from './records.js';

// The names of the locks that open tabs hold.
async function heldLocks(locks) {
  if (!locks) return new Set();
  const { held } = await locks.query();
  return new Set(held.map((lock) => lock.name));
}

// locks: navigator.locks, or null where the browser has none; session: a
// store (storage.js) of the tab's session storage; records: records.js's;
// newId() makes a run's id; early: earlyClaim.js's lock asked for in the
// page's head, or null.
export function createClaims({ locks, session, records, newId, early = null }) {
  let releaseLock = null; // lets go of the lock of the run this tab plays
  let claiming = null; // the run whose lock this tab asked for last
  let headLock = early; // the head's lock, until a claim adopts it or lets it go

  // The head's lock, if it is this run's; one of another run is let go, as
  // is any once the tab has claimed a run or chosen none.
  function takeEarly(id = null) {
    const ask = headLock;
    headLock = null;
    if (ask === null) return null;
    if (id !== null && ask.name === records.recordKey(id)) return ask.held;
    ask.held.then((release) => release?.());
    return null;
  }

  // Whether a lock asked for (held: holdLock's promise) is the tab's for
  // the run it still wants; one it no longer wants is let go.
  async function adopt(held, id) {
    const release = await held;
    if (release === null) return false;
    if (claiming !== id) {
      release();
      return false;
    }
    releaseLock = release;
    return true;
  }

  // Makes the run with this id the one this tab plays: lets go of the lock of
  // the run before and takes this one's, unless another tab holds it (false).
  // A lock that comes after the tab has asked for another is let go at once.
  async function claim(id) {
    if (releaseLock) {
      releaseLock();
      releaseLock = null;
    }
    claiming = id;
    const held = takeEarly(id);
    if (locks) {
      const taken = await adopt(held ?? holdLock(locks, records.recordKey(id)), id);
      if (!taken) return false;
    }
    // Without it a reload of this tab goes on with the newest free run instead.
    session.set(records.key(TAB_KEY), id);
    return true;
  }

  // A new run's lock is free by its very newness, so nothing waits for it.
  function claimNew(seed) {
    const id = newId();
    claim(id);
    return { id, seed, lines: [] };
  }

  // The run this tab played before a reload, if the browser kept it.
  function ownRunId() {
    return session.get(records.key(TAB_KEY));
  }

  // This tab's own run first, then the newest game someone typed in, then
  // the newest empty one: a tab opened beside a game and closed again never
  // stands in for it.
  function ownRunFirst(runs) {
    const own = ownRunId();
    return runs.sort((a, b) => (b.id === own) - (a.id === own) || played(b) - played(a));
  }

  // The locks of the first run are asked for while the game loads, and the
  // browser's answers take about as long. Of the records this page reads,
  // runs are judged by their game's fingerprint here; the version, which
  // only the loaded game tells, is checked after. saved: every saved run as read now, so that a long one is
  // read once; own: the run this tab played before a reload, if any;
  // settled: which run this tab has claimed, and the runs other tabs hold.
  function whileLoading(saved, { fingerprint }) {
    const runs = ownRunFirst(saved.filter((run) => readable(run) && run.fingerprint === fingerprint));
    const own = runs.find((run) => run.id === ownRunId()) ?? null;
    return { saved, own, settled: settle(runs, own) };
  }

  // The run a reload played, or else the newest, is nearly always free:
  // claimed straight away, it costs one answer (held is then left unknown,
  // null). Otherwise the page asks which runs other tabs hold and claims the
  // newest free one. With no run of this game to claim, nothing is asked
  // yet: held is unknown.
  async function settle(runs, own) {
    if (runs.length === 0) {
      takeEarly();
      return { held: null, claimed: null };
    }
    let asked = own ?? runs[0];
    if (await claim(asked.id)) return { held: null, claimed: asked.id };
    const held = await heldLocks(locks);
    for (const run of ownRunFirst(runs.filter((run) => !held.has(records.recordKey(run.id))))) {
      // A tab that has asked for another lock meanwhile (a new game) plays that.
      if (claiming !== asked.id) break;
      asked = run;
      if (await claim(run.id)) return { held, claimed: run.id };
    }
    return { held, claimed: null };
  }

  // The runs nobody plays are pruned; which runs other tabs hold is asked
  // for here when the choice was made without it (held null): after the
  // game has started, not before.
  async function pruneAbandoned(runs, held, elsewhere) {
    records.prune(runs, held ?? (await heldLocks(locks)), elsewhere);
  }

  return {
    claim, claimNew, whileLoading, ownRunFirst, pruneAbandoned,
    // A tab that claims nothing (it watches a game) lets the head's lock go.
    claimNothing: () => takeEarly(),
  };
}
