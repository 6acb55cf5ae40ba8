// The saved game's file between the page and the terminal: a game saved on
// the page goes on in `grimdelve --game FILE` to the same screens, a game the
// terminal kept goes on here, and a file that cannot be played on is refused
// in the terminal's own words with nothing changed.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  GAME,
  VERSION,
  WALK_TO_THE_SANDS,
  expectSameAsTerminal,
  lastScreen,
  openFromPicker,
  openMenu,
  playLines,
  randomSession,
  savedGameText,
  savedRuns,
  screenWithoutEchoes,
  shownSeed,
  siteInChromium,
  temporaryFolder,
  terminalGame,
  waitForQuestion,
} from './support.mjs';

const site = siteInChromium();

async function openTab(address) {
  const { page } = await site.open();
  await page.goto(address);
  await waitForQuestion(page);
  return page;
}

// `grimdelve --game NAME` in the folder of the file, so that it names the
// file as the page does: its status, output and the sentence it refused in.
function terminalWithFile(dir, name, lines, args = []) {
  const input = lines.map((line) => line + '\n').join('');
  const result = spawnSync(GAME, [...args, '--game', name], { cwd: dir, input, maxBuffer: 64 << 20 });
  const stderr = result.stderr.toString('utf8');
  return {
    status: result.status,
    stdout: result.stdout.toString('utf8').replaceAll('\x07', ''),
    sentence: stderr.slice(stderr.indexOf(': ') + 2).trimEnd(),
  };
}

async function saveFromPage(page, dir) {
  await openMenu(page);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save game to file' }).click(),
  ]);
  const name = download.suggestedFilename();
  await download.saveAs(path.join(dir, name));
  return name;
}

// A file dropped on the screen, as a file manager drops one.
async function dropOnPage(page, name, bytes) {
  await page.evaluate(({ name, bytes }) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
    const screen = document.getElementById('screen');
    screen.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    screen.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, { name, bytes: [...bytes] });
}

function notices(page) {
  return page.getByRole('status').locator('p').allTextContents();
}

function storageOf(page) {
  return page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
}

describe('one file for the page and the terminal', () => {
  test('a game saved on the page goes on in the terminal to the same screens', async () => {
    const folder = temporaryFolder();
    try {
      const before = ['n', 'h', 'anything', 'i'];
      const after = ['l', 'n', 's', 'i'];
      const page = await openTab(`${site.url}?seed=5`);
      await playLines(page, before);
      const name = await saveFromPage(page, folder.dir);
      assert.match(name, /^grimdelve-seed-5-\d{4}-\d\d-\d\d\.txt$/);
      assert.equal(readFileSync(path.join(folder.dir, name), 'utf8'), savedGameText(5, before));
      const shownThen = await lastScreen(page);

      await playLines(page, after);
      await expectSameAsTerminal(page, 5, [...before, ...after]);
      // The terminal shows the screen as it stood at the file's last
      // question, then plays on as the page did.
      const asked = terminalGame(5, before).slice(0, -1);
      const played = terminalGame(5, [...before, ...after]);
      assert.ok(played.startsWith(asked));
      const terminal = terminalWithFile(folder.dir, name, after);
      assert.equal(terminal.status, 0);
      assert.equal(terminal.stdout, shownThen + played.slice(asked.length));
      assert.equal(readFileSync(path.join(folder.dir, name), 'utf8'), savedGameText(5, [...before, ...after]));
    } finally {
      folder.remove();
    }
  });

  test('a game the terminal kept goes on here as a new run, once the player says so', async () => {
    const folder = temporaryFolder();
    try {
      const kept = [...WALK_TO_THE_SANDS, 'y', 'x'];
      assert.equal(terminalWithFile(folder.dir, 'sands.txt', kept, ['--seed', '1']).status, 0);
      const file = path.join(folder.dir, 'sands.txt');

      const page = await openTab(`${site.url}?seed=2`);
      await playLines(page, ['n']);
      const screenBefore = await screenWithoutEchoes(page);
      await openFromPicker(page, file);
      await page.getByRole('button', { name: 'Go on with this game' }).click();
      assert.equal(await screenWithoutEchoes(page), screenBefore);
      assert.equal(await shownSeed(page), 2);

      await openFromPicker(page, file);
      assert.match(await page.locator('#open-text').textContent(), /^Play the game in 'sands\.txt' \(seed 1\)\?/);
      await page.getByRole('button', { name: 'Play the opened game' }).click();
      // The answer starts the game a task later: the old one's question
      // must not pass for the new one's.
      await page.locator('#seed', { hasText: /^1$/ }).waitFor();
      await waitForQuestion(page);
      assert.equal(await shownSeed(page), 1);
      await expectSameAsTerminal(page, 1, kept);
      // The game it replaced stays saved; the opened one is saved like any.
      const saved = async () => Object.values(await savedRuns(page))
        .map(({ seed, lines }) => ({ seed, lines }))
        .sort((a, b) => a.seed - b.seed);
      assert.deepEqual(await saved(), [{ seed: 1, lines: kept }, { seed: 2, lines: ['n'] }]);

      await playLines(page, ['l']);
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 1, [...kept, 'l']);
      assert.deepEqual(await saved(), [{ seed: 1, lines: [...kept, 'l'] }, { seed: 2, lines: ['n'] }]);
    } finally {
      folder.remove();
    }
  });

  test('a file dropped on a page with no game in progress plays at once', async () => {
    const lines = ['y', 'I am ready', 'n'];
    const page = await openTab(`${site.url}?seed=8`);
    await dropOnPage(page, 'dropped.txt', Buffer.from(savedGameText(3, lines)));
    await page.locator('#seed', { hasText: /^3$/ }).waitFor();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 3, lines);
    assert.deepEqual(await notices(page), []);
  });
});

test('a terminal-made file of odd bytes plays here to the terminal\'s screen, and saves back byte for byte', async () => {
  // At the weapon question: a zero after the number and a byte of no
  // character before it (both refused), then Esc before the weapon taken;
  // then lines the terminal cut to 255 bytes, one in the middle of a
  // character.
  const lines = [
    ...randomSession(1, 329).map((line) => Buffer.from(line)),
    Buffer.from('2\0'),
    Buffer.from([0xff, 0x32]),
    Buffer.from('x\x1b3'),
    Buffer.concat([Buffer.from('i'), Buffer.alloc(300, 0xff)]),
    Buffer.from(`lx${'é'.repeat(200)}`),
  ];
  const input = Buffer.concat(lines.flatMap((line) => [line, Buffer.from('\n')]));
  const folder = temporaryFolder();
  try {
    const made = spawnSync(GAME, ['--seed', '1', '--game', 'odd.txt'], { cwd: folder.dir, input });
    assert.equal(made.status, 0, made.stderr.toString());
    const file = path.join(folder.dir, 'odd.txt');
    const terminal = spawnSync(GAME, ['--seed', '1'], { input, maxBuffer: 64 << 20 }).stdout.toString('utf8').replaceAll('\x07', '');
    assert.match(terminal, /You must enter the number of the weapon[^]*You attack the dragon with the bag\./);

    const page = await openTab(`${site.url}?seed=5`);
    await openFromPicker(page, file);
    await page.locator('#seed', { hasText: /^1$/ }).waitFor();
    await waitForQuestion(page);
    const screen = await screenWithoutEchoes(page);
    assert.ok(terminal.endsWith(`${screen}\n`),
      `the screen is not the end of the terminal's\n--- screen ---\n${screen.slice(-800)}\n--- terminal ---\n${terminal.slice(-800)}`);
    const saved = await saveFromPage(page, folder.dir);
    assert.deepEqual(readFileSync(path.join(folder.dir, saved)), readFileSync(file));
    // Kept in the browser as the game wrote it, and brought back by a
    // reload to the same screen and the same bytes.
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await screenWithoutEchoes(page), screen);
    const again = await saveFromPage(page, folder.dir);
    assert.deepEqual(readFileSync(path.join(folder.dir, again)), readFileSync(file));
  } finally {
    folder.remove();
  }
});

test('a fault in the opened file\'s game leaves the game in progress alone, and files open again', async () => {
  const folder = temporaryFolder();
  try {
    const file = path.join(folder.dir, 'story.txt');
    writeFileSync(file, savedGameText(3, ['y', 'I am ready']));
    const { page } = await site.open();
    // The next game to ask the page for a line or a piece of a file faults
    // instead of reading it.
    await page.addInitScript(() => {
      let factory;
      Object.defineProperty(globalThis, 'createGrimdelve', {
        configurable: true,
        get: () => factory && ((module) => {
          for (const hook of ['nextLine', 'nextPiece']) {
            const given = module.page?.[hook];
            if (!given) continue;
            module.page[hook] = () => {
              if (!globalThis.plantFault) return given();
              globalThis.plantFault = false;
              return Promise.reject(new WebAssembly.RuntimeError('a planted fault'));
            };
          }
          return factory(module);
        }),
        set: (value) => {
          factory = value;
        },
      });
    });
    await page.goto(`${site.url}?seed=5`);
    await waitForQuestion(page);
    await playLines(page, ['n']);
    await page.evaluate(() => {
      globalThis.plantFault = true;
    });
    await openFromPicker(page, file);
    await page.getByRole('status').getByText("'story.txt' could not be read.", { exact: true }).waitFor();
    assert.equal(await page.evaluate(() => globalThis.plantFault), false, 'no game faulted');
    await playLines(page, ['i']);
    await expectSameAsTerminal(page, 5, ['n', 'i']);
    assert.deepEqual(Object.values(await savedRuns(page)).map(({ seed, lines }) => ({ seed, lines })), [{ seed: 5, lines: ['n', 'i'] }]);

    await openFromPicker(page, file);
    await page.getByRole('button', { name: 'Play the opened game' }).click();
    await page.locator('#seed', { hasText: /^3$/ }).waitFor();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 3, ['y', 'I am ready']);
  } finally {
    folder.remove();
  }
});

describe('a bad file is refused in one sentence, and nothing changes', () => {
  // Each as the terminal refuses it too, in the same sentence.
  const REFUSED = [
    { name: 'notes.txt', text: 'Dear diary,\nthe dragon again.\n' },
    { name: 'format.txt', text: `GRIMDELVE saved game, format 2\nversion ${VERSION}\nseed 3\n` },
    { name: 'version.txt', text: 'GRIMDELVE saved game, format 1\nversion 0.01\nseed 3\nn\n' },
    { name: 'backslash.txt', text: savedGameText(3, ['y', 'I am \\ready']) },
    { name: 'cut.txt', text: savedGameText(3, ['y']) + 'I am rea' },
    { name: 'bytes.bin', text: '\x00\x01\xff\xfe GRIMDELVE' },
    // The program says its farewell after the fourth line: the fifth can
    // never be read.
    { name: 'beyond.txt', text: savedGameText(3, ['y', 'I am ready', 's', 'n', 'l']) },
    { name: 'ended.txt', text: savedGameText(3, ['y', 'I am ready', 's', 'n']) },
  ];

  for (const { name, text } of REFUSED) {
    test(`${name} by the picker and by a drop`, async () => {
      const folder = temporaryFolder();
      try {
        const bytes = Buffer.from(text, 'latin1');
        writeFileSync(path.join(folder.dir, name), bytes);
        const terminal = terminalWithFile(folder.dir, name, []);
        assert.equal(terminal.status, 2);
        assert.equal(readFileSync(path.join(folder.dir, name)).equals(bytes), true, 'the terminal changed the file');
        assert.match(terminal.sentence, new RegExp(`'${name.replace('.', '\\.')}'`));

        const page = await openTab(`${site.url}?seed=5`);
        await playLines(page, ['n', 'i']);
        const stored = await storageOf(page);
        const shown = await screenWithoutEchoes(page);
        await openFromPicker(page, path.join(folder.dir, name));
        await page.getByRole('status').getByText(terminal.sentence, { exact: true }).waitFor();
        await dropOnPage(page, name, bytes);
        assert.deepEqual(await notices(page), [terminal.sentence]);
        assert.equal(await page.getByRole('dialog').count(), 0);
        assert.equal(await storageOf(page), stored);
        assert.equal(await screenWithoutEchoes(page), shown);
        await playLines(page, ['l']);
        await expectSameAsTerminal(page, 5, ['n', 'i', 'l']);
      } finally {
        folder.remove();
      }
    });
  }

  // A file that the page cannot play on where the terminal can: a typed
  // line holding a line end, which a page's saved game cannot keep.
  const PAGE_ONLY = [
    { name: 'line-end.txt', text: savedGameText(3, ['y', 'I am\\x0Aready']),
      sentence: "A typed line of 'line-end.txt' holds a line end, which a game on this page cannot keep." },
  ];
  test('a line with a line end in it', async () => {
    const page = await openTab(`${site.url}?seed=5`);
    await playLines(page, ['n']);
    const stored = await storageOf(page);
    for (const { name, text, sentence } of PAGE_ONLY) {
      await dropOnPage(page, name, Buffer.from(text));
      await page.getByRole('status').getByText(sentence, { exact: true }).waitFor();
    }
    assert.equal(await storageOf(page), stored);
    assert.equal(await shownSeed(page), 5);
  });
});

describe('a large file never holds the page', () => {
  // The longest gap between two beats of a timer on the page since the
  // last call, in milliseconds.
  const startHeartbeat = (page) => page.evaluate(() => {
    globalThis.longestGap = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      globalThis.longestGap = Math.max(globalThis.longestGap, now - last);
      last = now;
    }, 20);
  });
  const expectNoStall = async (page) => {
    const gap = await page.evaluate(() => {
      const longest = globalThis.longestGap;
      globalThis.longestGap = 0;
      return longest;
    });
    assert.ok(gap < 200, `the page stalled for ${Math.round(gap)} ms`);
  };
  // A command the game refuses costs no time: a game of nothing else never
  // ends.
  const refusedOnly = (bytes) => savedGameText(9, Array.from({ length: Math.floor(bytes / 2) }, () => 'x'));

  test('a file larger than the page can keep is refused at once, in one sentence saying why', async () => {
    const folder = temporaryFolder();
    try {
      const page = await openTab(`${site.url}?seed=5`);
      await playLines(page, ['n']);
      const stored = await storageOf(page);
      // Refused by its size, before a byte of it is read.
      for (const [name, megabytes] of [['five.txt', 5], ['fifty.txt', 50]]) {
        writeFileSync(path.join(folder.dir, name), refusedOnly(megabytes << 20));
        await openFromPicker(page, path.join(folder.dir, name));
        await page.getByRole('status').getByText(
          `'${name}' is ${megabytes.toFixed(1)} MB, more than the 1 MB of typed lines a game on this page can keep.`,
          { exact: true }).waitFor();
      }
      assert.equal(await storageOf(page), stored);
      assert.equal(await shownSeed(page), 5);
    } finally {
      folder.remove();
    }
  });

  test('a file the page can keep is read without holding it, shows how far it has come, and can be cancelled', async () => {
    const folder = temporaryFolder();
    try {
      const file = path.join(folder.dir, 'refused.txt');
      const text = refusedOnly(1_000_000);
      writeFileSync(file, text);
      const page = await openTab(`${site.url}?seed=5`);
      await playLines(page, ['n']);
      const stored = await storageOf(page);
      const shown = await screenWithoutEchoes(page);
      await startHeartbeat(page);
      // A slow disk: each piece of the file comes a little later.
      await page.evaluate(() => {
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function arrayBuffer() {
          return new Promise((resolve) => setTimeout(resolve, 40)).then(() => read.call(this));
        };
      });
      await openFromPicker(page, file);
      const progress = page.locator('#opening-progress');
      await progress.waitFor();
      assert.equal(await page.locator('#opening-text').textContent(), "Reading 'refused.txt'");
      await page.waitForFunction(() => document.getElementById('opening-progress').value > 0.05);
      const cancel = page.getByRole('button', { name: 'Cancel' });
      await cancel.click();
      await progress.waitFor({ state: 'hidden' });
      await expectNoStall(page);
      assert.deepEqual(await notices(page), []);
      assert.equal(await storageOf(page), stored);
      assert.equal(await screenWithoutEchoes(page), shown);

      // Read to its end, it is a game that goes on.
      await openFromPicker(page, file);
      await page.getByRole('button', { name: 'Play the opened game' }).click();
      await expectNoStall(page);
      await page.locator('#seed', { hasText: /^9$/ }).waitFor();
      await waitForQuestion(page);
      assert.equal(await page.locator('#opening').isHidden(), true);
      // Its record holds the game's text whole, though written in pieces.
      const kept = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes(':run:'))
        .map((key) => JSON.parse(localStorage.getItem(key)).game));
      assert.ok(kept.includes(text), 'the record holds the file\'s text');
    } finally {
      folder.remove();
    }
  });
});
