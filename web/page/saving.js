// Saving a run as it is played: its record written at each line, the map's
// record giving way only when that makes the run's fit, and the player told
// exactly what is kept when it does not fit, and again once it does. A run
// counts as saved only once a record of it is stored. Touches no DOM.

export const LATEST_NOT_SAVED = "The browser's storage is full, so your latest moves are not being saved. " +
  'Play on: the game is kept as it was at the last move that fit.';
export const NOT_SAVED = "The browser's storage is full, so this game is not being saved. Play on.";
export const SAVED_AGAIN = 'Your game is being saved again.';

// store: storage.js's store of the runs; records: records.js's; mapKey: the
// key of the map's record, in the same storage; mapDropped() tells the map
// that its record made room for a run's; notice(text) tells the player;
// persist() asks the browser to keep the storage (a promise of its answer,
// or nothing where it cannot be asked).
export function createSaving({ store, records, mapKey, mapDropped, notice, persist }) {
  let failing = null; // the run whose last save did not fit
  let askedToKeep = false;

  // Writes the run's record. When it does not fit, the map gives way if the
  // record then fits, and stays as it was if not. A record that still does
  // not fit leaves the last one that did, if any: the player is told once
  // which, and every later line tries again.
  function save(run) {
    if (!store.usable || run.seed === null || run.over) return;
    if (records.save(run) || mapGivesWay(() => records.save(run))) {
      run.saved = true;
      if (run.lines.length > 0) keepStorage();
      if (failing === run) notice(SAVED_AGAIN);
      failing = null;
    } else if (store.usable && failing !== run) {
      // Told of each game apart: what is kept of one says nothing of another.
      failing = run;
      notice(run.saved ? LATEST_NOT_SAVED : NOT_SAVED);
    }
  }

  // True when write() stores its record once the map's is gone; otherwise
  // the map's record is put back as it was.
  function mapGivesWay(write) {
    const map = store.get(mapKey);
    if (map === null) return false;
    store.remove(mapKey);
    if (write()) {
      mapDropped();
      return true;
    }
    store.set(mapKey, map);
    return false;
  }

  // Once a game is worth keeping, the browser is asked (once a visit) not to
  // clear the page's storage when it runs short of room. Most browsers will
  // not promise it, and keep the game all the same: a refusal is no news to
  // the player, whom the Menu tells beside "Save game to file".
  function keepStorage() {
    if (askedToKeep) return;
    askedToKeep = true;
    persist()?.catch(() => {});
  }

  return { save, isFailing: () => failing !== null };
}
