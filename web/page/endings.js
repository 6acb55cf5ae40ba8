// Which of the homecoming endings the player has reached, and when first,
// and the ways the player has died: kept for this place of the page from game
// to game and from version to version, apart from the saved games and never
// pruned with them. The game tells the page of each ending and death by
// name, and names them all in its facts (the endings in order); the names
// are the keys, the same in every version. Only a game played here to its
// end counts: the caller leaves out the endings of replayed lines.
//
// Each finding has a key of its own, written once with the time it was
// first found, so that tabs finding things at the same moment never write
// over one another's: a record read, added to and written back whole would
// lose what another tab wrote in between. Only the game's own names are
// looked up, so whatever else the storage holds is never read.

// The one record that earlier pages kept, all findings under one key: still
// read, never written.
export const ENDINGS_FORMAT = 1;

// The latest time a date can be shown for; later is no time the page wrote.
const LATEST_TIME = 8.64e15;

const KEY_OF_KIND = { endings: 'ending:', deaths: 'death:' };

function isTime(time) {
  return Number.isFinite(time) && time >= 0 && time <= LATEST_TIME;
}

// A finding's stored time, or null for none or a damaged one.
function parseTime(text) {
  if (typeof text !== 'string' || !/^[0-9]{1,16}$/.test(text)) return null;
  const time = Number(text);
  return isTime(time) ? time : null;
}

// The earliest times in the earlier pages' record of the names asked for
// ({ endings: [...], deaths: [...] }), as one map a kind. A damaged record,
// or none, holds nothing, and a damaged entry is left out; a record of
// another format belongs to another version of the page and is not read.
function earlierRecord(text, names) {
  const times = { endings: new Map(), deaths: new Map() };
  let value = null;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    return times;
  }
  if (value === null || typeof value !== 'object' || value.format !== ENDINGS_FORMAT) return times;
  for (const kind of Object.keys(times)) {
    const wanted = new Set(names[kind] ?? []);
    const pairs = value[kind];
    if (!Array.isArray(pairs)) continue;
    for (const pair of pairs) {
      if (!Array.isArray(pair) || pair.length !== 2) continue;
      const [name, time] = pair;
      if (wanted.has(name) && isTime(time)) keepEarlier(times[kind], name, time);
    }
  }
  return times;
}

function keepEarlier(times, name, time) {
  const known = times.get(name);
  if (known === undefined || time < known) times.set(name, time);
}

// What the Endings dialog shows: of the game's endings (names, in the
// table's order) those found and when, the rest as null; of its ways of
// dying those found, in the order they first came. times: a map a kind.
function endingsSummary(times, { endings: names, deaths: causes }) {
  const endings = names.map((name) => ({ name, first: times.endings.get(name) ?? null }));
  return {
    found: endings.filter((ending) => ending.first !== null).length,
    total: names.length,
    endings,
    deaths: causes.filter((cause) => times.deaths.has(cause))
      .map((cause) => ({ cause, first: times.deaths.get(cause) }))
      .sort((a, b) => a.first - b.first),
  };
}

// store: storage.js's; key(name): records.js's; clock() the time now.
export function createEndings({ store, key, clock = Date.now }) {
  const findingKey = (kind, name) => key(`${KEY_OF_KIND[kind]}${name}`);

  // The earliest times of the names asked for, from their own keys and the
  // earlier record.
  function read(names) {
    const times = earlierRecord(store.get(key('endings')), names);
    for (const kind of Object.keys(times)) {
      for (const name of names[kind] ?? []) {
        const time = parseTime(store.get(findingKey(kind, name)));
        if (time !== null) keepEarlier(times[kind], name, time);
      }
    }
    return times;
  }

  // True when the finding is new and now kept.
  function note(kind, name) {
    if (read({ [kind]: [name] })[kind].has(name)) return false;
    return store.set(findingKey(kind, name), String(Math.floor(clock())));
  }

  return {
    reached: (name) => note('endings', name),
    died: (cause) => note('deaths', cause),
    // names: the game's, { endings: [...], deaths: [...] }.
    summary: (names) => endingsSummary(read(names), names),
  };
}
