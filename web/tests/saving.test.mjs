// Saved games as players' browsers treat them: several tabs of one page,
// storage that fills up, very long runs, links to other games, copies and
// versions of the page. After every reload each typed line of each game
// must be where it belongs: in its own game, replayed as the terminal plays it.

import assert from 'node:assert/strict';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  SITE_DIR,
  VERSION,
  expectSameAsTerminal,
  openFromPicker,
  openTab,
  playLines,
  programHasEnded,
  randomSession,
  readRecord,
  runTerminal,
  savedGameText,
  sameOrigin,
  savedRuns,
  serveSite,
  shownSeed,
  siteInChromium,
  temporaryFolder,
  waitForQuestion,
} from './support.mjs';

const site = siteInChromium();

function openBrowserWindow(options = {}) {
  return site.openWindow(options);
}

async function reload(page) {
  await page.reload();
  await waitForQuestion(page);
}

// The game on the tab is the game of this seed after exactly these lines.
async function expectGame(page, seed, lines) {
  assert.equal(await shownSeed(page), seed);
  await expectSameAsTerminal(page, seed, lines);
}

// Another key fills the origin to the brim.
function fillStorage(page, name) {
  return page.evaluate((name) => {
    let filler = '';
    for (let chunk = 1 << 22; chunk >= 1; chunk >>= 1) {
      try {
        localStorage.setItem(name, filler + 'x'.repeat(chunk));
        filler += 'x'.repeat(chunk);
      } catch {
        // Too much: a smaller piece next.
      }
    }
  }, name);
}

describe('each tab its own game', () => {
  test('two tabs at the plain address, reloaded, one finishing, then more tabs', async () => {
    const window = await openBrowserWindow();
    const first = await openTab(window, site.url);
    const firstSeed = await shownSeed(first);
    await playLines(first, ['n', 'i']);
    const second = await openTab(window, site.url);
    const secondSeed = await shownSeed(second);
    assert.notEqual(secondSeed, firstSeed, "the second tab does not go on with the first's game");
    await playLines(second, ['n', 'l']);

    await reload(first);
    await expectGame(first, firstSeed, ['n', 'i']);
    await reload(second);
    await expectGame(second, secondSeed, ['n', 'l']);

    // The first finishes; its record goes, the second's stays.
    await playLines(first, ['q', 'n']);
    assert.equal(await programHasEnded(first), true);
    assert.deepEqual(Object.values(await savedRuns(second)).map((run) => run.seed), [secondSeed]);
    await reload(second);
    await expectGame(second, secondSeed, ['n', 'l']);

    // A third tab finds no game that no tab plays; once the second tab is
    // closed, a fourth goes on with its game.
    const third = await openTab(window, site.url);
    assert.notEqual(await shownSeed(third), secondSeed);
    await second.close();
    const fourth = await openTab(window, site.url);
    await expectGame(fourth, secondSeed, ['n', 'l']);
  });

  // A duplicated tab starts with a copy of its original's session storage,
  // so it names the original's game as its own: it must not play it on.
  test("a duplicate of a tab plays a game of its own and never writes the original's", async () => {
    const window = await openBrowserWindow();
    const first = await openTab(window, `${site.url}?seed=5`);
    await playLines(first, ['n', 'i']);
    const [[id, record]] = Object.entries(await savedRuns(first));
    const duplicate = await window.newPage();
    await duplicate.addInitScript((key) => {
      if (sessionStorage.getItem('duplicated') === null) {
        sessionStorage.setItem('duplicated', 'yes');
        sessionStorage.setItem('grimdelve:/:tab', key);
      }
    }, id);
    await duplicate.goto(site.url);
    await duplicate.waitForFunction(() => !['', '5'].includes(document.getElementById('seed').textContent));
    await waitForQuestion(duplicate);
    await playLines(duplicate, ['n']);

    const runs = await savedRuns(first);
    assert.deepEqual(runs[id], record, "the original's record is as it left it");
    assert.equal(Object.keys(runs).length, 2);
    await reload(first);
    await expectGame(first, 5, ['n', 'i']);
  });

  test('two tabs at two seeds keep their own games', async () => {
    const window = await openBrowserWindow();
    const first = await openTab(window, `${site.url}?seed=1`);
    await playLines(first, ['n', 'i']);
    const second = await openTab(window, `${site.url}?seed=2`);
    assert.equal(await second.getByRole('dialog').isVisible(), false, "the first tab's game is not this tab's to replace");
    await playLines(second, ['n']);
    for (const [page, seed, lines] of [[first, 1, ['n', 'i']], [second, 2, ['n']]]) {
      await reload(page);
      await expectGame(page, seed, lines);
    }
  });

  test('the page opened again later goes on with the newest game, and exactly three others are kept', async () => {
    const window = await openBrowserWindow();
    for (let game = 0; game < 5; game += 1) {
      const page = await window.newPage();
      await page.goto(`${site.url}?seed=${10 + game}`);
      // From the second on, the game before waits for a tab: the link asks.
      if (game > 0) await page.getByRole('button', { name: 'Play the linked game' }).click();
      await waitForQuestion(page);
      await playLines(page, ['n', 'i']);
      await page.close();
    }
    const later = await openTab(window, site.url);
    await expectGame(later, 14, ['n', 'i']);
    // The game on the tab, and the three newest that no tab plays.
    const kept = Object.values(await savedRuns(later)).map((run) => run.seed).sort();
    assert.deepEqual(kept, [11, 12, 13, 14]);
  });
});

describe('saving that degrades, never deletes', () => {
  test('a 6 MiB paste is saved as what the game reads of it', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=1`);
    const huge = 'i' + 'x'.repeat(6 << 20);
    await playLines(page, ['n']);
    await page.getByLabel('Your answer').focus();
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, `${huge}\nl\n`);
    await waitForQuestion(page);
    const [run] = Object.values(await savedRuns(page));
    assert.deepEqual(run.lines.map((line) => line.length), [1, 255, 1]);
    await reload(page);
    await expectGame(page, 1, ['n', huge, 'l']);
    assert.equal(await page.locator('#notices').textContent(), '');
  });

  test('a full origin keeps the last record that fit, says so once, and saves again when it can', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=1`);
    await playLines(page, ['n']);
    const fill = (name) => fillStorage(page, name);
    await fill('filler');
    const notices = () => page.getByRole('status').locator('p').allTextContents();
    const full = "The browser's storage is full, so your latest moves are not being saved. " +
      'Play on: the game is kept as it was at the last move that fit.';
    const mapKept = () => page.evaluate(() => Object.keys(localStorage).some((key) => key.endsWith(':map')));
    assert.equal(await mapKept(), true);
    // The map gives way to the game: the next line still fits without it.
    await playLines(page, ['i']);
    assert.deepEqual(await notices(), []);
    assert.equal(await mapKept(), false);
    await fill('more filler');
    await playLines(page, ['l']);
    assert.deepEqual(await notices(), [full]);
    await expectGame(page, 1, ['n', 'i', 'l']);
    await reload(page);
    await expectGame(page, 1, ['n', 'i']);

    // Room again: the next line saves the whole game, and the map after it.
    await page.evaluate(() => ['filler', 'more filler'].forEach((name) => localStorage.removeItem(name)));
    await playLines(page, ['l']);
    assert.deepEqual(await notices(), []);
    assert.equal(await mapKept(), true);
    await reload(page);
    await expectGame(page, 1, ['n', 'i', 'l']);

    // Full, free, and full again: the latest word is that it is full.
    const fillTwice = async (line) => {
      await fill('filler');
      await playLines(page, [line]); // the map gives way first
      await fill('more filler');
      await playLines(page, [line]);
    };
    await fillTwice('i');
    await page.evaluate(() => ['filler', 'more filler'].forEach((name) => localStorage.removeItem(name)));
    await playLines(page, ['l']);
    assert.deepEqual(await notices(), [full, 'Your game is being saved again.']);
    await fillTwice('i');
    assert.deepEqual(await notices(), ['Your game is being saved again.', full]);
  });
});

test('a game whose record cannot be stored leaves storage as it was, and says so', async () => {
  const folder = temporaryFolder();
  try {
    // A game opened from a file is stored only once its record fits: this
    // one's cannot, even in the room of the map.
    const lines = randomSession(9, 3_000).filter((line) => !/^n/i.test(line)).slice(0, 2_000);
    const file = path.join(folder.dir, 'long.txt');
    writeFileSync(file, savedGameText(9, lines));
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=1`);
    await playLines(page, ['n']);
    await fillStorage(page, 'filler');
    const storage = () => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
    const before = await storage();
    assert.match(before, /:map"/);

    await openFromPicker(page, file);
    await page.getByRole('button', { name: 'Play the opened game' }).click();
    await page.locator('#seed', { hasText: /^9$/ }).waitFor();
    await waitForQuestion(page);
    assert.deepEqual(await page.getByRole('status').locator('p').allTextContents(),
      ["The browser's storage is full, so this game is not being saved. Play on."]);
    await playLines(page, ['i']);
    assert.equal(await storage(), before);
    await expectGame(page, 9, [...lines, 'i']);
  } finally {
    folder.remove();
  }
});

describe('any length restores', () => {
  test('a run of 150,000 typed lines comes back to its question, and play goes on', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=9`);
    // A run that never ends by itself: no "n", so no play-again is ever refused.
    const lines = randomSession(9, 200_000).filter((line) => !/^n/i.test(line)).slice(0, 150_000);
    await page.evaluate((game) => {
      const key = Object.keys(localStorage).find((name) => name.includes(':run:'));
      const record = JSON.parse(localStorage.getItem(key));
      localStorage.setItem(key, JSON.stringify({ ...record, game }));
    }, savedGameText(9, lines));
    await page.reload();
    await page.locator('#screen[aria-busy="false"]').waitFor({ timeout: 120_000 });
    await expectGame(page, 9, lines);
    const shown = await page.locator('#screen').evaluate((screen) => screen.textContent.split('\n').length);
    assert.ok(shown < 3_000, `the screen keeps a bounded scrollback, not ${shown} lines`);
    await playLines(page, ['i']);
    await expectGame(page, 9, [...lines, 'i']);
  });

  test('a saved game the game cannot bring back gives a notice and a new game', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=3`);
    await playLines(page, ['n', 'i']);
    // The game faults as soon as it replays anything.
    await page.addInitScript(() => {
      let factory;
      Object.defineProperty(globalThis, 'createGrimdelve', {
        configurable: true,
        get: () => factory && (async (module) => {
          const game = await factory(module);
          const play = game._playGrimdelveInPage;
          game._playGrimdelveInPage = (seed) => {
            if (module.page && localStorage.length > 0 && seed === 3) {
              throw new WebAssembly.RuntimeError('a planted fault');
            }
            return play(seed);
          };
          return game;
        }),
        set: (value) => {
          factory = value;
        },
      });
    });
    await page.reload();
    await page.getByText(/could not be brought back/).waitFor();
    await waitForQuestion(page);
    assert.notEqual(await shownSeed(page), 3);
    assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
    // The lock the tab holds is its new game's, not the broken one's.
    await playLines(page, ['n']);
    const { held, runs, aside } = await page.evaluate(async () => ({
      held: (await navigator.locks.query()).held.map((lock) => lock.name),
      runs: Object.keys(localStorage).filter((key) => key.includes(':run:')),
      aside: Object.keys(localStorage).filter((key) => key.includes(':aside:')).map((key) => localStorage.getItem(key)),
    }));
    assert.deepEqual(held, runs);
    // Put aside, as the notice says: kept, out of the way.
    assert.deepEqual(aside.map((text) => [readRecord(text).seed, readRecord(text).lines]), [[3, ['n', 'i']]]);
  });
});

describe('links and seeds', () => {
  test('a link to another game asks first, and keeps the saved game either way', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=1`);
    await playLines(page, ['n', 'i']);

    await page.goto(`${site.url}?seed=2`);
    await page.getByRole('button', { name: 'Go on with my saved game' }).click();
    await waitForQuestion(page);
    await expectGame(page, 1, ['n', 'i']);
    assert.equal(new URL(page.url()).searchParams.has('seed'), false);

    await page.goto(`${site.url}?seed=2`);
    await page.getByRole('button', { name: 'Play the linked game' }).click();
    await waitForQuestion(page);
    await expectGame(page, 2, []);
    await reload(page);
    await expectGame(page, 2, []);
    // The game put aside is still there for a tab of its own.
    const other = await openTab(window, site.url);
    await expectGame(other, 1, ['n', 'i']);
  });

  test('the same seed as the saved game goes on with it without asking', async () => {
    const window = await openBrowserWindow();
    const page = await openTab(window, `${site.url}?seed=4`);
    await playLines(page, ['n', 'i']);
    await page.goto(`${site.url}?seed=4`);
    await waitForQuestion(page);
    await expectGame(page, 4, ['n', 'i']);
  });

  const SEEDS = [
    { address: '?seed=1&seed=2', args: ['--seed', '1', '--seed', '2'], plays: 2 },
    { address: '?seed=2&seed=x', args: ['--seed', '2', '--seed', 'x'], plays: null },
    { address: `?seed=${'9'.repeat(5800)}`, args: ['--seed', '9'.repeat(5800)], plays: null },
  ];
  for (const c of SEEDS) {
    test(`repeated and bad seeds read as the terminal reads them: ${c.address.slice(0, 20)}`, async () => {
      const window = await openBrowserWindow();
      const page = await openTab(window, `${site.url}${c.address}`);
      const terminal = runTerminal(c.args, ['n']);
      if (c.plays === null) {
        assert.equal(terminal.status, 2, 'the terminal refuses');
        const notice = await page.getByRole('status').textContent();
        assert.match(notice, /is not a whole number from 0 to 4294967295/);
        assert.ok(notice.length < 200, `a short notice, not ${notice.length} characters`);
      } else {
        assert.equal(terminal.status, 0);
        assert.equal(await shownSeed(page), c.plays);
        await playLines(page, ['n']);
        await expectSameAsTerminal(page, c.plays, ['n']);
      }
    });
  }
});

describe('records that know their game', () => {
  // Planted before the page loads, under the key of the page's place.
  async function plant(page, key, record) {
    await page.addInitScript(([key, record]) => {
      if (!sessionStorage.getItem('planted')) {
        localStorage.setItem(key, record);
        sessionStorage.setItem('planted', 'yes');
      }
    }, [key, JSON.stringify(record)]);
  }

  test('the single saved game of earlier pages is taken over', async () => {
    const window = await openBrowserWindow();
    const page = await window.newPage();
    await plant(page, 'grimdelve.run', { format: 1, version: VERSION, seed: 3, lines: ['n', 'i'] });
    await page.goto(site.url);
    await waitForQuestion(page);
    await expectGame(page, 3, ['n', 'i']);
    assert.equal(await page.evaluate(() => localStorage.getItem('grimdelve.run')), null);
    assert.deepEqual(Object.values(await savedRuns(page)).map((run) => run.lines), [['n', 'i']]);
  });

  const OTHERS = [
    ['another version', { format: 2, version: '1.00', fingerprint: 'f', seed: 4, lines: ['n'], updated: 1 }],
    ['the same version of another build', { format: 2, version: VERSION, fingerprint: 'another', seed: 4, lines: ['n'], updated: 1 }],
    // A rollback, or a stale page: a newer page's record, in a shape this one does not know.
    ['a newer page', { format: 4, game: { seed: 4, typed: 'n i' } }],
  ];
  for (const [name, record] of OTHERS) {
    test(`a game saved by ${name} is kept for it, and the player told`, async () => {
      const window = await openBrowserWindow();
      const page = await window.newPage();
      await plant(page, 'grimdelve:/:run:theirs', record);
      await page.goto(site.url);
      await waitForQuestion(page);
      assert.match(await page.getByRole('status').textContent(), /kept for that version/);
      assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
      await playLines(page, ['n', 'q', 'n']);
      assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('grimdelve:/:run:theirs'))), record);
    });
  }

  test('two versions served under two paths of one origin keep their games apart', async () => {
    // The site twice, the second with another fingerprint, as two versions.
    const folder = temporaryFolder();
    try {
      for (const [version, fingerprint] of [['v1', null], ['v2', 'another build']]) {
        cpSync(SITE_DIR, path.join(folder.dir, version), { recursive: true });
        if (fingerprint) {
          const page = path.join(folder.dir, version, 'index.html');
          writeFileSync(page, readFileSync(page, 'utf8').replace(
            /(<meta name="grimdelve-game" content=")[^"]*/, `$1${fingerprint}`));
        }
      }
      const versions = await serveSite(folder.dir);
      try {
        const window = await site.openWindow({}, sameOrigin(versions.url));
        const first = await openTab(window, `${versions.url}v1/?seed=5`);
        await playLines(first, ['n', 'i']);
        const second = await openTab(window, `${versions.url}v2/?seed=6`);
        await playLines(second, ['n', 'l']);
        await first.close();
        await second.close();
        for (const [version, seed, lines] of [['v1', 5, ['n', 'i']], ['v2', 6, ['n', 'l']]]) {
          const page = await openTab(window, `${versions.url}${version}/`);
          await expectGame(page, seed, lines);
          assert.equal(await page.locator('#notices').textContent(), '');
        }
      } finally {
        await versions.close();
      }
    } finally {
      folder.remove();
    }
  });
});
