// A game handed to another device: the desktop's Menu makes a link to play
// the game on with, copied and drawn as a code a phone's camera reads; the
// phone opens it and goes on from the question the game stood at, saved
// there, while the desktop's game stays as it was. A watched game can be
// played on from where it stops; a damaged link, or one declined, changes
// nothing; a game too long for a code is offered as a link and a file.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import jsQR from 'jsqr';

import {
  PHONE,
  WALK_TO_THE_SANDS,
  chooseInMenu,
  expectSameAsTerminal,
  openTab,
  playLines,
  programHasEnded,
  savedGameText,
  savedRuns,
  screenWithoutEchoes,
  screenshot,
  shownSeed,
  siteInChromium,
  storageOf,
  typeLine,
  waitForQuestion,
} from './support.mjs';
import { LARGEST_CODE } from '../page/linkCode.js';
import { linkAddress } from '../page/runLink.js';

const site = siteInChromium();
// The light modules around a code, which cameras need to find it.
const QUIET_ZONE = 4;

// The drawn code as the camera sees it: a screenshot of the canvas, read
// back by a decoder that shares nothing with the drawing. The picture is
// turned into pixels on a blank page, which the game's page's policy on
// images does not bind.
async function readCode(page) {
  const png = await page.locator('#hand-off-code').screenshot();
  const blank = await page.context().newPage();
  try {
    const { width, height, data } = await blank.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height);
      return { width: pixels.width, height: pixels.height, data: [...pixels.data] };
    }, png.toString('base64'));
    return jsQR(Uint8ClampedArray.from(data), width, height)?.data ?? null;
  } finally {
    await blank.close();
  }
}

// Everything the page keeps, but the time a record was last written, which
// any start of the page renews.
async function keptBut(page) {
  return (await storageOf(page)).replace(/\\"updated\\":[0-9]+/g, 'updated');
}

// The seed and lines of each saved game that anyone typed in.
async function playedRuns(page) {
  return Object.values(await savedRuns(page)).filter((run) => run.lines.length > 0).map((run) => [run.seed, run.lines]);
}

// Answers that deflate cannot pack, so that a game's link grows by about a
// character for each of theirs: this many characters in lines of 200 (a
// typed line holds 255 bytes), each begun with l, which the game takes as
// "look" and goes on.
function noisyLines(length) {
  let noise = '';
  for (let i = 0; noise.length < length; i += 1) noise += createHash('sha256').update(String(i)).digest('base64url');
  return noise.slice(0, length).match(/.{1,200}/g).map((piece) => `l${piece}`);
}

async function handOff(page) {
  await chooseInMenu(page, 'Continue on another device');
  await page.locator('#hand-off').waitFor();
  return page.evaluate(() => navigator.clipboard.readText());
}

// A window that played these lines of this seed and handed the game on:
// the window, its tab and the link copied. initScript runs in the window's
// pages before the page's own.
async function handedOn(seed, lines, { initScript, ...options } = {}) {
  const window = await site.openWindow(options);
  await window.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  if (initScript) await window.context.addInitScript(initScript);
  const page = await openTab(window, `${site.url}?seed=${seed}`);
  await playLines(page, lines);
  return { window, page, link: await handOff(page) };
}

describe('continuing on another device', () => {
  test('a desktop hands its game to a phone, which goes on from the same question while the desktop keeps its own', async () => {
    const lines = ['n', 'n', 'n', 'i', 'l'];
    const { window: desktop, page: given, link } = await handedOn(4, lines, { colorScheme: 'light' });
    assert.ok(link.startsWith(`${site.url}#play=`), link);
    assert.match(await given.locator('#hand-off-apart').textContent(), /go on apart/);
    assert.equal(await readCode(given), link, 'the code holds the link, in the light theme');
    await screenshot(given, 'hand-off-desktop');
    const desktopRecord = JSON.stringify(await savedRuns(given));

    // The phone's own page has no game in progress: the link's is taken at once.
    const phone = await site.openWindow({ viewport: PHONE, hasTouch: true, isMobile: true });
    const taken = await phone.newPage();
    await taken.goto(link);
    await waitForQuestion(taken);
    await taken.waitForFunction(() => location.hash === '');
    assert.equal(await shownSeed(taken), 4);
    await expectSameAsTerminal(taken, 4, lines);
    await typeLine(taken, 's');
    await waitForQuestion(taken);
    await expectSameAsTerminal(taken, 4, [...lines, 's']);
    assert.deepEqual(await playedRuns(taken), [[4, [...lines, 's']]], 'saved on the phone');

    // A reload goes on with the phone's own game, not the link's again.
    await taken.reload();
    await waitForQuestion(taken);
    await expectSameAsTerminal(taken, 4, [...lines, 's']);

    // The desktop's game is as it was, and goes on apart.
    await given.keyboard.press('Escape');
    assert.equal(JSON.stringify(await savedRuns(given)), desktopRecord);
    await typeLine(given, 'e');
    await waitForQuestion(given);
    await expectSameAsTerminal(given, 4, [...lines, 'e']);
    assert.deepEqual(desktop.problems, []);
    assert.deepEqual(phone.problems, []);
  });

  test('the code is dark on light in the dark theme too', async () => {
    const { window: desktop, page, link } = await handedOn(9, ['n', 'i'], { colorScheme: 'dark' });
    assert.equal(await readCode(page), link, 'the code holds the link, in the dark theme');
    await screenshot(page, 'hand-off-dark');
    assert.deepEqual(desktop.problems, []);
  });

  test('a finished game is not handed on, and the player is told why', async () => {
    const window = await site.openWindow();
    const page = await openTab(window, `${site.url}?seed=1`);
    await playLines(page, ['n', 'q', 'n']);
    assert.equal(await programHasEnded(page), true);
    await chooseInMenu(page, 'Continue on another device');
    await page.locator('#notices')
      .getByText('This game is over, so there is nothing to go on with on another device.').waitFor();
    assert.equal(await page.locator('#hand-off').isVisible(), false);
    assert.deepEqual(window.problems, []);
  });

  test('a link that holds a game in progress asks first where a game is in progress here, and keeps it', async () => {
    const { link } = await handedOn(6, ['n', 'n']);

    const other = await site.openWindow();
    const page = await openTab(other, `${site.url}?seed=7`);
    await playLines(page, ['n', 'i']);
    await page.goto(link);
    await page.locator('#confirm-open').waitFor();
    assert.match(await page.locator('#open-text').textContent(), /^Play the game from the link \(seed 6\)\?/);
    await page.getByRole('button', { name: 'Play the opened game' }).click();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 6, ['n', 'n']);
    assert.deepEqual((await playedRuns(page)).sort(), [[6, ['n', 'n']], [7, ['n', 'i']]], 'the game of this page is kept');
    assert.deepEqual(other.problems, []);
  });

  test('a link refused, or declined for a game in progress here, leaves storage and screen as they were', async () => {
    const { link: good } = await handedOn(1, ['n', 'n']);
    const payload = good.slice(good.indexOf('#play=') + '#play='.length);
    const damaged = `${site.url}#play=${payload.slice(0, 10)}${payload[10] === 'A' ? 'B' : 'A'}${payload.slice(11)}`;
    const CASES = [
      ['a damaged link, refused in one sentence', damaged,
        (page) => page.locator('#notices').getByText('The link is damaged').waitFor()],
      ['a good link, declined', good, async (page) => {
        await page.locator('#confirm-open').waitFor();
        await page.getByRole('button', { name: 'Go on with this game' }).click();
      }],
    ];

    for (const [why, link, answer] of CASES) {
      const window = await site.openWindow();
      const page = await openTab(window, `${site.url}?seed=2`);
      await playLines(page, ['n', 'i']);
      await page.reload();
      await waitForQuestion(page);
      const storage = await keptBut(page);
      const screen = await screenWithoutEchoes(page);
      await page.goto(link);
      await answer(page);
      await waitForQuestion(page);
      assert.equal(await screenWithoutEchoes(page), screen, why);
      assert.equal(await keptBut(page), storage, why);
      assert.equal(await page.evaluate(() => location.hash), '', why);
      assert.deepEqual(window.problems, [], why);
    }
  });

  test('a watched game that stops at a question is played on from there as the viewer\'s own', async () => {
    const lines = WALK_TO_THE_SANDS.slice(0, 4);
    const sharer = await site.openWindow();
    await sharer.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const shared = await openTab(sharer, `${site.url}?seed=1`);
    await playLines(shared, lines);
    await chooseInMenu(shared, 'Share this game');
    // The link is made by the game, then copied: the page says so once it is.
    await shared.getByRole('status').getByText('A link to watch this game is copied.').waitFor();
    const link = await shared.evaluate(() => navigator.clipboard.readText());

    const viewer = await site.openWindow();
    const page = await viewer.newPage();
    await page.goto(link);
    await page.locator('#watch-speed').selectOption({ label: 'Fastest' });
    await page.getByRole('button', { name: 'Play on from here' }).click();
    await waitForQuestion(page);
    await page.waitForFunction(() => location.hash === '');
    await expectSameAsTerminal(page, 1, lines);
    await typeLine(page, 'i');
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 1, [...lines, 'i']);
    assert.deepEqual(await playedRuns(page), [[1, [...lines, 'i']]]);
    assert.deepEqual(viewer.problems, []);
  });

  test('the link is offered to the system\'s share sheet where the browser has one', async () => {
    const none = await handedOn(3, ['n'], {
      initScript: () => {
        delete Navigator.prototype.share;
      },
    });
    assert.equal(await none.page.locator('#hand-off-share').isHidden(), true, 'no sheet, no Share');

    const { page, link } = await handedOn(3, ['n'], {
      initScript: () => {
        Object.defineProperty(Navigator.prototype, 'share', {
          configurable: true,
          value: async (data) => {
            globalThis.shared = data;
          },
        });
      },
    });
    await page.locator('#hand-off').getByRole('button', { name: 'Share' }).click();
    await page.waitForFunction(() => globalThis.shared !== undefined);
    assert.deepEqual(await page.evaluate(() => globalThis.shared), { title: 'GRIMDELVE', url: link });
  });

  test('a long game\'s code reads back up to the largest drawn; past it, the link and its file are offered', async () => {
    const CASES = [
      ['a link just short of the largest code', 800, true],
      ['a link past it', 1200, false],
    ];
    for (const [why, length, drawn] of CASES) {
      const lines = ['n', ...noisyLines(length)];
      const window = await site.openWindow();
      await window.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const page = await window.newPage();
      await page.goto(await linkAddress('play', savedGameText(4, lines), site.url));
      await page.locator('#seed').getByText('4', { exact: true }).waitFor();
      await waitForQuestion(page);
      const link = await handOff(page);
      const dialog = page.locator('#hand-off');
      assert.equal(await page.locator('#hand-off-link').inputValue(), link, why);
      assert.equal(await dialog.getByRole('button', { name: 'Save game to file' }).isVisible(), !drawn, why);
      if (drawn) {
        const side = await page.locator('#hand-off-code').evaluate((canvas) => canvas.width);
        assert.equal(side, LARGEST_CODE + 2 * QUIET_ZONE, `${why}: the largest code, with its quiet zone`);
        // Every module as wide as the next, three CSS pixels or more.
        const shown = await page.locator('#hand-off-code').evaluate((canvas) => canvas.getBoundingClientRect().width);
        assert.equal(shown % side, 0, `${why}: ${shown} px for ${side} modules`);
        assert.ok(shown >= 3 * side, `${why}: ${shown} px for ${side} modules`);
        assert.equal(await readCode(page), link, why);
        continue;
      }
      assert.equal(await page.locator('#hand-off-code').isHidden(), true, why);
      assert.match(await page.locator('#hand-off-text').textContent(), /too long for a code/, why);
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        dialog.getByRole('button', { name: 'Save game to file' }).click(),
      ]);
      assert.equal(readFileSync(await download.path(), 'utf8'), savedGameText(4, lines), why);
      assert.equal(await dialog.isVisible(), false, why);
    }
  });
});
