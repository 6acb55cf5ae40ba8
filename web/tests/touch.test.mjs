// Played by thumbs: the pad of answers, passages that flow on a phone, a
// header that keeps its place; the game played by buttons is the terminal's.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  DESKTOP,
  PHONE,
  chooseInMenu,
  expectSameAsTerminal,
  openFromPicker,
  playLines,
  programHasEnded,
  savedGameText,
  screenWithoutEchoes,
  screenshot,
  siteInChromium,
  temporaryFolder,
  terminalGame,
  waitForQuestion,
} from './support.mjs';

const SIDEWAYS = { width: PHONE.height, height: PHONE.width };
const COMMANDS = ['Inventory', 'Get', 'Toss', 'Repair', 'Look', 'Help', 'Quit'];

const site = siteInChromium();

// On a phone held upright unless told otherwise.
function openGame(seed, options = {}) {
  return site.openGame(seed, { viewport: PHONE, hasTouch: true, ...options });
}

function padButtons(page) {
  return page.locator('#pad button').allTextContents();
}

// Taps the pad's button of that name and waits for the next question; the
// line it sent is the one the player would have typed.
async function tap(page, name) {
  await page.locator('#pad').getByRole('button', { name, exact: true }).tap();
  await waitForQuestion(page);
}

function question(page) {
  return page.locator('#question').textContent();
}

// The screen's text with the typed lines, as the player saw it.
function screenWithEchoes(page) {
  return page.locator('#screen').evaluate((screen) => {
    const copy = screen.cloneNode(true);
    for (const hidden of copy.querySelectorAll('.visually-hidden')) hidden.remove();
    return copy.textContent;
  });
}

describe('the pad of answers', () => {
  test('offers exactly what each question takes', async () => {
    const { page } = await openGame(5);
    // Each question on the way, and the pad it brings.
    const CASES = [
      ['Would you like to know the background of this game?', ['Yes', 'No'], 'No'],
      ['What do you want to do?', ['North', 'South', ...COMMANDS], 'Help'],
      ['Press <RETURN> to continue.', ['Continue'], 'Continue'],
      ['What do you want to do?', ['North', 'South', ...COMMANDS], 'North'],
      ['What do you want to do?', ['North', 'South', 'West', ...COMMANDS], null],
    ];
    for (const [asked, buttons, next] of CASES) {
      assert.equal(await question(page), asked);
      assert.deepEqual(await padButtons(page), buttons, asked);
      if (next !== null) await tap(page, next);
    }
    await expectSameAsTerminal(page, 5, ['N', 'H', '', 'N']);
  });

  for (const [name, viewport] of [['upright', PHONE], ['sideways', SIDEWAYS]]) {
    test(`a whole game by buttons alone, held ${name}, is the terminal's game, its transcript byte for byte`, async () => {
      const { page } = await openGame(1, { viewport, acceptDownloads: true });
      // The keyboard stays closed: nothing has put the focus in the field.
      assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'typed');
      // Onto the burning sands, and no revival.
      const BUTTONS = ['No', 'North', 'North', 'West', 'West', 'North', 'Up', 'East', 'No'];
      const LINES = ['N', 'N', 'N', 'W', 'W', 'N', 'U', 'E', 'N'];
      for (const button of BUTTONS) await tap(page, button);
      assert.equal(await programHasEnded(page), true);
      assert.equal(await screenWithoutEchoes(page), terminalGame(1, LINES));
      assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'typed');
      await page.getByRole('button', { name: 'Menu' }).tap();
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Save transcript' }).tap(),
      ]);
      // The transcript is the screen's bytes with the typed lines, and so the
      // terminal's, however the passages flowed.
      assert.equal(readFileSync(await download.path(), 'utf8'), await screenWithEchoes(page));
      await page.getByText('The transcript is saved as grimdelve-1.txt').waitFor();
      assert.equal(await page.locator('#controls').isVisible(), false, 'the Menu closes after a choice');
      // Dismissed, the word is gone for good, and no keyboard opens.
      await page.getByRole('button', { name: 'Dismiss' }).tap();
      assert.deepEqual(await page.locator('#notices p').allTextContents(), []);
      assert.equal(await page.getByRole('button', { name: 'Dismiss' }).count(), 0);
      assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'typed');
    });
  }

  test('a game opened from a file on a phone goes on by the pad, with no keyboard opened', async () => {
    const { page } = await openGame(1);
    const folder = temporaryFolder();
    try {
      const file = path.join(folder.dir, 'kept.txt');
      writeFileSync(file, savedGameText(5, ['n']));
      await page.getByRole('button', { name: 'Menu' }).tap();
      await openFromPicker(page, file);
      await page.locator('#seed', { hasText: /^5$/ }).waitFor({ state: 'attached' });
      await waitForQuestion(page);
      assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'typed');
      await tap(page, 'Look');
      await expectSameAsTerminal(page, 5, ['n', 'l']);
    } finally {
      folder.remove();
    }
  });

  test('a tapped button of the pad does not stay lit on a screen that cannot hover', async () => {
    const { page } = await openGame(3);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setEmulatedMedia', {
      features: [{ name: 'hover', value: 'none' }, { name: 'pointer', value: 'coarse' }],
    });
    await tap(page, 'No');
    await tap(page, 'Look');
    const look = page.locator('#pad').getByRole('button', { name: 'Look', exact: true });
    const help = page.locator('#pad').getByRole('button', { name: 'Help', exact: true });
    const background = (button) => button.evaluate((element) => getComputedStyle(element).backgroundColor);
    assert.equal(await background(look), await background(help));
  });

  test('a second transcript is said again, and Dismiss gives the keys back to the field', async () => {
    const { page } = await openGame(1, { viewport: DESKTOP, hasTouch: false });
    const saved = 'The transcript is saved as grimdelve-1.txt, with your other downloads.';
    const notices = () => page.locator('#notices p').allTextContents();
    for (const round of [1, 2]) {
      await Promise.all([page.waitForEvent('download'), chooseInMenu(page, 'Save transcript')]);
      await page.getByText(saved).waitFor();
      assert.deepEqual(await notices(), [saved], `transcript ${round}`);
      await page.getByRole('button', { name: 'Dismiss' }).focus();
      await page.keyboard.press('Enter');
      assert.deepEqual(await notices(), []);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'typed');
    }
  });

  test('a long game of random taps meets the dragon and runs from him, as the terminal does', async () => {
    const { page } = await openGame(7, { viewport: SIDEWAYS });
    let state = 7;
    const pick = () => {
      state = (state * 1103515245 + 12345) % 2 ** 31;
      return state >> 8;
    };
    const lines = [];
    const seen = new Set();
    for (let i = 0; i < 200; i += 1) {
      if (await programHasEnded(page)) break;
      const buttons = page.locator('#pad button');
      const names = await buttons.allTextContents();
      // Quitting ends the walk too soon: it is left to the other tests.
      const allowed = names.filter((n) => n !== 'Quit');
      const name = allowed[pick() % allowed.length];
      seen.add(names.join(','));
      const line = { Continue: '' }[name] ?? (/^\d/.test(name) ? name.split(' ')[0] : name[0]);
      lines.push(line);
      await tap(page, name);
    }
    const pads = [...seen];
    assert.ok(pads.includes('Attack,Run,Ignore'), pads.join('\n'));
    // The way to run is a way and nothing else.
    assert.ok(pads.some((pad) => !pad.includes('Inventory') && /^(Up|Down|North|South|East|West)(,|$)/.test(pad)), pads.join('\n'));
    await expectSameAsTerminal(page, 7, lines);
  });

  test('on a desktop a line under the field names the letters; the pad is one setting away, and remembered', async () => {
    const { page } = await openGame(1, { viewport: DESKTOP, hasTouch: false });
    assert.equal(await page.locator('#pad').isVisible(), false);
    assert.equal(await page.locator('#hint').textContent(), 'Type a letter: Y yes, N no, or anything else.');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'typed');
    await page.getByRole('button', { name: 'Send' }).click();
    await waitForQuestion(page);
    await chooseInMenu(page, 'Answer buttons');
    assert.deepEqual(await padButtons(page), ['North', 'South', ...COMMANDS]);
    assert.equal(await page.locator('#hint').isVisible(), false);
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await page.locator('#pad').isVisible(), true);
    await page.locator('#pad').getByRole('button', { name: 'North' }).click();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 1, ['', 'N']);
  });
});

// Where the newest line of the screen and the field stand, in the window.
function whatIsInView(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const last = screen.lastElementChild;
    const range = document.createRange();
    range.selectNodeContents(last);
    const lines = [...range.getClientRects()].filter((rect) => rect.height > 0);
    const newest = lines.at(-1);
    const box = screen.getBoundingClientRect();
    const field = document.getElementById('typed').getBoundingClientRect();
    return {
      newestShown: newest.top >= box.top - 1 && newest.bottom <= box.bottom + 1 && newest.bottom <= innerHeight,
      screenHeight: box.height,
      fieldShown: field.top >= 0 && field.bottom <= innerHeight,
      sideways: document.documentElement.scrollWidth > innerWidth,
      pad: document.getElementById('pad').checkVisibility() ? document.getElementById('pad').getBoundingClientRect() : null,
      lineHeight: parseFloat(getComputedStyle(screen).lineHeight) || 20,
    };
  });
}

describe('in view, whatever the keyboard does', () => {
  // A phone's keyboard takes this much of the window when it is up; the page
  // asks the browser to shrink its content for it (interactive-widget).
  const HELD = [
    ['upright', PHONE, 336],
    ['sideways', SIDEWAYS, 190],
  ];
  for (const [name, viewport, keyboard] of HELD) {
    test(`held ${name}: the question and the newest text stay in view above the pad or the keyboard`, async () => {
      const { page } = await openGame(5, { viewport });
      await tap(page, 'No');
      let seen = await whatIsInView(page);
      assert.ok(seen.newestShown && !seen.sideways, JSON.stringify(seen));
      assert.ok(seen.pad !== null && seen.pad.bottom <= viewport.height + 1, JSON.stringify(seen));
      // The player taps the field: up comes the keyboard.
      await page.locator('#typed').tap();
      await page.setViewportSize({ width: viewport.width, height: viewport.height - keyboard });
      await page.waitForTimeout(100);
      seen = await whatIsInView(page);
      assert.ok(seen.newestShown && seen.fieldShown && !seen.sideways, JSON.stringify(seen));
      assert.ok(seen.screenHeight >= 2 * seen.lineHeight, JSON.stringify(seen));
      await screenshot(page, `keyboard-up-${name}`);
      await page.locator('#typed').fill('i');
      await page.keyboard.press('Enter');
      await waitForQuestion(page);
      seen = await whatIsInView(page);
      assert.ok(seen.newestShown && seen.fieldShown, JSON.stringify(seen));
    });
  }

  test('at 400% zoom (320 by 200 pixels) with the pad on, nothing scrolls sideways and the question stays in view', async () => {
    const { page } = await openGame(5, { viewport: { width: 320, height: 200 }, hasTouch: false });
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('button', { name: 'Answer buttons' }).click();
    await page.locator('#pad').getByRole('button', { name: 'No', exact: true }).click();
    await waitForQuestion(page);
    // A new screen that does not fit opens at its top; an answer on it
    // brings the newest line into view.
    await page.locator('#pad').getByRole('button', { name: 'Inventory', exact: true }).click();
    await waitForQuestion(page);
    await screenshot(page, 'zoom-400-pad');
    const seen = await whatIsInView(page);
    assert.ok(!seen.sideways && seen.newestShown, JSON.stringify(seen));
  });
});

describe('passages', () => {
  test('flow as paragraphs on a phone, stay lines on a wide screen, and the story opens at its top', async () => {
    const { page } = await openGame(3);
    // The rows the story's passages take, as they flow and as they would
    // if each of the game's lines wrapped on its own.
    const rowsOf = () => page.evaluate(() => {
      const rows = () => [...document.querySelectorAll('#screen .passage')].reduce((count, passage) => {
        const range = document.createRange();
        range.selectNodeContents(passage);
        return count + new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
      }, 0);
      const passages = [...document.querySelectorAll('#screen .passage')];
      const flowing = rows();
      for (const passage of passages) passage.style.whiteSpace = 'pre-wrap';
      const asLines = rows();
      for (const passage of passages) passage.style.whiteSpace = '';
      return { lines: passages.reduce((count, p) => count + p.textContent.split('\n').length, 0), flowing, asLines };
    });
    await tap(page, 'Yes');
    const story = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const last = screen.lastElementChild;
      return {
        opensAtTop: Math.abs(last.getBoundingClientRect().top - screen.getBoundingClientRect().top) < 2,
        tall: last.offsetHeight > screen.clientHeight,
        scrollWidth: document.documentElement.scrollWidth,
      };
    });
    assert.deepEqual(story, { opensAtTop: true, tall: true, scrollWidth: PHONE.width });
    const phone = await rowsOf();
    assert.ok(phone.flowing < phone.asLines, JSON.stringify(phone));
    await screenshot(page, 'story-phone');
    await page.setViewportSize(DESKTOP);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    const desktop = await rowsOf();
    assert.equal(desktop.flowing, desktop.lines, "an 80-column screen shows the game's own lines");
    await page.setViewportSize({ width: 320, height: 640 });
    await page.evaluate(() => new Promise(requestAnimationFrame));
    const small = await rowsOf();
    assert.ok(small.flowing < small.asLines, JSON.stringify(small));
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 320);
    await tap(page, 'Continue');
    await expectSameAsTerminal(page, 3, ['Y', '']);
  });
});

describe('the header', () => {
  for (const viewport of [PHONE, DESKTOP, { width: 1350, height: 940 }, SIDEWAYS]) {
    test(`keeps its room from the first frame at ${viewport.width}x${viewport.height}`, async () => {
      const { page } = await site.open({ viewport });
      await page.addInitScript(() => {
        globalThis.layoutShift = 0;
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) if (!entry.hadRecentInput) globalThis.layoutShift += entry.value;
        }).observe({ type: 'layout-shift', buffered: true });
      });
      await page.goto(`${site.url}?seed=4000000000`);
      await waitForQuestion(page);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
      const shift = await page.evaluate(() => globalThis.layoutShift);
      assert.ok(shift < 0.01, `a layout shift of ${shift}`);
      const bar = await page.locator('.bar').boundingBox();
      if (viewport.height < 500) assert.ok(bar.height < 60, `the bar is ${bar.height} px on a short screen`);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width);
    });
  }

  test('shows the text size as a step', async () => {
    const { page } = await openGame(1, { viewport: DESKTOP, hasTouch: false });
    assert.equal(await page.locator('#text-size-step').textContent(), '100%');
    await chooseInMenu(page, 'Larger');
    assert.equal(await page.locator('#text-size-step').textContent(), '113%');
  });
});
