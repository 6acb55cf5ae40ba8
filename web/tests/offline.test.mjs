// The offline copy, grimdelve.html, opened from a folder of its own as a
// file with the network off: it must play as the served page does and ask
// for nothing but itself and data: or blob: addresses.

import assert from 'node:assert/strict';
import { copyFileSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import {
  PHONE,
  SITE_DIR,
  WHOLE_GAMES,
  chromiumForTests,
  expectSameAsTerminal,
  openMenu,
  playLines,
  sameOrigin,
  screenshot,
  serveSite,
  shownSeed,
  temporaryFolder,
  waitForQuestion,
} from './support.mjs';

const SINGLE_FILE = path.join(SITE_DIR, 'grimdelve.html');

const tabs = chromiumForTests();
let folder;
let fileUrl;

before(async () => {
  folder = temporaryFolder();
  copyFileSync(SINGLE_FILE, path.join(folder.dir, 'grimdelve.html'));
  fileUrl = pathToFileURL(path.join(folder.dir, 'grimdelve.html')).href;
});

after(async () => {
  folder?.remove();
});

// Nothing but the file itself, whatever its address says after the "?".
function onlyTheFile(url) {
  return url.split('?')[0] === fileUrl || url.startsWith('data:') || url.startsWith('blob:');
}

async function openCopy(seed, options = {}) {
  const fixture = await tabs.openPage({ allowed: onlyTheFile, ...options });
  await fixture.context.setOffline(true);
  await fixture.page.goto(seed === undefined ? fileUrl : `${fileUrl}?seed=${seed}`);
  await waitForQuestion(fixture.page);
  // The requests are watched: the file's own is among them.
  assert.ok(fixture.requests.some((url) => url.startsWith(fileUrl)), fixture.requests.join(' '));
  return fixture;
}

describe('the offline copy', () => {
  for (const game of WHOLE_GAMES.slice(0, 5)) {
    test(`plays as the terminal does: ${game.name}`, async () => {
      const { page } = await openCopy(game.seed);
      await playLines(page, game.lines);
      await expectSameAsTerminal(page, game.seed, game.lines);
    });
  }

  test('starts a new game after the farewell, and a reload goes on with it', async () => {
    const { page } = await openCopy(1, { viewport: PHONE });
    await screenshot(page, 'offline-welcome-phone');
    await playLines(page, ['n', 'q', 'n']);
    await page.getByRole('button', { name: 'Start a new game' }).click();
    await waitForQuestion(page);
    assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
    await playLines(page, ['n', 'i']);
    const seed = await shownSeed(page);
    await page.reload();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, seed, ['n', 'i']);
  });

  test('says once that it cannot keep a game where the browser gives it no storage', async () => {
    const fixture = await tabs.openPage({ allowed: onlyTheFile });
    await fixture.context.setOffline(true);
    const { page } = fixture;
    await page.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('No storage for files.', 'SecurityError'); },
      });
    });
    await page.goto(`${fileUrl}?seed=1`);
    await playLines(page, ['n', 'i']);
    assert.deepEqual(await page.getByRole('status').locator('p').allTextContents(),
      ['This copy cannot keep a game between visits. Play on: the game lasts as long as this tab.']);
    await expectSameAsTerminal(page, 1, ['n', 'i']);
  });

  test('two copies in two folders keep their games apart', async () => {
    const other = temporaryFolder();
    try {
      copyFileSync(SINGLE_FILE, path.join(other.dir, 'grimdelve.html'));
      const otherUrl = pathToFileURL(path.join(other.dir, 'grimdelve.html')).href;
      const fixture = await tabs.openWindow({
        allowed: (url) => onlyTheFile(url) || url.split('?')[0] === otherUrl,
      });
      await fixture.context.setOffline(true);
      const first = await fixture.newPage();
      await first.goto(`${fileUrl}?seed=1`);
      await playLines(first, ['n', 'i']);
      await first.close();
      // Every file shares one storage in Chromium; the other copy's game is its own.
      const second = await fixture.newPage();
      await second.goto(otherUrl);
      await waitForQuestion(second);
      assert.notEqual(await shownSeed(second), 1);
      assert.equal(await second.locator('#notices').textContent(), '');
      const again = await fixture.newPage();
      await again.goto(fileUrl);
      await waitForQuestion(again);
      await expectSameAsTerminal(again, 1, ['n', 'i']);
    } finally {
      other.remove();
    }
  });

  test('has no link to download itself', async () => {
    const { page } = await openCopy(1);
    assert.equal(await page.locator('#download').count(), 0);
  });
});

describe('the served page', () => {
  test('offers the offline copy, and the download is the built file', async () => {
    const server = await serveSite();
    try {
      const fixture = await tabs.openPage({ allowed: sameOrigin(server.url) });
      const { page } = fixture;
      await page.goto(server.url);
      await waitForQuestion(page);
      await openMenu(page);
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('link', { name: 'Download to play offline' }).click(),
      ]);
      assert.equal(download.suggestedFilename(), 'grimdelve.html');
      const saved = readFileSync(await download.path());
      assert.ok(saved.equals(readFileSync(SINGLE_FILE)), 'the download differs from the built file');
    } finally {
      await server.close();
    }
  });

  test('opened from the server too, the offline copy plays and registers no worker', async () => {
    const server = await serveSite();
    try {
      // The fixture fails the test on a console error, which a refused
      // worker's policy violation is.
      const { page } = await tabs.openPage({ allowed: sameOrigin(server.url) });
      await page.goto(`${server.url}grimdelve.html?seed=1`);
      await waitForQuestion(page);
      await playLines(page, ['n']);
      await expectSameAsTerminal(page, 1, ['n']);
      assert.deepEqual(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
    } finally {
      await server.close();
    }
  });
});
