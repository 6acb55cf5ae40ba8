// What the map knows: the rooms seen and the ways taken, kept for this place
// from game to game, apart from the runs. The game tells of each way the
// player takes (web/mapWatch.cpp); a reload replays the run and with it the
// ways, all but those the player forgot: the map notes the line of each run
// at which it was forgotten, and a replay adds only what came after it. When
// it was last forgotten tells other tabs of the place to forget theirs too.

const MAP_FORMAT = 1;
// The runs a map was forgotten in: a few are enough, as only a handful of
// runs are ever kept to be replayed.
export const FORGOTTEN_RUNS = 8;
const LONGEST_LABEL = 80;

export function emptyMap() {
  return { rooms: new Map(), deaths: new Set(), forgotten: new Map(), cleared: 0 };
}

// "You are in the mouth of a cave." is "in the mouth of a cave".
function mapLabel(firstLine) {
  const text = firstLine.replace(/^You are /, '');
  const end = text.indexOf('.');
  return end === -1 ? text : text.slice(0, end);
}

// A step of the game (see mapWatch.hpp) in the run being played, which has
// read `line` lines so far and is restoring (replaying saved lines) or not.
// True when the map changed.
export function addStep(map, step, { runId, line, restoring }) {
  map.current = step.room;
  if (restoring && line <= (map.forgotten.get(runId) ?? -1)) return false;
  let room = map.rooms.get(step.room);
  if (!room) {
    room = { label: mapLabel(step.firstLine()), named: 0, ways: [0, 0, 0, 0, 0, 0] };
    map.rooms.set(step.room, room);
  }
  room.named |= step.waysNamed;
  // A way from a room the player has since forgotten starts on no room.
  const from = map.rooms.get(step.from);
  if (from) from.ways[step.direction - 1] = step.room;
  if (step.died) map.deaths.add(step.room);
  return true;
}

function noteForgotten(forgotten, runId, line) {
  if ((forgotten.get(runId) ?? -1) >= line) return;
  forgotten.delete(runId);
  forgotten.set(runId, line);
  if (forgotten.size > FORGOTTEN_RUNS) forgotten.delete(forgotten.keys().next().value);
}

// Everything but the room the player stands in, which they see at once. The
// run being played (if any) replays nothing before its line `line`.
export function forget(map, { runId = null, line = 0, cleared }) {
  const here = map.rooms.get(map.current);
  map.rooms = new Map(here ? [[map.current, { ...here, ways: [0, 0, 0, 0, 0, 0] }]] : []);
  map.deaths = new Set();
  if (runId) noteForgotten(map.forgotten, runId, line);
  map.cleared = cleared;
}

// Another tab's map added to this one; when it was forgotten there since
// this one was, this one forgets too first (forgot: true).
export function merge(map, theirs, { runId = null, line = 0 } = {}) {
  const forgot = theirs.cleared > map.cleared;
  if (forgot) forget(map, { runId, line, cleared: theirs.cleared });
  for (const [run, at] of theirs.forgotten) noteForgotten(map.forgotten, run, at);
  for (const [id, room] of theirs.rooms) {
    const ours = map.rooms.get(id);
    if (!ours) {
      map.rooms.set(id, room);
      continue;
    }
    ours.named |= room.named;
    ours.ways = ours.ways.map((to, way) => to || room.ways[way]);
  }
  for (const id of theirs.deaths) map.deaths.add(id);
  return { forgot };
}

export function serializeMap(map) {
  const rooms = [...map.rooms].map(([id, room]) => [id, room.label, room.named, room.ways]);
  return JSON.stringify({
    format: MAP_FORMAT, rooms, deaths: [...map.deaths],
    forgotten: Object.fromEntries(map.forgotten), cleared: map.cleared,
  });
}

// The kept map, checked room by room against isRoom(id) (a room of the
// layout): what does not fit is left out, so that no record can draw outside
// the layout or grow past its rooms.
export function parseMap(text, isRoom) {
  const map = emptyMap();
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    return map;
  }
  if (record?.format !== MAP_FORMAT) return map;
  const isId = (id) => Number.isInteger(id) && isRoom(id);
  for (const entry of Array.isArray(record.rooms) ? record.rooms : []) {
    const [id, label, named, ways] = Array.isArray(entry) ? entry : [];
    if (!isId(id) || typeof label !== 'string' || label.length > LONGEST_LABEL ||
        !Number.isInteger(named) || named < 0 || named > 63 ||
        !Array.isArray(ways) || ways.length !== 6 || !ways.every((to) => to === 0 || isId(to))) {
      continue;
    }
    map.rooms.set(id, { label, named, ways });
  }
  for (const id of Array.isArray(record.deaths) ? record.deaths : []) {
    if (map.rooms.has(id)) map.deaths.add(id);
  }
  const marks = record.forgotten !== null && typeof record.forgotten === 'object' ? record.forgotten : {};
  for (const [run, line] of Object.entries(marks)) {
    if (Number.isInteger(line) && line >= 0) noteForgotten(map.forgotten, run, line);
  }
  map.cleared = Number.isFinite(record.cleared) ? record.cleared : 0;
  return map;
}
