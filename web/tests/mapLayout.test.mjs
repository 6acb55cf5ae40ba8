// The fixed layout the page's map draws on, checked against the game's own
// exit map: every room has a cell of its own, and the ways a player reads
// most often (out of the start, along the compass) point where they say.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import {
  compassWays,
  LAYOUT,
  layOut,
  layoutJson,
  parseExits,
  readExits,
  ROOM_COUNT,
  wayReadsRight,
} from '../tools/layoutMap.mjs';

const text = readFileSync(LAYOUT, 'utf8');
const layout = JSON.parse(text);
const exits = readExits();

test('every room has a cell of its own on the grid', () => {
  // The page inlines the file inside a <script> element.
  assert.ok(!text.includes('<'));
  const ids = Object.keys(layout.rooms).map(Number).sort((a, b) => a - b);
  assert.deepEqual(ids, Array.from({ length: ROOM_COUNT }, (_, index) => index + 1));
  const taken = new Map();
  for (const [room, cell] of Object.entries(layout.rooms)) {
    const [x, y] = cell;
    assert.equal(cell.length, 2, `room ${room}`);
    assert.ok(Number.isInteger(x) && x >= 0 && x < layout.columns, `room ${room} column ${x}`);
    assert.ok(Number.isInteger(y) && y >= 0 && y < layout.rows, `room ${room} row ${y}`);
    const key = `${x},${y}`;
    assert.ok(!taken.has(key), `rooms ${taken.get(key)} and ${room} share ${key}`);
    taken.set(key, room);
  }
  const cells = Object.values(layout.rooms);
  assert.equal(Math.min(...cells.map(([x]) => x)), 0);
  assert.equal(Math.min(...cells.map(([, y]) => y)), 0);
  assert.equal(Math.max(...cells.map(([x]) => x)), layout.columns - 1);
  assert.equal(Math.max(...cells.map(([, y]) => y)), layout.rows - 1);
});

test('the way in reads as the game tells it, and most compass ways do', () => {
  const at = (room) => layout.rooms[room];
  // Home lies just south of the cave's entrance, and the cave's mouth north.
  assert.deepEqual(at(1), [at(2)[0], at(2)[1] + 1]);
  assert.deepEqual(at(3), [at(2)[0], at(2)[1] - 1]);
  const ways = compassWays(exits);
  const wrong = ways.filter((way) => !wayReadsRight(way, layout.rooms));
  // The cave cannot be drawn true (its ways bend and loop), but a map whose
  // arrows mostly point against their words would mislead more than help.
  assert.ok(
    wrong.length <= ways.length / 5,
    `${wrong.length} of ${ways.length} compass ways point wrong: ` +
      wrong.map((way) => `${way.from}${way.direction}${way.to}`).join(' '),
  );
});

test('the exit map is read row by row, and a malformed one is refused', () => {
  assert.equal(exits.length, ROOM_COUNT);
  // Room 14's north is a lake crossing to 32: its sign survives the parse.
  assert.deepEqual(exits[13], [0, 0, -32, 0, -30, 26]);
  const row = '{{ 0, 0, 0, 0, 0, 0}},';
  const source = (rows) => `const ExitMap INITIAL_EXITS = {{{\n${rows.join('\n')}\n}}};`;
  assert.throws(() => parseExits(source(Array(49).fill(row))), /49 rows/);
  const short = [...Array(49).fill(row), '{{ 0, 0, 0, 0, 0}},'];
  assert.throws(() => parseExits(source(short)), /room 50 has 5 exits/);
  const far = [...Array(49).fill(row), '{{ 0, 0, 0, 0, 0, 51}},'];
  assert.throws(() => parseExits(source(far)), /room 50 leads to 51/);
  assert.throws(() => parseExits('int x;'), /not found/);
});

test('the tool lays the rooms out again exactly as the file has them', () => {
  // A change to the exit map or to the tool shows here until the file is
  // made again with node web/tools/layoutMap.mjs.
  assert.equal(layoutJson(layOut(exits)), text);
});
