// The page read as players read it: on every width and zoom, with a phone's
// keyboard open, in both themes, by a screen reader (axe-core's rules) and by
// a finger; the scrollback and the transcript checked against the terminal.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import {
  DESKTOP,
  PHONE,
  WALK_TO_THE_SANDS,
  axeViolations,
  chooseInMenu,
  expectSameAsTerminal,
  openMenu,
  playLines,
  programHasEnded,
  randomSession,
  savedGameText,
  screenWithoutEchoes,
  screenshot,
  siteInChromium,
  terminalGame,
  typeLine,
  waitForQuestion,
} from './support.mjs';

const MIN_TEXT_PX = 16;

const site = siteInChromium();

// How the page lays out: the text's size, whether anything scrolls
// sideways, and where the tombstone ends.
function layout(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const stone = screen.querySelector('.stone');
    return {
      textPx: parseFloat(getComputedStyle(screen.querySelector('pre')).fontSize),
      pageScrollsSideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      screenScrollsSideways: screen.scrollWidth > screen.clientWidth,
      stoneRight: stone?.getBoundingClientRect().right,
      screenRight: screen.getBoundingClientRect().right,
      stoneName: stone?.getAttribute('aria-label'),
    };
  });
}

describe('readable on every width', () => {
  // A window of 1280 CSS px at browser zoom z is a viewport of 1280/z CSS px
  // drawn with z device pixels to each.
  const CASES = [
    { name: 'a small phone', width: 320, zoom: 1 },
    { name: 'a phone', width: 390, zoom: 1 },
    { name: 'a tablet', width: 768, zoom: 1 },
    { name: 'a desktop', width: 1280, zoom: 1 },
    { name: 'a desktop at 200%', width: 640, zoom: 2 },
    { name: 'a desktop at 300%', width: 427, zoom: 3 },
    { name: 'a desktop at 400%', width: 320, zoom: 4 },
  ];
  for (const c of CASES) {
    test(`${c.name}: 16 px text or more, no sideways scroll, the stone whole`, async () => {
      const { page } = await site.openGame(1, {
        viewport: { width: c.width, height: Math.round(800 / c.zoom) },
        deviceScaleFactor: c.zoom,
      });
      // The widest lines of the game: the quit flood, then the stone.
      await playLines(page, ['n', 'q', 'y', ...WALK_TO_THE_SANDS]);
      const seen = await layout(page);
      assert.ok(seen.textPx >= MIN_TEXT_PX, `${seen.textPx} px`);
      // Zoom enlarges the text fully: its size in device pixels grows with it.
      assert.equal(seen.textPx * c.zoom, MIN_TEXT_PX * c.zoom);
      assert.equal(seen.pageScrollsSideways, false);
      assert.equal(seen.screenScrollsSideways, false);
      assert.ok(seen.stoneRight <= seen.screenRight, `the stone ends at ${seen.stoneRight} of ${seen.screenRight}`);
      assert.match(seen.stoneName, /^R\.I\.P\. Spare me your pity/);
      await expectSameAsTerminal(page, 1, ['n', 'q', 'y', ...WALK_TO_THE_SANDS]);
    });
  }

  test("words wrap whole: the quit flood's lines break only between words", async () => {
    const { page } = await site.openGame(1, { viewport: { width: 320, height: 640 } });
    await playLines(page, ['n', 'q']);
    const pieces = await page.evaluate(() => {
      const page = [...document.querySelectorAll('#screen pre')].at(-1);
      const text = [...page.childNodes].find((node) => node.textContent.includes('Quitter!!'));
      const range = document.createRange();
      const tops = new Map();
      for (let i = 0; i < text.data.length; i += 1) {
        range.setStart(text, i);
        range.setEnd(text, i + 1);
        const top = Math.round(range.getBoundingClientRect().top);
        tops.set(top, (tops.get(top) ?? '') + text.data[i]);
      }
      return [...tops.values()].filter((row) => row.startsWith('Quitter!!'));
    });
    assert.ok(pieces.length > 20, 'the flood wraps on a small phone');
    for (const row of pieces) assert.match(row.trim(), /^(Quitter!! ?)+$/, row);
  });
});

describe('the newest line stays in view', () => {
  test("a phone's keyboard opening mid-game leaves the question on screen, above the field", async () => {
    const { page } = await site.openGame(9, { viewport: PHONE, hasTouch: true });
    await playLines(page, ['n', 'i', 'l', 'n', 'i', 'l', 'h', '', 'i']);
    const questionInView = () => page.evaluate(() => {
      const screen = document.getElementById('screen');
      const last = [...screen.querySelectorAll('pre')].at(-1);
      const range = document.createRange();
      range.selectNodeContents(last);
      const lines = [...range.getClientRects()].filter((box) => box.width > 0);
      const question = lines.at(-1);
      const view = screen.getBoundingClientRect();
      const field = document.getElementById('typed').getBoundingClientRect();
      return question.top >= view.top && question.bottom <= view.bottom + 1 && question.bottom <= field.top;
    });
    assert.equal(await questionInView(), true);
    await page.setViewportSize({ width: PHONE.width, height: PHONE.height - 336 });
    await page.waitForFunction(() => document.getElementById('screen').clientHeight < 500);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.equal(await questionInView(), true, 'after the keyboard opened');
    // A larger text size moves the lines; the question stays.
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('button', { name: 'Larger' }).click();
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.equal(await questionInView(), true, 'after a larger text size');
    await screenshot(page, 'keyboard-open-phone');
  });
});

describe('scrollback and transcript', () => {
  // Seed 5: help clears the screen between two rooms' worth of commands.
  const SEED = 5;
  const LINES = ['n', 'i', 'l', 'h', 'anything', 'i', 'n', 'l'];

  // What a terminal session shows: the piped output with each typed line
  // after its question. The output of the game cut short after k lines ends
  // at the k-th question (a closed input adds a line end where none was).
  function terminalSession(seed, lines) {
    let session = '';
    let previous = '';
    for (let k = 0; k <= lines.length; k += 1) {
      let output = terminalGame(seed, lines.slice(0, k));
      const next = k < lines.length ? terminalGame(seed, lines.slice(0, k + 1)) : output;
      if (!next.startsWith(output)) output = output.slice(0, -1);
      assert.ok(next.startsWith(output), `the output for ${k} lines is not the start of the next`);
      session += output.slice(previous.length) + (k < lines.length ? `${lines[k]}\n` : '');
      previous = output;
    }
    return session;
  }

  test('earlier screens stay above a clear, and the transcript is the terminal session', async () => {
    const { page } = await site.openGame(SEED, { acceptDownloads: true });
    await playLines(page, LINES);
    assert.ok(await page.locator('#screen > pre').count() >= 3, 'the welcome, the first rooms, after help');
    // The whole log, typed lines aside, is the whole piped output.
    assert.equal(await screenWithoutEchoes(page), terminalGame(SEED, LINES).slice(0, -1));

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      chooseInMenu(page, 'Save transcript'),
    ]);
    assert.equal(download.suggestedFilename(), `grimdelve-${SEED}.txt`);
    const saved = readFileSync(await download.path(), 'utf8');
    assert.equal(saved, terminalSession(SEED, LINES).replaceAll('\x07', '').replace(/\n$/, ''));
  });
});

describe('a long scrollback', () => {
  test('a reload of a long game reads back by the wheel from its newest line to its oldest', async () => {
    const { page } = await site.openGame(9);
    // A run that never ends by itself: no "n", so no play-again is ever refused.
    const lines = randomSession(9, 2_000).filter((line) => !/^n/i.test(line)).slice(0, 1_000);
    await page.evaluate((game) => {
      const key = Object.keys(localStorage).find((name) => name.includes(':run:'));
      localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key)), game }));
    }, savedGameText(9, lines));
    await page.reload();
    await waitForQuestion(page);
    assert.ok(await page.locator('#screen > pre').count() >= 3, 'the restored log holds several screens');
    const oldest = await page.locator('#screen > pre').first().evaluate((pre) => pre.textContent.split('\n')[0]);

    // The screens above the newest are drawn as they come into view: at
    // every turn of the wheel there is text in the middle of the screen.
    const box = await page.locator('#screen').boundingBox();
    const textAt = (x, y) => page.evaluate(([x, y]) => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const caret = document.caretPositionFromPoint(x, y);
        resolve({ text: caret?.offsetNode.nodeType === Node.TEXT_NODE, top: document.getElementById('screen').scrollTop });
      }));
    }), [x, y]);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    let turns = 0;
    for (let seen = await textAt(box.x + 20, box.y + box.height / 2); seen.top > 0; turns += 1) {
      assert.ok(turns < 1_000, 'the wheel comes to the top');
      await page.mouse.wheel(0, -box.height);
      seen = await textAt(box.x + 20, box.y + box.height / 2);
      if (seen.top > 0) assert.equal(seen.text, true, `text in view ${turns + 1} turns up`);
    }
    assert.ok(turns > 20, `${turns} turns of the wheel`);
    const first = await page.locator('#screen > pre').first().boundingBox();
    assert.ok(Math.abs(first.y - box.y) < 2, 'the oldest screen at the top');
    assert.equal(await page.locator('#screen > pre').first().evaluate((pre) => pre.textContent.split('\n')[0]), oldest);
  });
});

describe('preferences', () => {
  test('text size, theme and sound are remembered over a reload', async () => {
    const { page } = await site.openGame(1, { viewport: DESKTOP, colorScheme: 'dark' });
    const textPx = () => page.evaluate(() =>
      parseFloat(getComputedStyle(document.querySelector('#screen pre')).fontSize));
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(await textPx(), 16);
    assert.equal(await background(), 'rgb(0, 0, 0)', 'System follows the dark scheme');
    // The Menu stays open for the size, which is chosen step by step.
    await openMenu(page);
    await page.getByRole('button', { name: 'Larger' }).click();
    await page.getByRole('button', { name: 'Larger' }).click();
    await page.getByRole('combobox', { name: 'Theme' }).selectOption('light');
    await chooseInMenu(page, 'Sound');
    const larger = await textPx();
    assert.ok(larger > 16, `${larger}`);
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await textPx(), larger);
    assert.notEqual(await background(), 'rgb(0, 0, 0)');
    await openMenu(page);
    assert.equal(await page.getByRole('combobox', { name: 'Theme' }).inputValue(), 'light');
    assert.equal(await page.getByRole('button', { name: 'Sound' }).getAttribute('aria-pressed'), 'true');
    // Five steps or more from the smallest to the largest.
    while (await page.getByRole('button', { name: 'Smaller' }).isEnabled()) {
      await page.getByRole('button', { name: 'Smaller' }).click();
    }
    let steps = 0;
    while (await page.getByRole('button', { name: 'Larger' }).isEnabled()) {
      await page.getByRole('button', { name: 'Larger' }).click();
      steps += 1;
    }
    assert.ok(steps >= 5, `${steps} steps`);
  });

  test('the light theme under a light system scheme, with text at 7:1 or more in both', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const { page } = await site.openGame(1, { colorScheme });
      await playLines(page, ['n', 'i']);
      const colours = await page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        return {
          background: style('body').backgroundColor,
          text: style('#screen pre').color,
          typed: style('#screen kbd').color,
          typedWeight: style('#screen kbd').fontWeight,
          link: style('#download').color,
        };
      });
      const luminance = (rgb) => {
        const [r, g, b] = rgb.match(/\d+/g).map(Number).map((v) => {
          const c = v / 255;
          return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const contrast = (a, b) => {
        const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
        return (hi + 0.05) / (lo + 0.05);
      };
      assert.equal(luminance(colours.background) > 0.5, colorScheme === 'light', colours.background);
      for (const part of ['text', 'typed', 'link']) {
        assert.ok(contrast(colours[part], colours.background) >= 7, `${colorScheme} ${part}: ${colours[part]}`);
      }
      assert.notEqual(colours.typed, colours.text);
      assert.ok(Number(colours.typedWeight) >= 700, 'typed text stands apart by weight too');
      for (const [name, viewport] of [['phone', PHONE], ['desktop', DESKTOP]]) {
        await page.setViewportSize(viewport);
        await screenshot(page, `${colorScheme}-${name}`);
      }
    }
  });
});

describe('for every reader', () => {
  for (const [name, viewport] of [['phone', PHONE], ['desktop', DESKTOP]]) {
    test(`axe-core finds nothing on a ${name}, mid-game and after the end`, async () => {
      const { page } = await site.openGame(1, { viewport, hasTouch: viewport === PHONE });
      await playLines(page, ['n', 'i', 'x']);
      assert.deepEqual(await axeViolations(page), [], 'mid-game');
      await playLines(page, WALK_TO_THE_SANDS.slice(1).concat(['n']));
      assert.equal(await programHasEnded(page), true);
      assert.deepEqual(await axeViolations(page), [], 'after the end');
    });
  }

  test('the field is named by the question it answers, even after a line end', async () => {
    const { page } = await site.openGame(5);
    const name = () => page.evaluate(() => {
      const field = document.getElementById('typed');
      return field.getAttribute('aria-labelledby').split(' ')
        .map((id) => document.getElementById(id).textContent).join(' ');
    });
    assert.equal(await name(), 'Would you like to know the background of this game? Your answer');
    await playLines(page, ['n']);
    assert.equal(await name(), 'What do you want to do? Your answer');
    await playLines(page, ['h']);
    assert.equal(await name(), 'Press <RETURN> to continue. Your answer');
  });

  test('nothing typed can hide or turn an echo: invisible characters show by their code', async () => {
    const { page } = await site.openGame(1);
    const ODD = [
      ['\u202Egnp.exe', '<U+202E>gnp.exe'], // a right-to-left override
      ['a\u200Bb', 'a<U+200B>b'], // a zero-width space
      ['a\u2028b', 'a<U+2028>b'], // a line separator
      ['a\u0085b', 'a<U+0085>b'], // a next-line control
      ['\u0001x', '^Ax'], // control characters as before
    ];
    await playLines(page, ['n', ...ODD.map(([typed]) => typed)]);
    const echoes = await page.locator('#screen > pre:last-child kbd').evaluateAll((kbds) =>
      kbds.map((kbd) => ({ text: kbd.lastChild.textContent, isolated: getComputedStyle(kbd).unicodeBidi })));
    assert.deepEqual(echoes.map((e) => e.text), ODD.map(([, shown]) => shown));
    for (const e of echoes) assert.equal(e.isolated, 'isolate');
  });
});

describe('phone-sized controls', () => {
  test('every control is 44 by 44 CSS px or more on a touch screen', async () => {
    const { page } = await site.openGame(1, { viewport: PHONE, hasTouch: true });
    await page.getByRole('button', { name: 'Menu' }).click();
    const small = await page.evaluate(() => {
      const controls = document.querySelectorAll('button, select, input, a[href]');
      return [...controls]
        .filter((control) => control.checkVisibility())
        .map((control) => ({ name: control.id || control.textContent.trim(), box: control.getBoundingClientRect() }))
        .filter(({ box }) => box.width < 44 || box.height < 44)
        .map(({ name, box }) => `${name}: ${Math.round(box.width)}x${Math.round(box.height)}`);
    });
    assert.deepEqual(small, []);
    await screenshot(page, 'menu-open-phone');
  });

  test('"New game" asks only while a game is in progress; the seed is shown with its link', async () => {
    const { page, context } = await site.openGame(42);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    assert.equal(await page.locator('#seed').textContent(), '42');
    await chooseInMenu(page, 'Copy link');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${site.url}?seed=42`);
    await playLines(page, ['n', 'q', 'n']);
    await chooseInMenu(page, 'New game');
    await waitForQuestion(page);
    assert.equal(await page.getByRole('dialog').isVisible(), false, 'a game that has ended is not lost');
    assert.notEqual(await page.locator('#seed').textContent(), '42');
    await typeLine(page, 'n');
    await waitForQuestion(page);
    await chooseInMenu(page, 'New game');
    assert.equal(await page.getByRole('dialog').isVisible(), true);
  });
});
