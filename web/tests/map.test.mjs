// The map as a player meets it: hidden until asked for, drawn from the game
// itself with exactly the rooms entered and the ways taken, the same after a
// reload, kept from game to game until forgotten, over the text on a phone
// and beside it on a desktop, and read out as a list.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  DESKTOP,
  PHONE,
  WALK_TO_THE_SANDS,
  axeViolations,
  playLines,
  runTerminal,
  screenshot,
  siteInChromium,
  waitForQuestion,
} from './support.mjs';

// Seed 2, where the dragon keeps out of the way: into the caves, down the pit
// into the maze and round one of its loops, out by a passage with no way back
// to the dead end, and on over the volcano to the bedroom and back.
const SEED = 2;
const WALK = ['n', 'n', 'n', 'e', 'd', 'n', 'n', 'e', 'e', 'n', 'w', 'w', 'n', 'u', 's', 'n'];
const WAY_WORDS = { UP: 'up', DOWN: 'down', NORTH: 'north', SOUTH: 'south', EAST: 'east', WEST: 'west' };

const site = siteInChromium();

async function openGame(address, options = {}) {
  const fixture = await site.openWindow(options);
  const page = await fixture.newPage();
  await page.goto(address);
  await waitForQuestion(page);
  return page;
}

// What the terminal showed of the caves for these lines, for walks that meet
// neither the dragon nor the Orb: each room entered, by its label, with the
// ways its list named and where those taken led.
function terminalMap(seed, lines) {
  const output = runTerminal(['--seed', String(seed)], lines).stdout.split('\n');
  // The first room follows the welcome's question on the same line.
  const label = (line) => line.slice(line.indexOf('You are ') + 8).replace(/\..*$/, '');
  const rooms = new Map();
  let here = null;
  let entered = -1; // the line of the room entered last
  const enter = (at) => {
    here = label(output[at]);
    entered = at;
    if (!rooms.has(here)) rooms.set(here, {});
  };
  for (const [index, line] of output.entries()) {
    const go = /GO (\w+)$/.exec(line);
    // The room's first line follows the empty line after the command.
    if (go && output[index + 2]?.startsWith('You are ')) {
      const from = here;
      enter(index + 2);
      rooms.get(from)[WAY_WORDS[go[1]]] = here;
    }
    const named = /^You may go: (.*)$/.exec(line);
    if (named) {
      let at = index - 1;
      while (!output[at].includes('You are ')) at -= 1;
      if (at !== entered) enter(at); // the start of a game
      for (const word of named[1].trim().split(' ')) rooms.get(here)[word] ??= 'not yet taken';
    }
  }
  return { rooms, here };
}

// The drawing and the list come in a module of their own, fetched the first
// time a page shows the map: a map with rooms on it is read once they are
// drawn.
function mapDrawn(page) {
  return page.locator('#map-drawing svg').waitFor();
}

// The map's list as the page shows it: each room with its ways, and the room
// marked as the current location.
async function shownList(page) {
  await mapDrawn(page);
  return page.locator('#map-rooms').evaluate((list) => {
    const rooms = {};
    let current = null;
    for (const item of list.children) {
      const label = item.querySelector('.map-room').textContent;
      rooms[label] = {};
      for (const way of item.querySelectorAll('li')) {
        const [, word, where] = /^(\w+): (.*)$/.exec(way.textContent);
        rooms[label][word] = where;
      }
      if (item.getAttribute('aria-current') === 'location') current = label;
    }
    return { rooms, current, dead: [...list.children].filter((item) => item.textContent.includes('you died here')).length };
  });
}

function expectedList(seed, lines) {
  const { rooms, here } = terminalMap(seed, lines);
  const expected = {};
  for (const [label, ways] of rooms) {
    expected[label] = {};
    for (const word of Object.values(WAY_WORDS)) {
      if (ways[word]) expected[label][word] = ways[word] === label ? 'back into the same place' : ways[word];
    }
  }
  return { rooms: expected, current: here };
}

async function openMap(page) {
  await page.getByRole('button', { name: 'Map', exact: true }).click();
  await page.locator('#map').waitFor();
}

describe('the map', () => {
  test('is hidden until asked for, and stays as the player left it', async () => {
    const page = await openGame(site.url);
    const button = page.getByRole('button', { name: 'Map', exact: true });
    assert.equal(await page.locator('#map').isVisible(), false);
    assert.equal(await button.getAttribute('aria-expanded'), 'false');
    await button.click();
    assert.equal(await page.locator('#map').isVisible(), true);
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await page.locator('#map').isVisible(), true, 'shown after a reload');
    await page.getByRole('button', { name: 'Hide the map' }).click();
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await page.locator('#map').isVisible(), false, 'hidden after a reload');
  });

  test('says nothing of an empty map while its drawing is on its way', async () => {
    const page = await openGame(site.url);
    await playLines(page, WALK.slice(0, 3));
    let arrive;
    const arrived = new Promise((resolve) => {
      arrive = resolve;
    });
    await page.route('**/mapDrawing.*.js', async (route) => {
      await arrived;
      await route.continue();
    });
    await openMap(page);
    assert.equal(await page.locator('#map-empty').isVisible(), false, 'before the drawing');
    arrive();
    await mapDrawn(page);
    assert.equal(await page.locator('#map-empty').isVisible(), false, 'with rooms drawn');
  });

  test('holds exactly the rooms entered and the ways taken, after a reload too, and from game to game', async () => {
    const page = await openGame(`${site.url}?seed=${SEED}`);
    await openMap(page);
    await playLines(page, WALK);
    const walked = expectedList(SEED, WALK);
    assert.equal(Object.keys(walked.rooms).length, 12, 'the walk enters a dozen rooms');
    const list = await shownList(page);
    assert.deepEqual(list.rooms, walked.rooms);
    assert.equal(list.current, walked.current);
    assert.equal(list.current, 'on top of a smoldering volcano');

    // The drawing: a box for each room, the maze's loop, the bedroom's way
    // there and back as one line, every other way an arrow, a stub for each
    // way not yet taken.
    const drawing = page.locator('#map-drawing');
    assert.equal(await drawing.locator('.room').count(), 12);
    assert.equal(await drawing.locator('.here').count(), 1);
    assert.equal(await drawing.locator('path.way:not(.one-way)[marker-end]').count(), 0);
    // Eleven pairs of rooms joined one way only; the loop is not a line.
    assert.equal(await drawing.locator('.one-way').count(), 11);
    const stubs = Object.values(walked.rooms).flatMap((ways) => Object.entries(ways))
      .filter(([word, where]) => where === 'not yet taken' && word !== 'up' && word !== 'down').length;
    assert.equal(await drawing.locator('.stub').count(), stubs);
    await screenshot(page, 'map-desktop');

    await page.reload();
    await waitForQuestion(page);
    assert.deepEqual(await shownList(page), list, 'a reload shows the same map');

    // Another game on the same device starts in known caves: the rooms stay,
    // and the new ones join them, a death marked where it happened.
    await page.goto(`${site.url}?seed=1`);
    await page.getByRole('button', { name: 'Play the linked game' }).click();
    await playLines(page, WALK_TO_THE_SANDS);
    const second = await shownList(page);
    const sands = expectedList(1, WALK_TO_THE_SANDS);
    assert.deepEqual(Object.keys(second.rooms).sort(),
      [...new Set([...Object.keys(walked.rooms), ...Object.keys(sands.rooms)])].sort());
    assert.equal(second.current, 'standing on burning sands');
    assert.equal(second.dead, 1);
    assert.equal(await drawing.locator('.death').count(), 1);

    // Forgetting asks first, then keeps only the room the player stands in.
    await page.getByRole('button', { name: 'Forget the map' }).click();
    await page.getByRole('button', { name: 'Keep the map' }).click();
    assert.equal(Object.keys((await shownList(page)).rooms).length, 13);
    await page.getByRole('button', { name: 'Forget the map' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Forget the map' }).click();
    await page.waitForFunction(() => document.querySelectorAll('#map-rooms > li').length === 1);
    assert.deepEqual(Object.keys((await shownList(page)).rooms), ['standing on burning sands']);
    await page.reload();
    await waitForQuestion(page);
    // The reload replays the game, but what was forgotten stays forgotten.
    const reloaded = await shownList(page);
    assert.deepEqual(Object.keys(reloaded.rooms), ['standing on burning sands']);
    assert.equal(reloaded.current, 'standing on burning sands');
  });

  test('forgotten in one tab is forgotten in the others, and a record dropped for room is not', async () => {
    const window = await site.openWindow();
    const first = await window.newPage();
    await first.goto(`${site.url}?seed=${SEED}`);
    await waitForQuestion(first);
    await openMap(first);
    await playLines(first, WALK.slice(0, 4));
    const second = await window.newPage();
    await second.goto(`${site.url}?seed=1`);
    await waitForQuestion(second);
    await playLines(second, ['n', 'n']);
    const rooms = async (page) => Object.keys((await shownList(page)).rooms);
    assert.deepEqual(await rooms(second), ['in front of the entrance to a cave', 'in the mouth of a cave',
      'in a large cavern strewn with human remains', 'at the top of a pit']);

    // Storage full in one tab drops the record; the other keeps its map.
    await first.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.endsWith('map')) localStorage.removeItem(key);
    });
    await second.waitForTimeout(100);
    assert.equal((await rooms(second)).length, 4);

    await first.getByRole('button', { name: 'Forget the map' }).click();
    await first.getByRole('dialog').getByRole('button', { name: 'Forget the map' }).click();
    // Each keeps the room it stands in, and hears of the other's.
    await second.waitForFunction(() => document.querySelectorAll('#map-rooms > li').length === 2);
    const after = ['in the mouth of a cave', 'at the top of a pit'];
    assert.deepEqual(await rooms(second), after);
    assert.deepEqual((await rooms(first)).sort(), [...after].sort());
    // Each tab's reload replays its own game without bringing back its past.
    for (const page of [first, second]) {
      await page.reload();
      await waitForQuestion(page);
      assert.deepEqual((await rooms(page)).sort(), [...after].sort());
    }
  });

  test('opens over the text on a phone, closes with Esc, and reads as a list', async () => {
    const page = await openGame(`${site.url}?seed=${SEED}`, { viewport: PHONE, hasTouch: true });
    await playLines(page, WALK.slice(0, 8));
    await openMap(page);
    await mapDrawn(page);
    const map = await page.locator('#map').boundingBox();
    const game = await page.locator('#game').boundingBox();
    assert.ok(map.x <= game.x && map.width >= game.width, 'the map covers the text');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'hide-map');
    // Keyboard users reach every room of the list.
    const walked = expectedList(SEED, WALK.slice(0, 8));
    assert.deepEqual(await page.locator('.map-room').allTextContents(), Object.keys(walked.rooms));
    assert.equal(await page.locator('.map-room').evaluateAll((buttons) => buttons.every((b) => b.tabIndex === 0)), true);
    assert.deepEqual(await axeViolations(page), []);
    await screenshot(page, 'map-phone');
    // A room of the list points itself out on the drawing.
    await page.getByRole('button', { name: 'in front of the entrance to a cave' }).click();
    assert.equal(await page.locator('#map-drawing .picked').getAttribute('data-room'), '2');
    assert.equal(await page.locator('#map-drawing .picked').isVisible(), true);

    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#map').isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'map-button');
  });

  test('sits beside the text on a desktop, and keeps the newest line in view', async () => {
    const page = await openGame(`${site.url}?seed=${SEED}`, { viewport: DESKTOP });
    await openMap(page);
    await playLines(page, WALK.slice(0, 4));
    const map = await page.locator('#map').boundingBox();
    const game = await page.locator('#game').boundingBox();
    assert.ok(map.x >= game.x + game.width - 1, 'the map is to the right of the text');
    const question = await page.locator('#screen > pre:last-child').evaluate((pre) => {
      const screen = pre.parentElement;
      return screen.scrollTop + screen.clientHeight >= screen.scrollHeight - 2;
    });
    assert.equal(question, true);
    assert.deepEqual(await axeViolations(page), []);
  });
});

// Where the drawing's rooms stand against its window, and the size of its
// labels against the text's.
async function drawingFit(page) {
  await mapDrawn(page);
  return page.evaluate(() => {
    const view = document.getElementById('map-drawing');
    const frame = view.getBoundingClientRect();
    const inside = (box) => box.left >= frame.left - 0.5 && box.right <= frame.right + 0.5 &&
      box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5;
    const svg = view.querySelector('svg');
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const pane = document.getElementById('map');
    return {
      rooms: [...view.querySelectorAll('.room rect')].map((rect) => inside(rect.getBoundingClientRect())),
      here: inside(view.querySelector('.here rect').getBoundingClientRect()),
      frameOnScreen: frame.top >= 0 && frame.bottom <= innerHeight && frame.left >= 0 && frame.right <= innerWidth,
      paneScrollsSideways: pane.scrollWidth > pane.clientWidth,
      gap: document.getElementById('map-list-title').getBoundingClientRect().top - frame.bottom,
      labelPx: Number(view.querySelector('.here text').getAttribute('font-size')) * scale,
      textPx: parseFloat(getComputedStyle(document.querySelector('#screen pre')).fontSize),
    };
  });
}

describe('the whole cave at a glance', () => {
  for (const [name, viewport] of [['a desktop', DESKTOP], ['a phone', PHONE]]) {
    test(`on ${name} the map opens with every room in its window, zooms in to read, and keeps the zoom`, async () => {
      const page = await openGame(`${site.url}?seed=${SEED}`, { viewport, hasTouch: viewport === PHONE });
      await playLines(page, WALK);
      await openMap(page);
      const fitted = await drawingFit(page);
      assert.equal(fitted.rooms.length, 12);
      assert.ok(fitted.rooms.every(Boolean) && fitted.frameOnScreen, JSON.stringify(fitted));
      assert.ok(fitted.labelPx < fitted.textPx, JSON.stringify(fitted));
      assert.equal(fitted.paneScrollsSideways, false);
      assert.ok(fitted.gap >= 0 && fitted.gap < 40, `${fitted.gap} px between the drawing and the list`);
      await screenshot(page, `map-fitted-${viewport.width}`);

      // In, step by step, as far as labels of the text's size, the player's
      // room in view at every step.
      const zoomIn = page.getByRole('button', { name: 'Zoom in' });
      let seen = fitted;
      for (let step = 0; step < 12 && seen.labelPx < seen.textPx - 0.01; step += 1) {
        await zoomIn.click();
        const next = await drawingFit(page);
        assert.ok(next.labelPx > seen.labelPx, JSON.stringify(next));
        assert.ok(next.here, `the player's room left the window at step ${step}`);
        seen = next;
      }
      assert.ok(Math.abs(seen.labelPx - seen.textPx) < 0.5, JSON.stringify(seen));
      assert.ok(!seen.rooms.every(Boolean), 'zoomed in, the map is larger than its window');
      await zoomIn.click();
      assert.ok(Math.abs((await drawingFit(page)).labelPx - seen.textPx) < 0.5, 'no larger than the text');
      await screenshot(page, `map-zoomed-${viewport.width}`);

      await page.reload();
      await waitForQuestion(page);
      const kept = await drawingFit(page);
      assert.ok(Math.abs(kept.labelPx - kept.textPx) < 0.5 && kept.here, JSON.stringify(kept));

      // Out again by the keys on the drawing, down to the whole map.
      await page.locator('#map-drawing').focus();
      for (let step = 0; step < 12; step += 1) await page.keyboard.press('-');
      const out = await drawingFit(page);
      assert.ok(out.rooms.every(Boolean), JSON.stringify(out));
      assert.ok(Math.abs(out.labelPx - fitted.labelPx) < 0.01, JSON.stringify(out));
      await page.keyboard.press('+');
      assert.ok((await drawingFit(page)).labelPx > out.labelPx, 'the + key zooms in');
    });
  }

  test('two fingers apart zoom the drawing on a phone, not the page', async () => {
    const page = await openGame(`${site.url}?seed=${SEED}`, { viewport: PHONE, hasTouch: true, isMobile: true });
    await playLines(page, WALK);
    await openMap(page);
    const fitted = await drawingFit(page);
    const box = await page.locator('#map-drawing').boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    const cdp = await page.context().newCDPSession(page);
    const fingers = (apart) => [{ x: x - apart, y, id: 1 }, { x: x + apart, y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
    for (const apart of [30, 45, 60, 80]) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const zoomed = await drawingFit(page);
    assert.ok(zoomed.labelPx > fitted.labelPx * 2, JSON.stringify({ fitted, zoomed }));
    assert.ok(zoomed.here, JSON.stringify(zoomed));
    assert.equal(await page.evaluate(() => visualViewport.scale), 1);
  });

  test('Ctrl and the wheel zoom the drawing, not the page', async () => {
    const page = await openGame(`${site.url}?seed=${SEED}`, { viewport: DESKTOP });
    await playLines(page, WALK);
    await openMap(page);
    const fitted = await drawingFit(page);
    const box = await page.locator('#map-drawing').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -200);
    await page.keyboard.up('Control');
    await page.waitForFunction((before) => {
      const svg = document.querySelector('#map-drawing svg');
      return svg.getBoundingClientRect().width / svg.viewBox.baseVal.width * 16 > before + 0.5;
    }, fitted.labelPx);
    const zoomed = await drawingFit(page);
    assert.ok(zoomed.here, JSON.stringify(zoomed));
    assert.equal(await page.evaluate(() => visualViewport.scale), 1);
  });
});
