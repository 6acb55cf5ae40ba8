// The map on the page: drawn only while shown, and then whenever the game
// waits for the player, on the fixed layout of web/mapLayout.json; below the
// drawing the same map as a list that a screen reader reads out. What it
// knows is mapModel.js's; this file keeps it in storage and shows its pane.
// The drawing itself is mapDrawing.js's, fetched when the map is first
// shown: most visits never show it.

import { addStep, emptyMap, forget, merge, parseMap, serializeMap } from './mapModel.js';

// elements: the map's own (see elements.js); store: storage.js's; key(name):
// records.js's; layout: room id to [column, row]; wayWords() the game's words
// for the ways, null until the game has loaded (the map is drawn from then
// on); askDialog(dialog, safeButton); failing() tells whether the saved
// game's writes fail, while which the map waits.
export function createMapView({ elements, store, key, layout, wayWords, askDialog, failing }) {
  const map = { ...emptyMap(), current: 0, shownCurrent: 0, changed: false };
  const record = createMapRecord(map, store, key, layout, failing, draw);
  let drawing = null;
  let fetching = null;

  function onForget(place) {
    askDialog(elements.confirmForgetMap, elements.keepMap).then((answer) => {
      if (answer !== 'forget') return;
      record.forget(place);
      draw();
    });
  }

  function shown() {
    return elements.mapButton.getAttribute('aria-expanded') === 'true';
  }

  function show(visible) {
    elements.mapButton.setAttribute('aria-expanded', String(visible));
    elements.map.hidden = !visible;
    if (visible) draw();
  }

  function toggle() {
    const visible = !shown();
    store.set(key('map-shown'), visible ? 'yes' : 'no');
    show(visible);
    // Over the text, on a narrow window, the map takes the keys until closed.
    if (visible && getComputedStyle(elements.map).position === 'absolute') elements.hideMap.focus();
  }

  function hide() {
    const focused = elements.map.contains(document.activeElement);
    store.set(key('map-shown'), 'no');
    show(false);
    if (focused) elements.mapButton.focus();
  }

  function onKeyDown(event) {
    if (drawing?.onKeyDown(event) || event.key !== 'Escape') return;
    event.preventDefault();
    hide();
  }

  function draw() {
    const words = wayWords();
    if (!shown() || words === null) return;
    if (drawing !== null) {
      drawing.draw(map, words);
      return;
    }
    // A fetch that failed is tried again when the map is next drawn.
    fetching ??= import('./mapDrawing.js').then(({ createMapDrawing }) => {
      drawing = createMapDrawing({ elements, store, key, layout });
      draw();
    }, () => {
      fetching = null;
    });
  }

  return {
    ...record, onForget, onKeyDown, onListClick: (event) => drawing?.onListClick(event),
    draw, show, toggle, hide,
    startsShown: () => store.get(key('map-shown')) === 'yes',
  };
}

// The map as this place keeps it in storage, and as its other tabs change it.
function createMapRecord(map, store, key, layout, failing, draw) {
  const isRoom = (id) => Object.hasOwn(layout, id);

  function load() {
    const text = store.get(key('map'));
    if (text !== null) Object.assign(map, parseMap(text, isRoom));
  }

  // Kept while the run's own record fits: a full storage gives the room to
  // the run (see saving.js), and the map waits for a line that fits.
  function save() {
    if (!map.changed || !store.usable || failing()) return;
    // Tried again at the next line if it did not fit.
    if (store.set(key('map'), serializeMap(map))) map.changed = false;
  }

  // The map's record made room for a game's (saving.js): it is written
  // again once it fits.
  function dropped() {
    map.changed = true;
  }

  function step(at, place) {
    if (addStep(map, at, place)) map.changed = true;
  }

  // Another tab of this place added to the map, or forgot it. A record
  // removed, not replaced, was dropped to make room for a game: this tab's
  // map stays as it is.
  function onStorage(event, place) {
    if (event.key !== key('map') || event.newValue === null) return;
    const { forgot } = merge(map, parseMap(event.newValue, isRoom), place);
    map.changed = true;
    // Kept at once, with the other tab's notes: a reload of either tab must
    // not replay what was forgotten.
    if (forgot) save();
    draw();
  }

  function forgetAll(place) {
    forget(map, { ...place, cleared: Date.now() });
    map.changed = true;
    store.remove(key('map'));
    save();
  }

  return { load, save, dropped, step, onStorage, forget: forgetAll };
}
