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

// The map's list as the page shows it: each room with its ways, and the room
// marked as the current location.
function shownList(page) {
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
