// The endings found and the ways died, as the Endings dialog shows them:
// each counted once, when a game played on this page reaches it, and kept
// across reloads, new games and a new version of the page. Replayed lines
// (a reload, a file opened) never count.

import assert from 'node:assert/strict';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  SITE_DIR,
  WALK_TO_THE_SANDS,
  axeViolations,
  expectSameAsTerminal,
  openEndings,
  openFromPicker,
  openTab,
  playLines,
  sameOrigin,
  savedGameText,
  screenshot,
  serveSite,
  siteInChromium,
  temporaryFolder,
  waitForQuestion,
} from './support.mjs';

const site = siteInChromium();

// Seed 3: home at once, and home with the glue from the cave's mouth.
const COWARD = ['y', 'I am ready', 's'];
const REPAIR_SHOP = ['y', 'I am ready', 'n', 'g', 'y', 's', 's'];

// What the Endings dialog shows, closed again after.
async function shownEndings(page) {
  const dialog = await openEndings(page);
  const shown = {
    count: await dialog.locator('#endings-count').textContent(),
    endings: await dialog.locator('#endings-list > li').evaluateAll((items) => items.map((item) =>
      (item.classList.contains('blank') ? null : item.firstChild.textContent.replace(/, $/, '')))),
    deaths: await dialog.getByRole('list', { name: 'Ways you have died' }).locator('li').evaluateAll((items) =>
      items.map((item) => item.firstChild.textContent.replace(/, $/, ''))),
  };
  await dialog.getByRole('button', { name: 'Close' }).click();
  return shown;
}

// The keys of the endings found and the ways died: one a finding, and the
// one record of earlier pages.
const ENDINGS_KEY = ':(endings|ending:.*|death:.*)$';

// Every one of those keys of the page with its value, as one text; null for none.
function endingsRecord(page) {
  return page.evaluate((pattern) => {
    const names = Object.keys(localStorage).filter((name) => new RegExp(pattern).test(name)).sort();
    return names.length === 0 ? null : JSON.stringify(names.map((name) => [name, localStorage.getItem(name)]));
  }, ENDINGS_KEY);
}

// Puts the keys of endingsRecord's text, and only those, in the page's storage.
function setEndingsRecord(page, text) {
  return page.evaluate(([pattern, text]) => {
    for (const name of Object.keys(localStorage)) if (new RegExp(pattern).test(name)) localStorage.removeItem(name);
    for (const [name, value] of JSON.parse(text ?? '[]')) localStorage.setItem(name, value);
  }, [ENDINGS_KEY, text]);
}

// Seventeen places, the found ones named.
function onlyFound(found) {
  return (endings) => endings.every((name, index) => name === (found[index] ?? null));
}

describe('the endings found', () => {
  test('counted once each, never from a replay, kept across a reload and a new game', async () => {
    const window = await site.openWindow();
    const page = await openTab(window, `${site.url}?seed=3`);
    const before = await shownEndings(page);
    assert.equal(before.count, '0 of 17 found');
    assert.equal(before.endings.length, 17);
    assert.ok(before.endings.every((name) => name === null), 'no ending is named before it is found');
    assert.deepEqual(before.deaths, []);
    assert.equal(await page.getByText('None yet.').count(), 1);

    // The same ending twice in one program is one ending.
    await playLines(page, [...COWARD, 'y', 's']);
    const once = await endingsRecord(page);
    let shown = await shownEndings(page);
    assert.equal(shown.count, '1 of 17 found');
    assert.ok(onlyFound({ 16: "Coward's exile" })(shown.endings), JSON.stringify(shown.endings));

    // A reload replays both homecomings: they were not played now, so even
    // a record lost meanwhile does not get them back.
    const setRecord = (text) => setEndingsRecord(page, text);
    await setRecord(null);
    await page.reload();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 3, [...COWARD, 'y', 's']);
    assert.equal(await endingsRecord(page), null);
    await setRecord(once);
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await endingsRecord(page), once);

    // The program's end, a new game of another seed, and a death in it.
    await playLines(page, ['n']);
    await page.getByRole('button', { name: 'Start a new game' }).click();
    await waitForQuestion(page);
    const deathTab = await openTab(window, `${site.url}?seed=1`);
    await playLines(deathTab, [...WALK_TO_THE_SANDS, 'y']);
    const shopTab = await openTab(window, `${site.url}?seed=3`);
    await playLines(shopTab, REPAIR_SHOP);
    shown = await shownEndings(page);
    assert.equal(shown.count, '2 of 17 found');
    assert.ok(onlyFound({ 11: 'Repair shop', 16: "Coward's exile" })(shown.endings), JSON.stringify(shown.endings));
    assert.deepEqual(shown.deaths, ['Burned up on the sands']);
    await openEndings(page);
    assert.deepEqual(await axeViolations(page), []);
    await screenshot(page, 'endings');
  });

  test('tabs that find something at the same moment each count it', async () => {
    const window = await site.openWindow();
    // Each tab one line short of what it finds.
    const tabs = [
      { page: await openTab(window, `${site.url}?seed=1`), lines: [...WALK_TO_THE_SANDS] },
      { page: await openTab(window, `${site.url}?seed=3`), lines: [...COWARD] },
      { page: await openTab(window, `${site.url}?seed=3`), lines: [...REPAIR_SHOP] },
    ];
    for (const { page, lines } of tabs) {
      await playLines(page, lines.slice(0, -1));
      await page.getByLabel('Your answer').fill(lines.at(-1));
    }
    await Promise.all(tabs.map(({ page }) => page.getByLabel('Your answer').press('Enter')));
    for (const { page } of tabs) await waitForQuestion(page);
    const shown = await shownEndings(tabs[0].page);
    assert.equal(shown.count, '2 of 17 found');
    assert.ok(onlyFound({ 11: 'Repair shop', 16: "Coward's exile" })(shown.endings), JSON.stringify(shown.endings));
    assert.deepEqual(shown.deaths, ['Burned up on the sands']);
  });

  test('a crafted record shows only what the game knows, on dates a calendar has', async () => {
    const window = await site.openWindow();
    const page = await openTab(window, `${site.url}?seed=3`);
    const deaths = [...Array.from({ length: 200_000 }, (_, i) => [String(i), i]), ['Drowned in the lake', 1e12]];
    await page.evaluate((text) => {
      localStorage.setItem(`grimdelve:${location.pathname}:endings`, text);
      localStorage.setItem(`grimdelve:${location.pathname}:death:Eaten alive`, '5');
    }, JSON.stringify({ format: 1, endings: [['Repair shop', 1e300], ["Coward's exile", 1e12]], deaths }));
    const shown = await shownEndings(page);
    assert.equal(shown.count, '1 of 17 found');
    assert.ok(onlyFound({ 16: "Coward's exile" })(shown.endings), JSON.stringify(shown.endings));
    assert.deepEqual(shown.deaths, ['Drowned in the lake']);
    assert.doesNotMatch(await (await openEndings(page)).textContent(), /Invalid/);
  });

  test('a game opened from a file counts only what is played here after its lines', async () => {
    const folder = temporaryFolder();
    try {
      const window = await site.openWindow();
      const page = await openTab(window, `${site.url}?seed=4`);
      // The shop in the file's lines, and a new game after it.
      const file = path.join(folder.dir, 'shop.txt');
      const lines = [...REPAIR_SHOP, 'y'];
      writeFileSync(file, savedGameText(3, lines));
      await openFromPicker(page, file);
      await page.locator('#seed', { hasText: /^3$/ }).waitFor();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 3, lines);
      assert.equal((await shownEndings(page)).count, '0 of 17 found');
      // Home at once in the game the file went on to: that one counts.
      await playLines(page, ['s']);
      const shown = await shownEndings(page);
      assert.equal(shown.count, '1 of 17 found');
      assert.ok(onlyFound({ 16: "Coward's exile" })(shown.endings), JSON.stringify(shown.endings));
    } finally {
      folder.remove();
    }
  });

  test('a new version of the page in the same place keeps the endings found', async () => {
    const folder = temporaryFolder();
    const served = await serveSite(folder.dir);
    try {
      cpSync(SITE_DIR, folder.dir, { recursive: true });
      const window = await site.openWindow({}, sameOrigin(served.url));
      const page = await openTab(window, `${served.url}?seed=3`);
      await playLines(page, [...COWARD, 'y']);
      const found = await endingsRecord(page);
      assert.notEqual(found, null);

      const index = path.join(folder.dir, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace(
        /(<meta name="grimdelve-game" content=")[^"]*/, '$1another build'));
      // Without its worker, which would serve the old page from its cache.
      await page.evaluate(async () => {
        for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
        for (const name of await caches.keys()) await caches.delete(name);
      });
      await page.goto(served.url);
      await waitForQuestion(page);
      await page.getByText('kept for that version').waitFor();
      assert.equal(await endingsRecord(page), found);
      assert.equal((await shownEndings(page)).count, '1 of 17 found');
    } finally {
      await served.close();
      folder.remove();
    }
  });
});
