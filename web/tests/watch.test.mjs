// A game to watch from a link: the sharer's page copies a link that holds the
// seed and the lines; the viewer's page plays it back turn by turn as the
// terminal played it, and leaves the viewer's storage byte for byte as it
// was. A link that holds no game of this version is refused in a sentence.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { encodeRunLink } from '../page/runLink.js';
import { encodeWatchBytes } from '../page/watchLink.js';
import {
  VERSION,
  WALK_TO_THE_SANDS,
  savedGameText,
  axeViolations,
  chooseInMenu,
  expectSameAsTerminal,
  openEndings,
  openTab,
  playLines,
  savedRuns,
  screenWithoutEchoes,
  screenshot,
  shownSeed,
  siteInChromium,
  storageOf,
  terminalGame,
  waitForQuestion,
} from './support.mjs';

// The text of a link that earlier pages made.
const encodeWatchLink = (game) => Buffer.from(encodeWatchBytes(game)).toString('base64url');

const site = siteInChromium();

// A link as the page makes them now, to a game whose file names another
// version of the game.
const OTHER_VERSION = (await encodeRunLink('watch', savedGameText(3, ['y']).replace(`version ${VERSION}`, 'version 0.01')))
  .slice('#watch='.length);

const watchText = (page) => page.locator('#watch-text').textContent();

async function nextTurn(page) {
  await page.getByRole('button', { name: 'Next turn' }).click();
  await waitForQuestion(page);
}

describe('watching a shared game', () => {
  test('a shared game plays back as the terminal played it, and the viewer keeps all of their own', async () => {
    // Seed 1: a death on the sands, a revival, a line the game refuses.
    const lines = [...WALK_TO_THE_SANDS, 'y', 'x'];
    const sharer = await site.openWindow();
    await sharer.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const shared = await openTab(sharer, `${site.url}?seed=1`);
    await playLines(shared, lines);
    await chooseInMenu(shared, 'Share this game');
    // The link is made by the game, then copied: the page says so once it is.
    await shared.getByRole('status').getByText('A link to watch this game is copied.').waitFor();
    const link = await shared.evaluate(() => navigator.clipboard.readText());
    assert.ok(link.startsWith(`${site.url}#watch=`), link);
    // The saved game's file text, deflated: its header costs some fifty
    // characters, and a turn about a character more.
    assert.ok(link.length < site.url.length + 160, `a short game makes a short link: ${link}`);

    // The viewer has a game of their own; the link pasted over its address
    // changes only the fragment.
    const viewer = await site.openWindow();
    const page = await openTab(viewer, site.url);
    await playLines(page, ['n', 'i']);
    const ownSeed = await shownSeed(page);
    const stored = await storageOf(page);
    await page.evaluate((hash) => {
      location.hash = hash;
    }, new URL(link).hash);
    await page.getByRole('button', { name: 'Next turn' }).waitFor();
    await page.getByRole('button', { name: 'Pause' }).click();
    assert.equal(await page.getByRole('button', { name: 'Play', exact: true }).isVisible(), true);
    assert.equal(await page.getByLabel('Your answer').isVisible(), false);
    for (const name of ['Save game to file', 'Open a saved game', 'Share this game', 'Map']) {
      assert.equal(await page.getByRole('button', { name, exact: true }).isVisible(), false, name);
    }
    assert.equal(await shownSeed(page), 1);
    await waitForQuestion(page);
    // Its passages are marked, to flow on a narrow screen as the player's own.
    assert.ok(await page.locator('#screen .passage').count() > 0);

    // Turn by turn, then to the end at the fastest speed.
    for (let turn = 1; turn <= 3; turn += 1) {
      await nextTurn(page);
      assert.equal(await watchText(page), `Watching a shared game of seed 1: turn ${turn} of ${lines.length}.`);
      await expectSameAsTerminal(page, 1, lines.slice(0, turn));
    }
    await page.getByLabel('Speed').selectOption('Fastest');
    await page.getByRole('button', { name: 'Play', exact: true }).click();
    const playOwn = page.getByRole('button', { name: 'Play this seed' });
    await playOwn.waitFor();
    assert.equal(await watchText(page),
      'The shared game stops here, at its last question. You watched a game of seed 1.');
    await expectSameAsTerminal(page, 1, lines);
    assert.deepEqual(await axeViolations(page), []);
    await screenshot(page, 'watching');
    assert.equal(await storageOf(page), stored, "the viewer's storage changed");

    // Their own game of the seed: the one they had stays saved.
    await playOwn.click();
    await page.getByRole('button', { name: 'Play the linked game' }).click();
    await waitForQuestion(page);
    assert.equal(await shownSeed(page), 1);
    assert.equal(new URL(page.url()).search, '?seed=1');
    await playLines(page, ['n']);
    await expectSameAsTerminal(page, 1, ['n']);
    const runs = Object.values(await savedRuns(page)).map(({ seed, lines }) => ({ seed, lines }));
    assert.deepEqual(runs.sort((a, b) => a.seed - b.seed),
      [{ seed: 1, lines: ['n'] }, { seed: ownSeed, lines: ['n', 'i'] }].sort((a, b) => a.seed - b.seed));
  });

  test('a game watched to its last farewell counts no ending and saves nothing', async () => {
    const lines = ['y', 'I am ready', 's', 'n'];
    const window = await site.openWindow();
    const page = await window.newPage();
    await page.goto(`${site.url}#watch=${encodeWatchLink({ version: VERSION, seed: 3, lines })}`);
    await page.getByLabel('Speed').selectOption('Fastest');
    await page.getByRole('button', { name: 'Play this seed' }).waitFor();
    assert.equal(await watchText(page), 'The shared game is over. You watched a game of seed 3.');
    // The program has said its farewell, as the terminal's did.
    const screen = await screenWithoutEchoes(page);
    assert.ok(screen.endsWith('I hope you enjoyed yourself!\n'), screen.slice(-200));
    assert.ok(terminalGame(3, lines).endsWith(screen));
    assert.equal(await storageOf(page), '[[],[]]');
    assert.equal(await (await openEndings(page)).locator('#endings-count').textContent(), '0 of 17 found');
  });

  const good = encodeWatchLink({ version: VERSION, seed: 3, lines: ['y', 'I am ready'] });
  const REFUSED = [
    ['damaged', good.slice(0, -4), 'The link is damaged: the game in it cannot be read, so there is nothing to watch.'],
    ['too long', 'A'.repeat(70000), 'The link is too long to hold a game of GRIMDELVE, so there is nothing to watch.'],
    ['of another format', `C${good.slice(1)}`,
      'The link was made by another version of GRIMDELVE, which this one cannot play back.'],
    ['of another version', encodeWatchLink({ version: '0.01', seed: 3, lines: ['y'] }),
      `The link holds a game of GRIMDELVE 0.01, and only that version can play it back; this is ${VERSION}.`],
    ['of another version, as its file says', OTHER_VERSION,
      `The link holds a game of GRIMDELVE 0.01, and only that version can play it back; this is ${VERSION}.`],
  ];
  for (const [what, fragment, sentence] of REFUSED) {
    test(`a link ${what} gets a sentence and the page's usual start`, async () => {
      const window = await site.openWindow();
      const own = await openTab(window, `${site.url}?seed=5`);
      await playLines(own, ['n']);
      await own.goto(`${site.url}#watch=${fragment}`);
      await own.getByRole('status').getByText(sentence, { exact: true }).waitFor();
      await waitForQuestion(own);
      assert.equal(new URL(own.url()).hash, '');
      assert.equal(await own.locator('#watching').isVisible(), false);
      await expectSameAsTerminal(own, 5, ['n']);
      await playLines(own, ['i']);
      await expectSameAsTerminal(own, 5, ['n', 'i']);
    });
  }
});
