// Which of the homecoming endings the player has reached, and when first,
// and the ways the player has died: kept for this place of the page from game
// to game and from version to version, apart from the saved games and never
// pruned with them. The game tells the page of each ending and death by
// name (its facts name the endings in order); the names are the record's
// keys, the same in every version. Only a game played here to its end counts:
// the caller leaves out the endings of replayed lines.

export const ENDINGS_FORMAT = 1;
// A name longer than this is no name the game gives.
const LONGEST_NAME = 100;

function emptyEndings() {
  return { endings: new Map(), deaths: new Map(), foreign: false };
}

// A stored record, checked; a damaged one, or none, is an empty record, and
// a damaged entry is left out. A record of another format belongs to another
// version of the page: read as empty and marked foreign, never to be
// written over.
export function parseEndings(text) {
  let value = null;
  try {
    value = JSON.parse(text);
  } catch {
    return emptyEndings();
  }
  if (value === null || typeof value !== 'object' || !Number.isInteger(value.format)) return emptyEndings();
  if (value.format !== ENDINGS_FORMAT) return { ...emptyEndings(), foreign: true };
  return { endings: firstTimes(value.endings), deaths: firstTimes(value.deaths), foreign: false };
}

// [name, time] pairs as a map of each name to the earliest time given.
function firstTimes(pairs) {
  const times = new Map();
  if (!Array.isArray(pairs)) return times;
  for (const pair of pairs) {
    if (!Array.isArray(pair) || pair.length !== 2) continue;
    const [name, time] = pair;
    if (typeof name !== 'string' || name === '' || name.length > LONGEST_NAME) continue;
    if (!Number.isFinite(time) || time < 0) continue;
    noteFirst(times, name, time);
  }
  return times;
}

export function serializeEndings(record) {
  return JSON.stringify({ format: ENDINGS_FORMAT, endings: [...record.endings], deaths: [...record.deaths] });
}

// Notes a name at a time, unless it was noted earlier; true when it is new.
function noteFirst(times, name, time) {
  const known = times.get(name);
  if (known !== undefined && known <= time) return false;
  times.set(name, time);
  return known === undefined;
}

// What the Endings dialog shows: of the game's endings (names, in the
// table's order) those found and when, the rest as null; the deaths in the
// order they first came. An ending of another version that this game does
// not name is kept but not counted.
export function endingsSummary(record, names) {
  const endings = names.map((name) => ({ name, first: record.endings.get(name) ?? null }));
  return {
    found: endings.filter((ending) => ending.first !== null).length,
    total: names.length,
    endings,
    deaths: [...record.deaths].sort((a, b) => a[1] - b[1]).map(([cause, first]) => ({ cause, first })),
  };
}

// store: storage.js's; key(name): records.js's; clock() the time now. The
// record is read afresh for every note, so that the tabs of one place add
// to one record and never write over another's ending.
export function createEndings({ store, key, clock = Date.now }) {
  const read = () => parseEndings(store.get(key('endings')));

  function note(kind, name) {
    const record = read();
    if (record.foreign || !noteFirst(record[kind], name, clock())) return false;
    return store.set(key('endings'), serializeEndings(record));
  }

  return {
    reached: (name) => note('endings', name),
    died: (cause) => note('deaths', cause),
    summary: (names) => endingsSummary(read(), names),
  };
}
