// The saved games: one record per run, under a key of the page's place (its
// folder when served, the file itself when opened from the disk), so that
// two tabs, two copies and two versions never share one. A record is the
// run's saved game as the file's text that the game writes (see
// recordText.js), with what it takes to know whether this game can replay
// it: its format and the fingerprint of the game's .wasm (the version is
// the text's own), and when it was last written.

import { recordTextHeader } from './recordText.js';

// Bumped whenever a saved game could not be replayed as it is read now.
export const RECORD_FORMAT = 3;
// The records of the pages before these held the seed and the typed lines
// themselves, as JSON; this page still plays them on, and writes them anew
// in its own format at the next save.
export const LINES_FORMAT = 2;
// The record of the single saved game that pages before these kept.
const LEGACY_RECORD_KEY = 'grimdelve.run';
// Games nobody plays that are kept for a later visit, newest first.
export const KEPT_ABANDONED = 3;

const DAMAGED = 'A saved game was damaged and has been thrown away.';

// The part of every key that names this copy of the page: its folder when
// served, the file itself when opened from the disk.
export function storageScope({ protocol, pathname }) {
  const place = protocol === 'file:' ? pathname : pathname.slice(0, pathname.lastIndexOf('/') + 1);
  return `grimdelve:${place}:`;
}

// A stored record, checked; null for a damaged one. A record this page
// reads (its own format, or the one before) is given with its version, seed
// and typed (the count of its typed lines) in sight, whichever way it holds
// them. A record of another format (a newer page's, or an older one's) is
// not this page's to judge: it is kept as it is, never replayed here and
// never thrown away.
export function parseRecord(text) {
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    return null;
  }
  if (record === null || typeof record !== 'object' || !Number.isInteger(record.format)) return null;
  if (record.format === LINES_FORMAT) return hasRunShape(record) ? { ...record, typed: record.lines.length } : null;
  if (record.format !== RECORD_FORMAT) return record;
  const header = typeof record.game === 'string' ? recordTextHeader(record.game) : null;
  return header === null ? null : { ...record, ...header };
}

// The seed and the lines that replay a run, and the version that made it.
function hasRunShape(record) {
  return typeof record.version === 'string' &&
    Number.isInteger(record.seed) && record.seed >= 0 && record.seed < 2 ** 32 &&
    Array.isArray(record.lines) &&
    record.lines.every((line) => typeof line === 'string' && !/[\r\n]/.test(line));
}

// Whether this page reads the record of a run (as parseRecord gives it).
export function readable(run) {
  return run.format === RECORD_FORMAT || run.format === LINES_FORMAT;
}

// A run someone typed in, and one nobody did: nothing in it to keep,
// whichever build made it. One of a format this page does not read is
// never known to be either.
export function played(run) {
  return readable(run) && run.typed > 0;
}
export function unplayed(run) {
  return readable(run) && run.typed === 0;
}

// The names this place's things are kept under: a run's record, which is
// also the name of its lock, and the tab's own run in its session storage.
export const TAB_KEY = 'tab';
export function keyIn(scope, name) {
  return scope + name;
}
export function recordKeyIn(scope, id) {
  return keyIn(scope, `run:${id}`);
}

// store: see storage.js; scope: storageScope(); game: { version, fingerprint }
// of the game this page plays (the version is known once it has loaded);
// notice(text) tells the player; clock() is the time now in milliseconds.
export function createRecords({ store, scope, game, notice, clock = Date.now }) {
  const key = (name) => keyIn(scope, name);
  const recordKey = (id) => recordKeyIn(scope, id);

  function playable(record) {
    return readable(record) && record.version === game.version && record.fingerprint === game.fingerprint;
  }

  // Every saved run of this place, newest first: playable ones and those of
  // another game, the damaged ones thrown away with a notice. playable is
  // left out while the game's version is not yet known.
  function savedRuns() {
    const prefix = recordKey('');
    const runs = [];
    for (const name of store.keys()) {
      if (!name.startsWith(prefix)) continue;
      const record = parseRecord(store.get(name));
      if (record === null) {
        store.remove(name);
        notice(DAMAGED);
        continue;
      }
      runs.push(withPlayable({ id: name.slice(prefix.length), ...record }));
    }
    return runs.sort((a, b) => (b.updated ?? 0) - (a.updated ?? 0));
  }

  function withPlayable(run) {
    return game.version === null ? run : { ...run, playable: playable(run) };
  }

  // Writes a run's record, its saved game's text as run.text holds it; false
  // when it does not fit.
  function save(run) {
    const record = { format: RECORD_FORMAT, fingerprint: game.fingerprint, updated: clock(), game: run.text };
    return store.set(recordKey(run.id), JSON.stringify(record));
  }

  function forget(id) {
    store.remove(recordKey(id));
  }

  // Whether the run with this id has a record stored.
  function stored(id) {
    return store.get(recordKey(id)) !== null;
  }

  // A run this game could not bring back is moved out of the runs, under a
  // key of its own, for a later version or a bug report: never deleted. One
  // that cannot be moved (a full storage) stays where it is.
  function putAside(id) {
    const text = store.get(recordKey(id));
    if (text === null || !store.set(key(`aside:${id}`), text)) return;
    store.remove(recordKey(id));
  }

  const records = { key, recordKey, playable, savedRuns, save, stored, forget, putAside, unplayed };
  return {
    ...records,
    takeOverLegacy: (newId) => takeOverLegacy({ store, game, notice, clock, records }, newId),
    prune: (runs, held, elsewhere = []) => prune({ notice, records }, runs, held, elsewhere),
  };
}

// The one saved game of the pages before these records becomes a run of
// its own, if this game can play it; otherwise it stays for its own. It
// keeps its seed and lines as the records of the pages after it did, until
// its first save here. True when it has become a run.
function takeOverLegacy({ store, game, notice, clock, records }, newId) {
  const text = store.get(LEGACY_RECORD_KEY);
  if (text === null) return false;
  const record = parseRecord(text);
  if (record === null || !hasRunShape(record)) {
    store.remove(LEGACY_RECORD_KEY);
    notice(DAMAGED);
    return false;
  }
  if (record.version !== game.version) return false;
  const { version, seed, lines } = record;
  const taken = { format: LINES_FORMAT, version, fingerprint: game.fingerprint, seed, lines, updated: clock() };
  if (!store.set(records.recordKey(newId), JSON.stringify(taken))) return false;
  store.remove(LEGACY_RECORD_KEY);
  return true;
}

// Of the runs no tab plays (held: the names of the locks open tabs hold),
// the newest KEPT_ABANDONED are kept; games nobody typed in go first, and a
// played game that goes is named to the player. Of another build's runs
// (elsewhere), only those nobody typed in go: they would keep that build's
// files for nothing.
function prune({ notice, records }, runs, held, elsewhere) {
  for (const run of elsewhere) {
    if (unplayed(run) && !held.has(records.recordKey(run.id))) records.forget(run.id);
  }
  const abandoned = runs.filter((run) => !held.has(records.recordKey(run.id)));
  const byWorth = [...abandoned.filter(played), ...abandoned.filter((run) => !played(run))];
  for (const run of byWorth.slice(KEPT_ABANDONED)) {
    records.forget(run.id);
    if (played(run)) {
      notice(`An old game (seed ${run.seed}) was cleared away: only the ${KEPT_ABANDONED} ` +
        'most recent games that no tab is playing are kept.');
    }
  }
}
