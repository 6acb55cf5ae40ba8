// The map's drawing, on the fixed layout of web/mapLayout.json, with its
// zoom, and below it the same map as a list that a screen reader reads out.
// The page fetches this module when the map is first shown; it imports
// nothing, so that it stays out of the page's own script.

// Each way's direction on the drawing, in direction order (up, down, north,
// south, east, west); up and down leave a room from its corners.
const WAY_VECTORS = [[0.7, -0.7], [-0.7, 0.7], [0, -1], [0, 1], [1, 0], [-1, 0]];
const OPPOSITE_WAY = [1, 0, 3, 2, 5, 4];
// The drawing's units: 16 to an em, so that zoomed in all the way it grows
// with the text and its labels are the text's size. A cell of the layout's
// grid, the box of a room inside it, and its label: every room's label wraps
// to at most four lines of 15 columns, and a column of the page's monospace
// is about 9.6 units.
const UNITS_PER_EM = 16;
const CELL = { width: 196, height: 124 };
const BOX = { width: 160, height: 92 };
const LABEL = { size: 16, lineHeight: 19, columns: 15 };
const STUB = 12;
// A step of the zoom buttons and keys, and how far a notch of the wheel goes.
const ZOOM_STEP = 1.5;
const WHEEL_PER_ZOOM = 200;
const SVG = 'http://www.w3.org/2000/svg';

// elements: the map's own (see elements.js); store: storage.js's; key(name):
// records.js's; layout: room id to [column, row]. draw(map, wayWords) draws
// mapView.js's map with the game's words for the ways.
export function createMapDrawing({ elements, store, key, layout }) {
  const zoom = createMapZoom(elements, store, key);
  zoom.load();
  zoom.wire();

  function draw(map, words) {
    const placed = [...map.rooms.keys()].filter((id) => layout[id]);
    elements.mapEmpty.hidden = placed.length > 0;
    elements.mapListTitle.hidden = placed.length === 0;
    if (placed.length === 0) {
      elements.mapDrawing.replaceChildren();
      elements.mapRooms.replaceChildren();
      return;
    }
    const svg = drawing(map, layout, placed);
    elements.mapDrawing.replaceChildren(svg);
    elements.mapRooms.replaceChildren(...placed.map((id) => listItem(map, id, words)));
    zoom.scale();
    if (map.shownCurrent !== map.current) {
      map.shownCurrent = map.current;
      showHere(elements.mapDrawing);
    }
  }

  return { draw, onKeyDown: zoom.onKeyDown, onListClick: (event) => pickRoom(elements.mapDrawing, event) };
}

// How large the drawing is in its window: as the player zooms it (by the
// buttons, the keys, the wheel or two fingers), or fitted to the window.
function createMapZoom(elements, store, key) {
  const view = elements.mapDrawing;
  // The player's zoom, 1 for labels at the text's size; null: the whole map
  // fitted to its pane, as it opens until the player zooms.
  let zoom = null;
  const pinch = new Map(); // the touches on the drawing, by pointer

  function load() {
    const kept = Number(store.get(key('map-zoom')));
    if (kept > 0 && kept <= 1) zoom = kept;
  }

  // The scale that shows every room inside the drawing's window at its
  // tallest, but never larger than the text.
  function fitted(svg) {
    const style = getComputedStyle(view);
    const em = parseFloat(style.fontSize) / UNITS_PER_EM;
    const { width, height } = svg.viewBox.baseVal;
    return Math.min(1, (view.clientWidth - 1) / (width * em), (parseFloat(style.maxHeight) - 1) / (height * em));
  }

  // Sizes the drawing at the player's zoom, or fitted to its window.
  function scale() {
    const svg = view.querySelector('svg');
    // A hidden map has no window to fit.
    if (!svg || view.clientWidth === 0) return null;
    const fit = fitted(svg);
    const at = zoom === null ? fit : Math.max(fit, zoom);
    const { width, height } = svg.viewBox.baseVal;
    svg.style.width = `${(width / UNITS_PER_EM) * at}em`;
    svg.style.height = `${(height / UNITS_PER_EM) * at}em`;
    return { fit, at };
  }

  // Zooms by this factor, between the whole map and labels at the text's
  // size, with the player's room kept in view; the choice is kept.
  function zoomBy(factor) {
    const scaled = scale();
    if (!scaled) return;
    const wanted = Math.min(1, scaled.at * factor);
    zoom = wanted <= scaled.fit * 1.001 ? null : wanted;
    store.set(key('map-zoom'), zoom === null ? 'fit' : String(zoom));
    scale();
    showHere(view);
  }

  // The zoom keys, on the drawing itself: whether the key was one.
  function onKeyDown(event) {
    const factor = { '+': ZOOM_STEP, '=': ZOOM_STEP, '-': 1 / ZOOM_STEP, _: 1 / ZOOM_STEP }[event.key];
    if (!factor || event.target !== view || event.ctrlKey || event.metaKey) return false;
    event.preventDefault();
    zoomBy(factor);
    return true;
  }

  function onWheel(event) {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoomBy(Math.exp(-event.deltaY / WHEEL_PER_ZOOM));
  }

  // Two fingers apart or together zoom; one pans, as the browser does.
  function onPointer(event) {
    if (event.pointerType !== 'touch') return;
    if (event.type === 'pointerup' || event.type === 'pointercancel') {
      pinch.delete(event.pointerId);
      return;
    }
    const before = spread(pinch);
    pinch.set(event.pointerId, [event.clientX, event.clientY]);
    const after = spread(pinch);
    if (event.type === 'pointermove' && before > 0 && after > 0) zoomBy(after / before);
  }

  function wire() {
    elements.zoomIn.addEventListener('click', () => zoomBy(ZOOM_STEP));
    elements.zoomOut.addEventListener('click', () => zoomBy(1 / ZOOM_STEP));
    view.addEventListener('wheel', onWheel, { passive: false });
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
      view.addEventListener(type, onPointer);
    }
    // A pane of another size (a turned phone, a larger text) fits again.
    new ResizeObserver(() => scale()).observe(view);
  }

  return { load, scale, onKeyDown, wire };
}

function drawing(map, layout, placed) {
  const box = (id) => {
    const [column, row] = layout[id];
    const x = column * CELL.width + (CELL.width - BOX.width) / 2;
    const y = row * CELL.height + (CELL.height - BOX.height) / 2;
    return { x, y, cx: x + BOX.width / 2, cy: y + BOX.height / 2 };
  };
  const columns = placed.map((id) => layout[id][0]);
  const rows = placed.map((id) => layout[id][1]);
  const left = Math.min(...columns) * CELL.width;
  const top = Math.min(...rows) * CELL.height;
  const width = (Math.max(...columns) + 1) * CELL.width - left;
  const height = (Math.max(...rows) + 1) * CELL.height - top;

  // Sized by the zoom (see scale): a map larger than its window scrolls
  // inside it.
  const svg = svgElement('svg', {
    viewBox: `${left} ${top} ${width} ${height}`,
    'aria-hidden': 'true',
    focusable: 'false',
  });
  const defs = svgElement('defs', {});
  const marker = svgElement('marker', {
    id: 'map-arrow', viewBox: '0 0 10 10', refX: 9, refY: 5,
    markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse',
  });
  marker.append(svgElement('path', { d: 'M0 0L10 5L0 10z', class: 'arrow' }));
  defs.append(marker);
  svg.append(defs);

  const ways = svgElement('g', { class: 'ways' });
  const rooms = svgElement('g', { class: 'rooms' });
  svg.append(ways, rooms);
  const drawn = new Set();
  for (const id of placed) {
    const room = map.rooms.get(id);
    const from = box(id);
    room.ways.forEach((to, way) => {
      const wayKey = `${id}:${way}`;
      if (drawn.has(wayKey)) return;
      const start = port(from, way);
      if (to === 0) {
        // Up and down not yet taken show as hollow marks on the box instead.
        if (way > 1 && room.named & (1 << way)) ways.append(svgPath([start, step(start, way, STUB)], 'stub'));
        return;
      }
      if (to === id) {
        ways.append(svgElement('path', { d: loopPath(start, way), class: 'way' }));
        return;
      }
      if (!layout[to]) return;
      // A way taken back, from either end, makes one line with no arrow.
      const back = map.rooms.get(to)?.ways.findIndex((there) => there === id) ?? -1;
      const endWay = back === -1 ? OPPOSITE_WAY[way] : back;
      const end = port(box(to), endWay);
      const line = svgPath([start, step(start, way, STUB), step(end, endWay, STUB), end],
        back === -1 ? 'way one-way' : 'way');
      if (back === -1) line.setAttribute('marker-end', 'url(#map-arrow)');
      else drawn.add(`${to}:${back}`);
      ways.append(line);
    });
    rooms.append(roomFigure(map, id, room, from));
  }
  return svg;
}

function roomFigure(map, id, room, at) {
  const group = svgElement('g', { class: id === map.current ? 'room here' : 'room', 'data-room': id });
  group.append(svgElement('rect', { x: at.x, y: at.y, width: BOX.width, height: BOX.height, rx: 6 }));
  const lines = wrapLabel(room.label);
  const text = svgElement('text', { x: at.cx, 'font-size': LABEL.size, 'text-anchor': 'middle' });
  const first = at.cy - ((lines.length - 1) * LABEL.lineHeight) / 2 + LABEL.size / 3;
  lines.forEach((line, index) => {
    const span = svgElement('tspan', { x: at.cx, y: first + index * LABEL.lineHeight });
    span.textContent = line;
    text.append(span);
  });
  group.append(text);
  // Up and down are marks on the room, filled once taken.
  for (const way of [0, 1]) {
    if (!(room.named & (1 << way))) continue;
    const corner = port(at, way);
    const inward = way === 0 ? [-9, 9] : [9, -9];
    const [x, y] = [corner[0] + inward[0], corner[1] + inward[1]];
    const tip = way === 0 ? -5 : 5;
    group.append(svgElement('path', {
      d: `M${x - 5} ${y - tip}L${x + 5} ${y - tip}L${x} ${y + tip}z`,
      class: room.ways[way] ? 'mark taken' : 'mark',
    }));
  }
  if (map.deaths.has(id)) {
    const x = at.x + 10;
    const y = at.y + 10;
    group.append(svgElement('path', {
      d: `M${x - 5} ${y - 5}L${x + 5} ${y + 5}M${x + 5} ${y - 5}L${x - 5} ${y + 5}`, class: 'death',
    }));
  }
  return group;
}

// A room of the list shows itself on the drawing: view, its window.
function pickRoom(view, event) {
  const id = event.target.closest('.map-room')?.dataset.room;
  const figure = id && view.querySelector(`[data-room="${id}"]`);
  if (!figure) return;
  const behavior = matchMedia('(prefers-reduced-motion: reduce)').matches ? 'instant' : 'smooth';
  view.scrollIntoView({ block: 'nearest', behavior });
  view.scrollBy({ ...offsetToCenter(view, figure), behavior });
  for (const picked of view.querySelectorAll('.picked')) picked.classList.remove('picked');
  figure.classList.add('picked');
}

// Only the drawing's own window moves: the pane stays where the player has
// put it.
function showHere(view) {
  const here = view.querySelector('.here');
  if (here) view.scrollBy(offsetToCenter(view, here));
}

// How far apart two touches are; 0 for fewer or more.
function spread(touches) {
  if (touches.size !== 2) return 0;
  const [[x1, y1], [x2, y2]] = touches.values();
  return Math.hypot(x2 - x1, y2 - y1);
}

// How far the drawing's window scrolls to have a room's figure in its middle.
function offsetToCenter(view, figure) {
  const frame = view.getBoundingClientRect();
  const box = figure.getBoundingClientRect();
  return {
    left: box.left + box.width / 2 - (frame.left + frame.width / 2),
    top: box.top + box.height / 2 - (frame.top + frame.height / 2),
  };
}

// Where a way leaves a room's box: the middle of a side, or a corner for up
// and down.
function port(at, way) {
  switch (way) {
    case 0: return [at.x + BOX.width, at.y];
    case 1: return [at.x, at.y + BOX.height];
    case 2: return [at.cx, at.y];
    case 3: return [at.cx, at.y + BOX.height];
    case 4: return [at.x + BOX.width, at.cy];
    default: return [at.x, at.cy];
  }
}

function step([x, y], way, length) {
  const [dx, dy] = WAY_VECTORS[way];
  return [x + dx * length, y + dy * length];
}

// A passage back into its own room: out of its side and in again beside it.
function loopPath(start, way) {
  const [dx, dy] = WAY_VECTORS[way];
  const [x, y] = start;
  const side = [-dy * 8, dx * 8];
  const out = [x + dx * 26, y + dy * 26];
  return `M${x + side[0]} ${y + side[1]}C${out[0] + side[0] * 2} ${out[1] + side[1] * 2} ` +
    `${out[0] - side[0] * 2} ${out[1] - side[1] * 2} ${x - side[0]} ${y - side[1]}`;
}

function svgPath(points, className) {
  return svgElement('path', {
    d: points.map(([x, y], index) => `${index ? 'L' : 'M'}${x} ${y}`).join(''),
    class: className,
  });
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [attribute, value] of Object.entries(attributes)) element.setAttribute(attribute, value);
  return element;
}

// A label in lines of whole words that fit the room's box.
function wrapLabel(label) {
  const lines = [];
  for (const word of label.split(' ')) {
    const last = lines.length - 1;
    if (last >= 0 && lines[last].length + 1 + word.length <= LABEL.columns) lines[last] += ` ${word}`;
    else lines.push(word);
  }
  return lines;
}

// The map in words: a room seen with each of its ways.
function listItem(map, id, wayWords) {
  const room = map.rooms.get(id);
  const item = document.createElement('li');
  if (id === map.current) item.setAttribute('aria-current', 'location');
  const name = document.createElement('button');
  name.type = 'button';
  name.className = 'map-room';
  name.dataset.room = id;
  name.textContent = room.label;
  item.append(name);
  if (id === map.current) item.append(' (you are here)');
  if (map.deaths.has(id)) item.append(' (you died here)');
  const ways = document.createElement('ul');
  wayWords.forEach((word, way) => {
    const to = room.ways[way];
    if (!to && !(room.named & (1 << way))) return;
    const where = to === id ? 'back into the same place'
      : to ? map.rooms.get(to)?.label ?? 'a room since forgotten' : 'not yet taken';
    const line = document.createElement('li');
    line.textContent = `${word}: ${where}`;
    ways.append(line);
  });
  if (ways.childElementCount > 0) item.append(ways);
  return item;
}
