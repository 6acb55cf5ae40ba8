import assert from 'node:assert/strict';
import { test } from 'node:test';

import { addStep, emptyMap, FORGOTTEN_RUNS, forget, merge, parseMap, serializeMap } from '../../page/mapModel.js';

const ROOMS = { 1: 'You are home.', 2: 'You are before the cave.', 3: 'You are in the mouth of a cave. It is dark.' };
// A step as the game reports it (see mapWatch.hpp); direction 3 is north.
const at = (room, { from = 0, direction = 0, waysNamed = 0, died = false } = {}) =>
  ({ room, from, direction, waysNamed, died, firstLine: () => ROOMS[room] });
const playing = { runId: 'r', line: 1, restoring: false };
const isRoom = (id) => id >= 1 && id <= 50;

test('each step adds the room and the way taken; a flight or a death is a step too', () => {
  const map = emptyMap();
  addStep(map, at(2, { waysNamed: 0b001100 }), playing);
  addStep(map, at(3, { from: 2, direction: 3, waysNamed: 0b001000 }), playing);
  // Fleeing the dragon back south: the same report as a walk.
  addStep(map, at(2, { from: 3, direction: 4 }), playing);
  addStep(map, at(2, { from: 2, direction: 5, died: true }), playing);
  assert.equal(map.current, 2);
  assert.deepEqual(map.rooms.get(2), { label: 'before the cave', named: 0b001100, ways: [0, 0, 3, 0, 2, 0] });
  assert.deepEqual(map.rooms.get(3), { label: 'in the mouth of a cave', named: 0b001000, ways: [0, 0, 0, 2, 0, 0] });
  assert.deepEqual([...map.deaths], [2]);
});

test('forgetting keeps only the room you stand in, and a replay skips what was forgotten', () => {
  const map = emptyMap();
  addStep(map, at(2), playing);
  addStep(map, at(3, { from: 2, direction: 3 }), playing);
  forget(map, { runId: 'r', line: 7, cleared: 50 });
  assert.deepEqual([...map.rooms.keys()], [3]);
  assert.deepEqual(map.rooms.get(3).ways, [0, 0, 0, 0, 0, 0]);
  // The reload replays the run: lines up to 7 draw nothing again.
  assert.equal(addStep(map, at(2, { from: 3, direction: 4 }), { runId: 'r', line: 7, restoring: true }), false);
  assert.equal(addStep(map, at(2, { from: 3, direction: 4 }), { runId: 'r', line: 8, restoring: true }), true);
  assert.equal(map.rooms.get(3).ways[3], 2);
});

test('only the last few runs keep their forgetting mark', () => {
  const map = emptyMap();
  for (let run = 0; run <= FORGOTTEN_RUNS; run += 1) forget(map, { runId: `r${run}`, line: 1, cleared: run });
  assert.equal(map.forgotten.size, FORGOTTEN_RUNS);
  assert.ok(!map.forgotten.has('r0'));
});

test("another tab's map adds to this one, and its forgetting wins when newer", () => {
  const ours = emptyMap();
  addStep(ours, at(2, { waysNamed: 0b0100 }), playing);
  const theirs = emptyMap();
  addStep(theirs, at(2, { waysNamed: 0b1000 }), playing);
  addStep(theirs, at(3, { from: 2, direction: 3 }), playing);
  assert.deepEqual(merge(ours, parseMap(serializeMap(theirs), isRoom)), { forgot: false });
  assert.deepEqual(ours.rooms.get(2).ways, [0, 0, 3, 0, 0, 0]);
  assert.equal(ours.rooms.get(2).named, 0b1100);

  const forgetter = emptyMap();
  forgetter.cleared = 99;
  ours.current = 3;
  assert.deepEqual(merge(ours, forgetter, { runId: 'r', line: 4 }), { forgot: true });
  assert.deepEqual([...ours.rooms.keys()], [3]);
  assert.equal(ours.forgotten.get('r'), 4);
});

test('a stored map is read room by room, and what does not fit is left out', () => {
  const room = (id, extra = {}) => [id, 'a room', 0, [0, 0, 0, 0, 0, 0], ...Object.values(extra)];
  const CASES = [
    ['{', [], 'not JSON'],
    [JSON.stringify({ format: 2, rooms: [room(1)] }), [], 'another format'],
    [JSON.stringify({ format: 1, rooms: [room(1), room(51), room(0)] }), [1], 'rooms outside the layout'],
    [JSON.stringify({ format: 1, rooms: [[2, 'x'.repeat(81), 0, [0, 0, 0, 0, 0, 0]]] }), [], 'a label too long'],
    [JSON.stringify({ format: 1, rooms: [[2, 'x', 64, [0, 0, 0, 0, 0, 0]]] }), [], 'ways named past six'],
    [JSON.stringify({ format: 1, rooms: [[2, 'x', 0, [0, 0, 0, 0, 0, 99]]] }), [], 'a way to no room'],
    [JSON.stringify({ format: 1, rooms: [[2, 'x', 0, [0, 0, 0, 0, 0]]] }), [], 'five ways'],
    [JSON.stringify({ format: 1, rooms: 'all' }), [], 'rooms that are no list'],
  ];
  for (const [text, rooms, why] of CASES) assert.deepEqual([...parseMap(text, isRoom).rooms.keys()], rooms, why);
  const deaths = parseMap(JSON.stringify({ format: 1, rooms: [room(4)], deaths: [4, 5] }), isRoom).deaths;
  assert.deepEqual([...deaths], [4], 'a death only in a room on the map');
});
