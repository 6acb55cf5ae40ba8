// Lays the fifty rooms out on a grid for the page's map and writes
// web/mapLayout.json. The cave was never drawn to scale: ways are one-way,
// bent, or loop back, so no placement satisfies them all; simulated annealing
// looks for one where most compass ways point the way they say and are short.
// Its random numbers come from a fixed seed, so a rerun writes the same file.
//
//   node web/tools/layoutMap.mjs [exitMap.cpp] [mapLayout.json]

import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const SOURCE_DIR = path.resolve(import.meta.dirname, '../..');
export const EXIT_MAP = path.join(SOURCE_DIR, 'src/world/exitMap.cpp');
export const LAYOUT = path.join(SOURCE_DIR, 'web/mapLayout.json');

export const ROOM_COUNT = 50;
export const DIRECTIONS = ['U', 'D', 'N', 'S', 'E', 'W'];
// x grows east, y grows south: north is up on the screen.
export const COMPASS = { N: [0, -1], S: [0, 1], E: [1, 0], W: [-1, 0] };
export const HOME = 1;
export const START = 2;
// Rooms with a way in every direction to somewhere far; no placement makes
// their ways short, so they count for little.
const WARPS = new Set([23, 41]);

// The rows of INITIAL_EXITS, room 1 first, each [U, D, N, S, E, W]. Lake
// crossings keep their sign here; see wayTarget.
export function parseExits(source) {
  const start = source.indexOf('INITIAL_EXITS');
  if (start < 0) {
    throw new Error('exit map: INITIAL_EXITS not found');
  }
  const code = source.slice(start).replace(/\/\/[^\n]*/g, '');
  const rows = [...code.matchAll(/\{\{\s*(-?\d+(?:\s*,\s*-?\d+)*)\s*,?\s*\}\}/g)].map((match) =>
    match[1].split(',').map((entry) => Number(entry.trim())),
  );
  if (rows.length !== ROOM_COUNT) {
    throw new Error(`exit map: found ${rows.length} rows of exits, expected ${ROOM_COUNT}`);
  }
  rows.forEach((row, index) => {
    if (row.length !== DIRECTIONS.length) {
      throw new Error(`exit map: room ${index + 1} has ${row.length} exits, expected ${DIRECTIONS.length}`);
    }
    for (const entry of row) {
      if (!Number.isInteger(entry) || Math.abs(entry) > ROOM_COUNT) {
        throw new Error(`exit map: room ${index + 1} leads to ${entry}, not a room`);
      }
    }
  });
  return rows;
}

export function readExits(file = EXIT_MAP) {
  return parseExits(readFileSync(file, 'utf8'));
}

// A crossing of the lake still arrives in the room it names.
export function wayTarget(entry) {
  return Math.abs(entry);
}

// Every way out of a room to another one, as { from, to, direction }.
export function waysBetweenRooms(exits) {
  const ways = [];
  exits.forEach((row, index) => {
    const from = index + 1;
    row.forEach((entry, column) => {
      const to = wayTarget(entry);
      if (to !== 0 && to !== from) {
        ways.push({ from, to, direction: DIRECTIONS[column] });
      }
    });
  });
  return ways;
}

export function compassWays(exits) {
  return waysBetweenRooms(exits).filter((way) => way.direction in COMPASS);
}

// Whether the room a compass way leads to lies that way from where it starts,
// and whether it is the very next cell.
export function wayReadsRight(way, rooms) {
  const [dx, dy] = COMPASS[way.direction];
  const [ax, ay] = rooms[way.from];
  const [bx, by] = rooms[way.to];
  return (bx - ax) * dx + (by - ay) * dy > 0;
}

export function wayIsAdjacent(way, rooms) {
  const [dx, dy] = COMPASS[way.direction];
  const [ax, ay] = rooms[way.from];
  const [bx, by] = rooms[way.to];
  return bx === ax + dx && by === ay + dy;
}

// mulberry32: small, seeded and the same on every engine.
function randomNumbers(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The weights of the cost. A way pointing backwards or sideways reads worst,
// and so does a line running under a room it does not lead to; a bent or long
// way is merely harder to follow, as is a line crossing another.
const WRONG_WAY = 40;
const BENT = 6;
const LONG = 3;
const THROUGH_ROOM = 40;
const CROSSING = 8;
const UP_DOWN_LONG = 0.8;
// Up and down are marks on the room; their lines matter less than the compass's.
const UP_DOWN_LINE = 0.4;
// A warp's own ways, which lead anywhere. The ways into a warp count in
// full: a player who walked east expects to find the warp to the east.
const WARP_SHARE = 0.08;
// Width and height of the drawn map, per column and row used; rows cost more
// since a cell is drawn nearly twice as wide as it is tall.
const PER_COLUMN = 2;
const PER_ROW = 4;
// Half the size of a room's box, in cells, as the page draws it.
const BOX_HALF_WIDTH = 0.4;
const BOX_HALF_HEIGHT = 0.33;

const SETTINGS = {
  seed: 0x9d1e5,
  columns: 11,
  rows: 9,
  restarts: 4,
  steps: 150000,
  shake: 1,
  clusterShare: 0.1,
  clusterReach: 3,
  hot: 30,
  cold: 0.05,
  // Rooms placed by hand, in the annealing's own grid: the start at the foot
  // of the map with home below it and the cave mouth above.
  pins: { 1: [5, 8], 2: [5, 7], 3: [5, 6] },
};

// The lines the map draws, one for each pair of rooms joined by any way, with
// the compass ways along each.
function linesBetween(ways) {
  const lines = new Map();
  for (const way of ways) {
    const a = Math.min(way.from, way.to);
    const b = Math.max(way.from, way.to);
    const key = a * (ROOM_COUNT + 1) + b;
    if (!lines.has(key)) {
      lines.set(key, { a, b, compass: [], upDown: 0, weight: 0 });
    }
    const line = lines.get(key);
    if (way.direction in COMPASS) {
      const weight = WARPS.has(way.from) ? WARP_SHARE : 1;
      line.compass.push({ from: way.from, to: way.to, step: COMPASS[way.direction], weight });
      line.weight = Math.max(line.weight, weight);
    } else {
      const weight = WARPS.has(way.from) || WARPS.has(way.to) ? WARP_SHARE : 1;
      line.upDown += weight;
      line.weight = Math.max(line.weight, weight * UP_DOWN_LINE);
    }
  }
  return [...lines.values()];
}

// Whether the segment between two cell centres crosses the box of a room at
// (cx, cy): Liang-Barsky clipping against the box's sides.
function segmentHitsBox(ax, ay, bx, by, cx, cy) {
  const span = { enter: 0, leave: 1 };
  return (
    clipAxis(span, ax, bx - ax, cx, BOX_HALF_WIDTH) &&
    clipAxis(span, ay, by - ay, cy, BOX_HALF_HEIGHT) &&
    span.enter < span.leave
  );
}

// Narrows the span of the segment that lies within the box along one axis;
// false if a segment parallel to the axis misses the box.
function clipAxis(span, from, delta, centre, half) {
  if (delta === 0) {
    return Math.abs(from - centre) <= half;
  }
  const t1 = (centre - half - from) / delta;
  const t2 = (centre + half - from) / delta;
  span.enter = Math.max(span.enter, Math.min(t1, t2));
  span.leave = Math.min(span.leave, Math.max(t1, t2));
  return true;
}

function turn(ax, ay, bx, by, cx, cy) {
  return Math.sign((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
}

// Whether two segments between cell centres with no end in common cross (1),
// or run along each other, which reads even worse (2).
function segmentsCross(ax, ay, bx, by, cx, cy, dx, dy) {
  const c = turn(ax, ay, bx, by, cx, cy);
  const d = turn(ax, ay, bx, by, dx, dy);
  if (c === 0 && d === 0) {
    const along = (px, py) => (bx - ax) * (px - ax) + (by - ay) * (py - ay);
    const low = Math.min(along(cx, cy), along(dx, dy));
    const high = Math.max(along(cx, cy), along(dx, dy));
    return Math.min(along(bx, by), high) > Math.max(0, low) ? 2 : 0;
  }
  return c * d < 0 && turn(cx, cy, dx, dy, ax, ay) * turn(cx, cy, dx, dy, bx, by) < 0 ? 1 : 0;
}

// The rooms' cells and the cost of them, kept up to date move by move: a move
// changes the lines of the rooms moved, and what lies under the lines passing
// the two cells. Lines are kept in flat arrays, since the crossings of the
// lines moved with every other line are most of the annealing's work.
class Placement {
  constructor(columns, rows, ways) {
    this.columns = columns;
    this.rows = rows;
    this.x = new Int32Array(ROOM_COUNT + 1);
    this.y = new Int32Array(ROOM_COUNT + 1);
    this.cells = new Int32Array(columns * rows);
    this.columnUse = new Int32Array(columns);
    this.rowUse = new Int32Array(rows);
    this.lines = linesBetween(ways);
    const count = this.lines.length;
    this.lineA = Int32Array.from(this.lines, (line) => line.a);
    this.lineB = Int32Array.from(this.lines, (line) => line.b);
    this.weight = Float64Array.from(this.lines, (line) => line.weight);
    this.linesOf = Array.from({ length: ROOM_COUNT + 1 }, () => []);
    this.lines.forEach((line, index) => {
      this.linesOf[line.a].push(index);
      this.linesOf[line.b].push(index);
    });
    this.left = new Int32Array(count);
    this.right = new Int32Array(count);
    this.top = new Int32Array(count);
    this.bottom = new Int32Array(count);
    this.shapeCost = new Float64Array(count);
    this.underneath = new Int32Array(count);
    this.crossingCost = new Float64Array(count * count);
    this.marks = new Int32Array(count);
    this.mark = 0;
    this.moved = new Int32Array(count);
    this.total = 0;
  }

  roomAt(x, y) {
    return this.cells[y * this.columns + x];
  }

  put(room, x, y) {
    this.x[room] = x;
    this.y[room] = y;
    this.cells[y * this.columns + x] = room;
  }

  // Counts every cost afresh, once every room has a cell.
  settle() {
    this.columnUse.fill(0);
    this.rowUse.fill(0);
    for (let room = 1; room <= ROOM_COUNT; room += 1) {
      this.columnUse[this.x[room]] += 1;
      this.rowUse[this.y[room]] += 1;
    }
    const count = this.lines.length;
    this.total = 0;
    this.shapeCost.fill(0);
    this.underneath.fill(0);
    for (let i = 0; i < count; i += 1) {
      this.frame(i);
    }
    for (let i = 0; i < count; i += 1) {
      this.total += this.redraw(i);
      for (let j = 0; j < i; j += 1) {
        const cost = this.costOfCrossing(i, j);
        this.crossingCost[i * count + j] = cost;
        this.crossingCost[j * count + i] = cost;
        this.total += cost;
      }
    }
  }

  frame(index) {
    const a = this.lineA[index];
    const b = this.lineB[index];
    this.left[index] = Math.min(this.x[a], this.x[b]);
    this.right[index] = Math.max(this.x[a], this.x[b]);
    this.top[index] = Math.min(this.y[a], this.y[b]);
    this.bottom[index] = Math.max(this.y[a], this.y[b]);
  }

  // Whether a line's segment crosses the box at a cell.
  passes(index, x, y) {
    if (x < this.left[index] || x > this.right[index] || y < this.top[index] || y > this.bottom[index]) {
      return false;
    }
    const a = this.lineA[index];
    const b = this.lineB[index];
    return segmentHitsBox(this.x[a], this.y[a], this.x[b], this.y[b], x, y);
  }

  // Counts a line's costs of its own afresh, returning the change.
  redraw(index) {
    const old = this.shapeCost[index] + this.underneath[index] * THROUGH_ROOM * this.weight[index];
    const line = this.lines[index];
    let shape = 0;
    for (const way of line.compass) {
      const dx = this.x[way.to] - this.x[way.from];
      const dy = this.y[way.to] - this.y[way.from];
      const along = dx * way.step[0] + dy * way.step[1];
      const aside = Math.abs(dx * way.step[1] - dy * way.step[0]);
      const extra = Math.abs(along - 1) + aside;
      let penalty = aside * BENT + extra * LONG;
      if (along <= 0) {
        penalty += WRONG_WAY;
      }
      shape += penalty * way.weight;
    }
    const reach = Math.max(this.right[index] - this.left[index], this.bottom[index] - this.top[index]);
    shape += (reach - 1) * UP_DOWN_LONG * line.upDown;
    let underneath = 0;
    if (reach > 1) {
      for (let y = this.top[index]; y <= this.bottom[index]; y += 1) {
        for (let x = this.left[index]; x <= this.right[index]; x += 1) {
          const room = this.roomAt(x, y);
          if (room !== 0 && room !== line.a && room !== line.b && this.passes(index, x, y)) {
            underneath += 1;
          }
        }
      }
    }
    this.shapeCost[index] = shape;
    this.underneath[index] = underneath;
    return shape + underneath * THROUGH_ROOM * this.weight[index] - old;
  }

  // Lines of warps are left out: they cross everything wherever they go.
  costOfCrossing(i, j) {
    if (
      this.weight[i] < UP_DOWN_LINE || this.weight[j] < UP_DOWN_LINE ||
      this.right[i] < this.left[j] || this.right[j] < this.left[i] ||
      this.bottom[i] < this.top[j] || this.bottom[j] < this.top[i]
    ) {
      return 0;
    }
    const a = this.lineA[i];
    const b = this.lineB[i];
    const c = this.lineA[j];
    const d = this.lineB[j];
    if (a === c || a === d || b === c || b === d) {
      return 0;
    }
    const { x, y } = this;
    return segmentsCross(x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]) * CROSSING * this.weight[i] * this.weight[j];
  }

  cost() {
    return this.total + this.span(this.columnUse) * PER_COLUMN + this.span(this.rowUse) * PER_ROW;
  }

  span(use) {
    let first = 0;
    while (use[first] === 0) {
      first += 1;
    }
    let last = use.length - 1;
    while (use[last] === 0) {
      last -= 1;
    }
    return last - first + 1;
  }

  // Moves a room to a cell, swapping with the room there if any; calling it
  // again with the room's old cell undoes it.
  move(room, x, y) {
    const other = this.roomAt(x, y);
    const oldX = this.x[room];
    const oldY = this.y[room];
    this.cells[oldY * this.columns + oldX] = 0;
    if (other !== 0) {
      this.put(other, oldX, oldY);
    } else {
      this.columnUse[oldX] -= 1;
      this.rowUse[oldY] -= 1;
      this.columnUse[x] += 1;
      this.rowUse[y] += 1;
    }
    this.put(room, x, y);

    this.mark += 1;
    let movedCount = 0;
    for (const rooms of [room, other]) {
      for (const index of this.linesOf[rooms]) {
        if (this.marks[index] !== this.mark) {
          this.marks[index] = this.mark;
          this.frame(index);
          this.moved[movedCount] = index;
          movedCount += 1;
        }
      }
    }
    const count = this.lines.length;
    for (let i = 0; i < count; i += 1) {
      if (this.marks[i] === this.mark) {
        this.total += this.redraw(i);
      } else if (other === 0) {
        // A swap leaves both cells full; a move empties one and fills the other.
        const change = (this.passes(i, x, y) ? 1 : 0) - (this.passes(i, oldX, oldY) ? 1 : 0);
        this.underneath[i] += change;
        this.total += change * THROUGH_ROOM * this.weight[i];
      }
    }
    for (let k = 0; k < movedCount; k += 1) {
      const i = this.moved[k];
      for (let j = 0; j < count; j += 1) {
        if (j === i || (this.marks[j] === this.mark && j < i)) {
          continue;
        }
        const cost = this.costOfCrossing(i, j);
        this.total += cost - this.crossingCost[i * count + j];
        this.crossingCost[i * count + j] = cost;
        this.crossingCost[j * count + i] = cost;
      }
    }
  }

  rooms() {
    const rooms = {};
    for (let room = 1; room <= ROOM_COUNT; room += 1) {
      rooms[room] = [this.x[room], this.y[room]];
    }
    return rooms;
  }
}

// Rooms within a few ways of a room, leaving out the warps, which join
// everything to everything.
function neighbourhood(room, reach, neighbours) {
  const found = new Set([room]);
  let edge = [room];
  for (let step = 0; step < reach; step += 1) {
    const next = [];
    for (const from of edge) {
      for (const to of neighbours[from]) {
        if (!found.has(to)) {
          found.add(to);
          next.push(to);
        }
      }
    }
    edge = next;
  }
  return [...found];
}

// Where the rooms would lie if every way were a spring of its own length
// pulling in its own direction: least squares by Gauss-Seidel sweeps. The
// cave's contradictions average out into a rough but coherent shape, a
// better start for the annealing than rooms thrown at random.
function springPositions(ways, pins) {
  const pulls = Array.from({ length: ROOM_COUNT + 1 }, () => []);
  const pull = (from, to, dx, dy, weight) => {
    pulls[to].push({ other: from, dx, dy, weight });
    pulls[from].push({ other: to, dx: -dx, dy: -dy, weight });
  };
  for (const way of ways) {
    const warp = WARPS.has(way.from) || WARPS.has(way.to);
    if (way.direction in COMPASS) {
      const [dx, dy] = COMPASS[way.direction];
      pull(way.from, way.to, dx, dy, warp ? WARP_SHARE : 1);
    } else {
      pull(way.from, way.to, 0, 0, warp ? WARP_SHARE : UP_DOWN_LINE);
    }
  }
  const x = new Float64Array(ROOM_COUNT + 1);
  const y = new Float64Array(ROOM_COUNT + 1);
  for (const [room, [px, py]] of Object.entries(pins)) {
    x[room] = px;
    y[room] = py;
  }
  for (let sweep = 0; sweep < 500; sweep += 1) {
    for (let room = 1; room <= ROOM_COUNT; room += 1) {
      if (room in pins || pulls[room].length === 0) {
        continue;
      }
      let sumX = 0;
      let sumY = 0;
      let sumWeight = 0;
      for (const { other, dx, dy, weight } of pulls[room]) {
        sumX += (x[other] + dx) * weight;
        sumY += (y[other] + dy) * weight;
        sumWeight += weight;
      }
      x[room] = sumX / sumWeight;
      y[room] = sumY / sumWeight;
    }
  }
  return { x, y };
}

function anneal(ways, settings, random, springs) {
  const { columns, rows, pins } = settings;
  const placement = new Placement(columns, rows, ways);
  const pinned = new Set(Object.keys(pins).map(Number));
  const neighbours = Array.from({ length: ROOM_COUNT + 1 }, () => new Set());
  for (const { from, to } of ways) {
    if (!WARPS.has(from) && !WARPS.has(to)) {
      neighbours[from].add(to);
      neighbours[to].add(from);
    }
  }
  for (const [room, [x, y]] of Object.entries(pins)) {
    placement.put(Number(room), x, y);
  }
  // Each room takes the free cell nearest its spring position, shaken a
  // little so that restarts differ.
  const movable = [];
  for (let room = 1; room <= ROOM_COUNT; room += 1) {
    if (pinned.has(room)) {
      continue;
    }
    const wantX = springs.x[room] + (random() - 0.5) * settings.shake;
    const wantY = springs.y[room] + (random() - 0.5) * settings.shake;
    let nearest = null;
    for (let y = 0; y < rows; y += 1) {
      for (let x = 0; x < columns; x += 1) {
        const distance = (x - wantX) ** 2 + (y - wantY) ** 2;
        if (placement.roomAt(x, y) === 0 && (nearest === null || distance < nearest.distance)) {
          nearest = { x, y, distance };
        }
      }
    }
    placement.put(room, nearest.x, nearest.y);
    movable.push(room);
  }
  placement.settle();

  let cost = placement.cost();
  let best = { cost, rooms: placement.rooms() };
  const accept = (next, temperature) => next <= cost || random() < Math.exp((cost - next) / temperature);
  const cooling = Math.pow(settings.cold / settings.hot, 1 / settings.steps);
  let temperature = settings.hot;
  for (let step = 0; step < settings.steps; step += 1, temperature *= cooling) {
    const room = movable[Math.floor(random() * movable.length)];
    if (random() < settings.clusterShare) {
      // A room with its neighbours, slid a cell: single moves cannot carry a
      // whole corridor past another one.
      const cluster = neighbourhood(room, 1 + Math.floor(random() * settings.clusterReach), neighbours);
      const [dx, dy] = Object.values(COMPASS)[Math.floor(random() * 4)];
      if (slide(placement, cluster, dx, dy, pinned)) {
        const next = placement.cost();
        if (accept(next, temperature)) {
          cost = next;
        } else {
          slide(placement, cluster, -dx, -dy, pinned);
        }
      }
    } else {
      const oldX = placement.x[room];
      const oldY = placement.y[room];
      // Far jumps while hot, nudges once the shape has settled.
      const reach = Math.max(1, Math.round((columns * temperature) / settings.hot));
      const x = Math.min(columns - 1, Math.max(0, oldX + Math.floor(random() * (2 * reach + 1)) - reach));
      const y = Math.min(rows - 1, Math.max(0, oldY + Math.floor(random() * (2 * reach + 1)) - reach));
      const other = placement.roomAt(x, y);
      if ((x === oldX && y === oldY) || pinned.has(other)) {
        continue;
      }
      placement.move(room, x, y);
      const next = placement.cost();
      if (accept(next, temperature)) {
        cost = next;
      } else {
        placement.move(room, oldX, oldY);
      }
    }
    if (cost < best.cost) {
      best = { cost, rooms: placement.rooms() };
    }
  }
  return polish(placement, best.rooms, movable, pinned);
}

// Once the annealing has frozen, tries every room in every cell and keeps
// the best of each, until no single move or swap helps.
function polish(placement, rooms, movable, pinned) {
  placement.cells.fill(0);
  for (const [room, [x, y]] of Object.entries(rooms)) {
    placement.put(Number(room), x, y);
  }
  placement.settle();
  let cost = placement.cost();
  for (let improved = true; improved; ) {
    improved = false;
    for (const room of movable) {
      const oldX = placement.x[room];
      const oldY = placement.y[room];
      let bestMove = null;
      for (let y = 0; y < placement.rows; y += 1) {
        for (let x = 0; x < placement.columns; x += 1) {
          if ((x === oldX && y === oldY) || pinned.has(placement.roomAt(x, y))) {
            continue;
          }
          placement.move(room, x, y);
          const next = placement.cost();
          if (next < cost - 1e-9 && (bestMove === null || next < bestMove.cost)) {
            bestMove = { x, y, cost: next };
          }
          placement.move(room, oldX, oldY);
        }
      }
      if (bestMove === null) {
        continue;
      }
      // The running total is only as good as the bookkeeping of moves; a
      // move is kept only if a full recount agrees it helps, so the polish
      // always ends.
      placement.move(room, bestMove.x, bestMove.y);
      placement.settle();
      if (placement.cost() < cost - 1e-9) {
        cost = placement.cost();
        improved = true;
      } else {
        placement.move(room, oldX, oldY);
        placement.settle();
      }
    }
  }
  placement.settle();
  return { cost: placement.cost(), rooms: placement.rooms() };
}

// Slides a group of rooms a cell; the rooms in its way hop over it into the
// cells it leaves. Refused if a room would leave the grid or a pinned room
// would move. Sliding back by the opposite step undoes it exactly.
function slide(placement, cluster, dx, dy, pinned) {
  const { columns, rows } = placement;
  const inCluster = new Set(cluster);
  const moves = [];
  for (const room of cluster) {
    const x = placement.x[room] + dx;
    const y = placement.y[room] + dy;
    if (pinned.has(room) || x < 0 || y < 0 || x >= columns || y >= rows) {
      return false;
    }
    moves.push([room, x, y]);
    const other = placement.roomAt(x, y);
    if (other !== 0 && !inCluster.has(other)) {
      if (pinned.has(other)) {
        return false;
      }
      let backX = x - dx;
      let backY = y - dy;
      while (
        backX >= 0 && backY >= 0 && backX < columns && backY < rows &&
        inCluster.has(placement.roomAt(backX, backY))
      ) {
        backX -= dx;
        backY -= dy;
      }
      moves.push([other, backX + dx, backY + dy]);
    }
  }
  for (const [room] of moves) {
    placement.cells[placement.y[room] * columns + placement.x[room]] = 0;
  }
  for (const [room, x, y] of moves) {
    placement.put(room, x, y);
  }
  placement.settle();
  return true;
}

// The fifty rooms' cells, the lowest x and y at 0, with the cost reached.
export function layOut(exits, settings = SETTINGS) {
  const ways = waysBetweenRooms(exits);
  const random = randomNumbers(settings.seed);
  let best = null;
  const springs = springPositions(ways, settings.pins);
  for (let run = 0; run < settings.restarts; run += 1) {
    const found = anneal(ways, settings, random, springs);
    if (best === null || found.cost < best.cost) {
      best = found;
    }
  }
  const cells = Object.values(best.rooms);
  const left = Math.min(...cells.map(([x]) => x));
  const top = Math.min(...cells.map(([, y]) => y));
  const rooms = {};
  for (const [room, [x, y]] of Object.entries(best.rooms)) {
    rooms[room] = [x - left, y - top];
  }
  return {
    columns: Math.max(...cells.map(([x]) => x)) - left + 1,
    rows: Math.max(...cells.map(([, y]) => y)) - top + 1,
    rooms,
    cost: best.cost,
  };
}

// One room a line, so a change to the layout reads as a small diff.
export function layoutJson({ columns, rows, rooms }) {
  const lines = Object.entries(rooms).map(([room, [x, y]]) => `    "${room}": [${x}, ${y}]`);
  return `{"columns": ${columns}, "rows": ${rows}, "rooms": {\n${lines.join(',\n')}\n}}\n`;
}

function report(exits, layout) {
  const ways = compassWays(exits);
  const right = ways.filter((way) => wayReadsRight(way, layout.rooms)).length;
  const adjacent = ways.filter((way) => wayIsAdjacent(way, layout.rooms)).length;
  const percent = (count) => Math.round((100 * count) / ways.length);
  return [
    `cost ${layout.cost.toFixed(1)}, ${layout.columns} columns x ${layout.rows} rows`,
    `compass ways pointing the right way: ${right} of ${ways.length} (${percent(right)}%)`,
    `compass ways to the very next cell: ${adjacent} of ${ways.length} (${percent(adjacent)}%)`,
  ].join('\n');
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [source = EXIT_MAP, target = LAYOUT] = process.argv.slice(2);
  const exits = readExits(source);
  const layout = layOut(exits);
  writeFileSync(target, layoutJson(layout));
  process.stderr.write(`${report(exits, layout)}\nwrote ${target}\n`);
}
