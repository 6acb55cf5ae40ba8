// The screen as a new player meets it, at the sizes players bring: one row
// of controls above the game's text, the rest in a grouped Menu over it,
// notices that never move the text, and the question in view on the
// shortest screen.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  DESKTOP,
  PHONE,
  axeViolations,
  openFromPicker,
  openMenu,
  playLines,
  screenshot,
  siteInChromium,
  temporaryFolder,
  waitForQuestion,
} from './support.mjs';

const SIDEWAYS = { width: PHONE.height, height: PHONE.width };
// A phone held sideways with its keyboard up: the browser shrinks the page
// to what the keyboard leaves (the page asks it to, by interactive-widget).
const KEYBOARD_UP = { width: SIDEWAYS.width, height: 200 };

const LAYOUTS = [
  { name: 'desktop', viewport: DESKTOP, touch: false },
  { name: 'large desktop', viewport: { width: 1350, height: 940 }, touch: false },
  { name: 'phone', viewport: PHONE, touch: true },
  { name: 'phone sideways', viewport: SIDEWAYS, touch: true },
  { name: 'phone sideways, keyboard up', viewport: SIDEWAYS, touch: true, keyboard: KEYBOARD_UP },
];

// Every control of the Menu, by group, in the order of the keys.
const MENU = [
  ['This game', ['New game', 'Save game to file', 'Open a saved game', 'Share this game',
    'Continue on another device', 'Copy link', 'Save transcript']],
  ['Your record', ['Endings']],
  ['Reading', ['Smaller', 'Larger', 'Theme', 'Sound', 'Answer buttons', 'Read again']],
  ['Offline', ['Download to play offline']],
];

const site = siteInChromium();

// Opens the game of this seed in the layout, past its welcome, with the
// keyboard up where the layout has it.
async function openLayout(layout, seed = 5) {
  const fixture = await site.openGame(seed, { viewport: layout.viewport, hasTouch: layout.touch });
  await playLines(fixture.page, ['n', 'i', 'l']);
  if (layout.keyboard) {
    await fixture.page.locator('#typed').tap();
    await fixture.page.setViewportSize(layout.keyboard);
    await fixture.page.evaluate(() => new Promise(requestAnimationFrame));
  }
  return fixture;
}

// The bar's box, its visible controls by name, and how the game's parts
// share the height: the screen from under the bar to the field's top.
function barAndScreen(page) {
  return page.evaluate(() => {
    const bar = document.querySelector('.bar');
    const box = (element) => element.getBoundingClientRect();
    const shown = (element) => element.checkVisibility();
    const controls = [...bar.querySelectorAll('button, select, input, a[href]')].filter(shown)
      .map((control) => control.textContent.trim());
    const rows = new Set([...bar.children].filter(shown).map((child) => Math.round(box(child).top + box(child).height / 2)));
    const screen = box(document.getElementById('screen'));
    const under = [document.getElementById('typing'), document.getElementById('ended')].find(shown);
    return {
      barHeight: shown(bar) ? box(bar).height : 0,
      barBottom: shown(bar) ? box(bar).bottom : 0,
      rows: rows.size,
      controls,
      screenTop: screen.top,
      screenBottom: screen.bottom,
      fieldTop: box(under).top,
    };
  });
}

// Where the newest line of the game's text stands in the window, and how
// many lines of it are in view above and with the question.
function newestLine(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const range = document.createRange();
    range.selectNodeContents(screen.lastElementChild);
    const view = screen.getBoundingClientRect();
    const field = document.getElementById('typed').getBoundingClientRect();
    const rows = [...new Set([...range.getClientRects()].filter((rect) => rect.height > 0)
      .map((rect) => `${Math.round(rect.top)}:${Math.round(rect.bottom)}`))].map((row) => row.split(':').map(Number));
    const inView = rows.filter(([top, bottom]) => top >= view.top - 1 && bottom <= view.bottom + 1 &&
      bottom <= field.top && top >= 0);
    const newest = rows.at(-1);
    return {
      top: newest[0],
      newestInView: inView.some((row) => row[0] === newest[0]),
      linesInView: inView.length,
      fieldInView: field.top >= 0 && field.bottom <= innerHeight,
    };
  });
}

describe('one bar, one row', () => {
  for (const layout of LAYOUTS) {
    test(`${layout.name}: the bar is one row of Map and Menu, and the text takes the rest`, async () => {
      const { page } = await openLayout(layout);
      const seen = await barAndScreen(page);
      if (layout.keyboard) {
        // The bar steps aside for the keyboard; the text starts at the top.
        assert.equal(seen.barHeight, 0, JSON.stringify(seen));
      } else {
        assert.ok(seen.barHeight > 0 && seen.barHeight <= 48, JSON.stringify(seen));
        assert.equal(seen.rows, 1, JSON.stringify(seen));
        assert.deepEqual(seen.controls, ['Map', 'Menu']);
      }
      // Nothing between the bar and the text, nor between the text and the
      // field: no strip of the page's own takes a pixel.
      assert.ok(Math.abs(seen.screenTop - seen.barBottom) <= 1, JSON.stringify(seen));
      assert.ok(Math.abs(seen.screenBottom - seen.fieldTop) <= 1, JSON.stringify(seen));
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), page.viewportSize().width);
      for (const colorScheme of ['light', 'dark']) {
        await page.emulateMedia({ colorScheme });
        await screenshot(page, `layout-${page.viewportSize().width}x${page.viewportSize().height}-${colorScheme}`);
      }
    });
  }

  test('with the keyboard up sideways, the question and three lines above it are in view with the field', async () => {
    const { page } = await openLayout(LAYOUTS.at(-1));
    const seen = await newestLine(page);
    assert.ok(seen.newestInView && seen.fieldInView, JSON.stringify(seen));
    assert.ok(seen.linesInView >= 4, JSON.stringify(seen));
    // The field let go, the keyboard down: the bar is back.
    await page.setViewportSize(SIDEWAYS);
    await page.locator('#screen').evaluate((screen) => screen.focus());
    assert.ok((await barAndScreen(page)).barHeight > 0);
  });
});

// The Menu's groups and their controls, in the order the keys go through
// them from its opening to the last, and where the keys go next.
async function menuByKeys(page) {
  const seen = [];
  for (let i = 0; i < 30; i += 1) {
    const control = await page.evaluate(() => {
      const focused = document.activeElement;
      const group = focused.closest('#controls > [role="group"]');
      const name = focused.labels?.[0]?.firstChild.textContent.trim() ?? focused.textContent.trim();
      return { group: group && document.getElementById(group.getAttribute('aria-labelledby')).textContent, name };
    });
    if (seen.length > 0 && control.name === seen[0][1] && control.group === seen[0][0]) break;
    seen.push([control.group, control.name]);
    await page.keyboard.press('Tab');
  }
  return seen;
}

// Where the Menu meets a finger: on a tall phone, and on the short screen of
// one held sideways, where it scrolls within itself.
const BY_TOUCH = [LAYOUTS[2], LAYOUTS[3]];

describe('the Menu', () => {
  test('by keyboard: every control in its group, the keys kept inside, Esc and a choice give the focus back', async () => {
    const { page } = await openLayout(LAYOUTS[0]);
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.locator('#menu-button').focus();
    await page.keyboard.press('Enter');
    // Tab goes through every control in its group and round to the first.
    const byKeys = await menuByKeys(page);
    assert.deepEqual(byKeys, MENU.flatMap(([group, names]) => names.map((name) => [group, name])));
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'download', 'Shift+Tab from the first goes round to the last');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#controls').isVisible(), false);
    assert.equal(await focused(), 'menu-button');
    assert.equal(await page.locator('#menu-button').getAttribute('aria-expanded'), 'false');
    // A text size step keeps it open; a choice closes it.
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#menu-button').getAttribute('aria-expanded'), 'true');
    await page.locator('#larger-text').focus();
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#text-size-step').textContent(), '113%');
    assert.equal(await page.locator('#controls').isVisible(), true);
    await page.locator('#read-again').focus();
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#controls').isVisible(), false);
    assert.equal(await focused(), 'menu-button');
  });

  for (const layout of BY_TOUCH) {
    test(`${layout.name}, by touch: it opens over the game, every group in reach, and a tap outside or a choice closes it`, async () => {
      const { page } = await openLayout(layout);
      // A player of the pad, who has let the field go: on a short touch
      // screen the pad steps aside while the field holds the keys.
      await page.locator('#screen').evaluate((screen) => screen.focus());
      // The pad's return shortens the screen, which keeps its newest line in
      // view at the next frame: the text stands still once that has come.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const before = await newestLine(page);
      await page.getByRole('button', { name: 'Menu' }).tap();
      const menu = page.getByRole('dialog', { name: 'Menu' });
      for (const [group, names] of MENU) {
        const shown = menu.getByRole('group', { name: group, exact: true });
        for (const name of names) {
          const role = { Theme: 'combobox', 'Download to play offline': 'link' }[name] ?? 'button';
          const control = shown.getByRole(role, { name });
          await control.scrollIntoViewIfNeeded();
          const inWindow = await control.evaluate((element) => {
            const box = element.getBoundingClientRect();
            return box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 && box.right <= innerWidth;
          });
          assert.ok(inWindow && await control.isVisible(), `${group}: ${name}`);
        }
      }
      await menu.evaluate((dialog) => { dialog.scrollTop = 0; });
      assert.deepEqual(await axeViolations(page), []);
      await screenshot(page, `menu-${page.viewportSize().width}x${page.viewportSize().height}`);
      // Over the game: the text did not move for it.
      assert.equal((await newestLine(page)).top, before.top);
      // A tap beside it, on the game.
      await page.touchscreen.tap(10, page.viewportSize().height / 2);
      assert.equal(await menu.isVisible(), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button');
      await page.getByRole('button', { name: 'Menu' }).tap();
      await menu.getByRole('button', { name: 'Sound' }).tap();
      assert.equal(await menu.isVisible(), false);
      assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button');
    });
  }

  test('says beside "Save game to file" that this browser may clear the game', async () => {
    const { page } = await openLayout(LAYOUTS[0]);
    await openMenu(page);
    const save = page.getByRole('button', { name: 'Save game to file' });
    assert.match(await save.evaluate((button) => document.getElementById(button.getAttribute('aria-describedby')).textContent),
      /may clear it/);
  });
});

describe('notices', () => {
  // Each way to raise a notice, and a piece of what it says.
  const RAISED = [
    ['a refused file', async (page, folder) => {
      const file = path.join(folder, 'not-a-game.txt');
      writeFileSync(file, 'a shopping list\n');
      await openFromPicker(page, file);
      return 'is not a saved game of GRIMDELVE.';
    }],
    ['a full storage', async (page) => {
      await page.evaluate(() => {
        Storage.prototype.setItem = () => {
          throw new DOMException('The storage is full.', 'QuotaExceededError');
        };
      });
      await page.locator('#typed').focus();
      await page.keyboard.type('i');
      await page.keyboard.press('Enter');
      await waitForQuestion(page);
      return "The browser's storage is full";
    }],
  ];
  for (const layout of [LAYOUTS[0], LAYOUTS[2]]) {
    for (const [name, raise] of RAISED) {
      test(`${layout.name}: ${name} brings a notice that leaves the newest line where it was`, async () => {
        const { page } = await openLayout({ ...layout, touch: false });
        const folder = temporaryFolder();
        try {
          const before = await newestLine(page);
          const said = await raise(page, folder.dir);
          const notice = page.getByRole('status').getByText(said);
          await notice.waitFor();
          const shown = await newestLine(page);
          // The full storage comes with the game's answer to a line: the text
          // is measured again once the notice is dismissed.
          if (name === 'a refused file') assert.equal(shown.top, before.top);
          assert.ok(shown.newestInView, JSON.stringify(shown));
          const box = await notice.boundingBox();
          assert.ok(box.y + box.height <= shown.top, 'the notice leaves the newest line in sight');
          // The page's words, not the game's: never in the log.
          assert.equal(await page.getByRole('log').getByText(said).count(), 0);
          await screenshot(page, `notice-${page.viewportSize().width}-${name.replaceAll(' ', '-')}`);
          await page.getByRole('button', { name: 'Dismiss' }).click();
          assert.equal((await newestLine(page)).top, shown.top);
        } finally {
          folder.remove();
        }
      });
    }
  }

  test("a storage that lost this tab's game is told of once, and a game that ended is no loss", async () => {
    const { page } = await site.openGame(1);
    const notices = () => page.getByRole('status').locator('p').allTextContents();
    await playLines(page, ['n', 'i']);
    // The browser clears the page's storage behind its back.
    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.includes(':run:')) localStorage.removeItem(key);
    });
    await page.reload();
    await waitForQuestion(page);
    assert.deepEqual(await notices(), ['This browser has cleared the game this tab was playing, and may do so ' +
      'again: "Save game to file" keeps a game for good.']);
    await page.reload();
    await waitForQuestion(page);
    assert.deepEqual(await notices(), [], 'the new game is kept');
    // A game that ends is forgotten as it should be.
    await playLines(page, ['n', 'q', 'n']);
    await page.reload();
    await waitForQuestion(page);
    assert.deepEqual(await notices(), []);
  });
});
