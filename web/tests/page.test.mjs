// The served page in Chromium, played as a player plays it: typing into the
// field. Every test fails on a console error or a request to another host.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  DESKTOP,
  PHONE,
  VERSION,
  WALK_TO_THE_SANDS,
  WHOLE_GAMES,
  chooseInMenu,
  echoedLines,
  expectSameAsTerminal,
  lastScreen,
  playLines,
  programHasEnded,
  randomSession,
  savedRuns,
  screenshot,
  shownSeed,
  siteInChromium,
  typeLine,
  waitForQuestion,
} from './support.mjs';

const FIRST_ROOM = 'You are in front of the entrance to a cave.';
const COMMAND_QUESTION = 'What do you want to do? ';

const site = siteInChromium();

describe('the start', () => {
  test('the welcome screen, then the first room on a cleared screen', async () => {
    for (const [name, viewport] of [['desktop', DESKTOP], ['phone', PHONE]]) {
      const { page } = await site.openGame(7, { viewport });
      const screen = page.locator('#screen');
      assert.ok((await screen.textContent()).startsWith(`Welcome to GRIMDELVE version ${VERSION}\n`));
      assert.match(await screen.textContent(), /Would you like to know the background of this game\? $/);
      await screenshot(page, `welcome-${name}`);

      await typeLine(page, 'n');
      await waitForQuestion(page);
      const text = await lastScreen(page);
      assert.ok(text.startsWith(FIRST_ROOM), text);
      assert.ok(text.endsWith(COMMAND_QUESTION), text);
      assert.equal(await page.getByLabel('Your answer').evaluate((f) => f === document.activeElement), true);
      await screenshot(page, `first-room-${name}`);
    }
  });

  // Some hosts know no type for .wasm, and streaming compilation would refuse it.
  // The head's fetch takes over the preload's request: one request a visit.
  test('a .wasm served under another type still plays, fetched once, and a new game compiles nothing again', async () => {
    const { page } = await site.open();
    let fetched = 0;
    await page.route('**/*.wasm', async (route) => {
      fetched += 1;
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    await page.goto(`${site.url}?seed=1`);
    await waitForQuestion(page);
    await playLines(page, ['n', 'q', 'n']);
    const fetchedForOneGame = fetched;
    assert.equal(fetchedForOneGame, 1);
    await page.getByRole('button', { name: 'Start a new game' }).click();
    await waitForQuestion(page);
    await playLines(page, ['n', 'l']);
    assert.ok((await lastScreen(page)).startsWith(FIRST_ROOM));
    assert.equal(fetched, fetchedForOneGame);
  });

  // Older browsers throw a RangeError for all but tiny modules compiled or
  // instantiated on the page's own thread.
  test('a browser that compiles only asynchronously still plays', async () => {
    const { page } = await site.open();
    await page.addInitScript(() => {
      const refused = { construct() { throw new RangeError('Buffer size is larger than 4KB'); } };
      WebAssembly.Module = new Proxy(WebAssembly.Module, refused);
      WebAssembly.Instance = new Proxy(WebAssembly.Instance, refused);
    });
    await page.goto(`${site.url}?seed=1`);
    await waitForQuestion(page);
    await playLines(page, ['n', 'l']);
    assert.ok((await lastScreen(page)).startsWith(FIRST_ROOM));
  });

  test("a phone's screen holds the game's widest lines without scrolling sideways", async () => {
    const { page } = await site.openGame(1, { viewport: PHONE });
    await playLines(page, ['n', 'q']);
    const screen = page.locator('#screen');
    assert.match(await screen.textContent(), /^(Quitter!! ){7}Quitter!!$/m);
    assert.ok(await screen.evaluate((s) => s.scrollWidth <= s.clientWidth),
      await screen.evaluate((s) => `${s.scrollWidth} > ${s.clientWidth}`));
    await screenshot(page, 'quit-flood-phone');
  });

  test('the screen is a polite live log and the field is a labelled plain text field', async () => {
    const { page } = await site.openGame(7);
    const log = page.getByRole('log');
    assert.equal(await log.getAttribute('aria-live'), 'polite');
    const field = page.getByRole('textbox', { name: 'Your answer' });
    for (const [attribute, value] of [
      ['autocomplete', 'off'], ['autocorrect', 'off'], ['autocapitalize', 'off'], ['spellcheck', 'false'],
    ]) {
      assert.equal(await field.getAttribute(attribute), value, attribute);
    }
  });
});

describe('the same game as the terminal', () => {

  for (const game of WHOLE_GAMES) {
    test(game.name, async () => {
      assert.notEqual(game.seed, null);
      const { page } = await site.openGame(game.seed);
      await playLines(page, game.lines);
      await expectSameAsTerminal(page, game.seed, game.lines);
    });
  }

  test('a game ends with the farewell and a button for a new one', async () => {
    const { page } = await site.openGame(1);
    await playLines(page, ['n', 'q', 'n']);
    assert.equal(await programHasEnded(page), true);
    assert.match(await page.locator('#ended').textContent(), /The game is over\./);
    assert.match(await page.locator('#screen').textContent(), /I don't blame you for stopping\.\n$/);
    // The focus moves to the way on once the last words are on the screen.
    await page.waitForFunction(() => document.activeElement?.id === 'play-again');
    await screenshot(page, 'game-over-desktop');
  });
});

describe('the screen', () => {
  test('the bell draws nothing and flashes the screen', async () => {
    for (const reducedMotion of ['no-preference', 'reduce']) {
      const { page } = await site.openGame(1, { reducedMotion });
      await playLines(page, ['n']);
      const background = await page.locator('#screen').evaluate((screen) => getComputedStyle(screen).backgroundColor);
      await page.locator('#screen').evaluate((screen) => {
        window.flashes = [];
        new MutationObserver(() => {
          if (screen.classList.contains('bell')) window.flashes.push(getComputedStyle(screen).backgroundColor);
        }).observe(screen, { attributes: true, attributeFilter: ['class'] });
      });
      await playLines(page, ['x']);
      const flashes = await page.evaluate(() => window.flashes);
      assert.equal(flashes.length, 1, reducedMotion);
      // The flash lights the whole screen, unless the player asked for calm.
      assert.equal(flashes[0] === background, reducedMotion === 'reduce', `${reducedMotion}: ${flashes[0]}`);
      const text = await page.locator('#screen').textContent();
      assert.ok(text.includes("That's not a legal command! Try again.\n"), text);
      assert.ok(!text.includes('\x07'));
      await page.locator('#screen:not(.bell)').waitFor();
    }
  });

  test('the bell beeps only with Sound on, and not for the bells of a restored run', async () => {
    const { page } = await site.open();
    await page.addInitScript(() => {
      window.beeps = 0;
      const node = () => ({ connect: (next) => next, start() {}, stop() {}, frequency: {}, gain: {} });
      window.AudioContext = class {
        state = 'running';
        currentTime = 0;
        destination = node();
        createOscillator() {
          window.beeps += 1;
          return node();
        }
        createGain() { return node(); }
        resume() {}
      };
    });
    await page.goto(`${site.url}?seed=1`);
    await playLines(page, ['n', 'x']);
    assert.equal(await page.evaluate(() => window.beeps), 0);
    await chooseInMenu(page, 'Sound');
    await playLines(page, ['x']);
    assert.equal(await page.evaluate(() => window.beeps), 1);
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await page.evaluate(() => window.beeps), 0);
    await playLines(page, ['x']);
    assert.equal(await page.evaluate(() => window.beeps), 1);
  });

  test('the tombstone is one figure of equal rows, named by its epitaph', async () => {
    for (const [name, viewport] of [['desktop', DESKTOP], ['phone', PHONE]]) {
      const { page } = await site.openGame(1, { viewport });
      await playLines(page, WALK_TO_THE_SANDS);
      const stone = page.getByRole('img');
      assert.equal(await stone.getAttribute('aria-label'),
        'R.I.P. Spare me your pity and despair; For I was blind to every snare, ' +
        "And fool enough to go, and so I died within the dragon's lair.");
      const rows = await stone.evaluate((figure) => {
        const text = figure.firstChild;
        const widths = [];
        let start = 0;
        for (const line of text.data.split('\n')) {
          const range = document.createRange();
          range.setStart(text, start);
          range.setEnd(text, start + line.length);
          const box = range.getBoundingClientRect();
          if (line.startsWith('\u2588')) widths.push(box.width);
          start += line.length + 1;
        }
        return { widths, right: figure.getBoundingClientRect().right, screen: figure.closest('#screen').clientWidth };
      });
      assert.equal(rows.widths.length, 10, `${name}: ${rows.widths}`);
      for (const width of rows.widths) assert.ok(Math.abs(width - rows.widths[0]) < 0.5, `${name}: ${rows.widths}`);
      assert.ok(rows.right <= rows.screen, `${name}: the stone ends at ${rows.right} of ${rows.screen}`);
      await screenshot(page, `tombstone-${name}`);
    }
  });
});

describe('typing', () => {
  test('a paste of several lines answers one question after another', async () => {
    const { page } = await site.openGame(1);
    await page.getByLabel('Your answer').focus();
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'n\r\ni\nl\nno');
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await waitForQuestion(page);
    assert.deepEqual(await echoedLines(page), ['i', 'l']);
    // What follows the last line end waits in the field for its Enter.
    assert.equal(await page.getByLabel('Your answer').inputValue(), 'no');
    await typeLine(page, await page.getByLabel('Your answer').inputValue());
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 1, ['n', 'i', 'l', 'no']);
  });

  test('any input is safe and reads as the terminal reads it', async () => {
    const ODD_LINES = [
      'n' + 'x'.repeat(99_999), // a long paste: the game keeps its first 255 characters
      '\u{1F409} a dragon', // emoji
      'Norden, \u00fcber die Br\u00fccke', // other non-ASCII text
      '\x00\x01\x07\t', // control characters
      'q\x1bi', // an Esc in the line: only what follows it counts
      '$0002', // no command at all
      '',
      '   l', // blanks first: not a letter
      'L',
    ];
    const { page } = await site.openGame(1);
    await playLines(page, ['n', ...ODD_LINES]);
    await expectSameAsTerminal(page, 1, ['n', ...ODD_LINES]);
    const echoes = await echoedLines(page);
    assert.equal(echoes[0].length, 255); // what the game reads of it
    assert.equal(echoes[1], '\u{1F409} a dragon');
    assert.equal(echoes[3], '^@^A^G^I'); // as a terminal echoes them
  });

  test('Enter sends an empty line, Esc clears the field, Up and Down recall lines', async () => {
    const { page } = await site.openGame(1);
    const field = page.getByLabel('Your answer');
    await playLines(page, ['n', 'i', '', 'l']);
    // The welcome's answer went with the welcome screen.
    assert.deepEqual(await echoedLines(page), ['i', '', 'l']);
    await field.press('ArrowUp');
    assert.equal(await field.inputValue(), 'l');
    await field.press('ArrowUp');
    assert.equal(await field.inputValue(), 'i');
    await field.press('ArrowDown');
    assert.equal(await field.inputValue(), 'l');
    await field.press('ArrowDown');
    assert.equal(await field.inputValue(), '');
    await field.pressSequentially('north');
    await field.press('Escape');
    assert.equal(await field.inputValue(), '');
  });

  test('a click on the screen puts the typing back in the field', async () => {
    const { page } = await site.openGame(1);
    await page.getByRole('button', { name: 'Map', exact: true }).focus();
    await page.locator('#screen').click();
    await page.keyboard.type('n');
    assert.equal(await page.getByLabel('Your answer').inputValue(), 'n');
    await page.keyboard.press('Enter');
    await waitForQuestion(page);
    assert.ok((await lastScreen(page)).startsWith(FIRST_ROOM));
  });
});

describe('autosave', () => {
  test('a reload restores the run where it was, and play goes on', async () => {
    const { page } = await site.openGame(9);
    const lines = randomSession(9, 120);
    await playLines(page, lines.slice(0, 60));
    const before = await page.locator('#screen').innerHTML();
    await page.reload();
    await waitForQuestion(page);
    assert.equal(await page.locator('#screen').innerHTML(), before);
    const field = page.getByLabel('Your answer');
    await field.press('ArrowUp');
    assert.equal(await field.inputValue(), lines.slice(0, 60).filter((line) => line !== '').at(-1));
    await field.fill('');
    await playLines(page, lines.slice(60));
    await expectSameAsTerminal(page, 9, lines);

    // Coming back later without the seed in the address goes on as well.
    await page.goto(site.url);
    await waitForQuestion(page);
    await expectSameAsTerminal(page, 9, lines);
  });

  // Records planted where pages before kept their single saved game, and
  // where this page keeps each run.
  const BAD_RECORDS = [
    ['not JSON at all', 'grimdelve.run', '{"format":1,"seed":', /damaged/],
    ['a record of the wrong shape', 'grimdelve.run', `{"format":1,"version":"${VERSION}","seed":-4,"lines":"n"}`, /damaged/],
    ['a line end inside a line', 'grimdelve:/:run:planted', `{"format":2,"version":"${VERSION}","fingerprint":"x","seed":4,"lines":["n\\nq"]}`, /damaged/],
    ['a text that is no saved game', 'grimdelve:/:run:planted', '{"format":3,"fingerprint":"x","updated":1,"game":"n\\n"}', /damaged/],
    ['a run of another version of the game', 'grimdelve:/:run:planted', '{"format":2,"version":"1.00","fingerprint":"x","seed":4,"lines":["n"]}', /another version/],
  ];
  for (const [name, key, stored, message] of BAD_RECORDS) {
    test(`${name}: a notice, and a new game begins`, async () => {
      const { page } = await site.open();
      await page.addInitScript(([key, record]) => {
        if (!sessionStorage.getItem('planted')) {
          localStorage.setItem(key, record);
          sessionStorage.setItem('planted', 'yes');
        }
      }, [key, stored]);
      await page.goto(site.url);
      await waitForQuestion(page);
      assert.match(await page.getByRole('status').textContent(), message);
      assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
      // The new run is saved beside whatever was kept.
      const runs = Object.values(await savedRuns(page));
      assert.ok(runs.some((run) => run.lines.length === 0 && run.version === VERSION), JSON.stringify(runs));
      const kept = await page.evaluate((key) => localStorage.getItem(key), key);
      assert.equal(kept !== null, /another version/.test(message.source), 'only another version\'s record is kept');
    });
  }

  const STORAGE_FAILURES = [
    ['unavailable', () => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The storage is off.', 'SecurityError'); },
      });
    }],
    ['full', () => {
      Storage.prototype.setItem = () => { throw new DOMException('The storage is full.', 'QuotaExceededError'); };
    }],
  ];
  const STORAGE_NOTICES = {
    unavailable: 'This browser will not keep your game. Play on: the game lasts as long as this tab.',
    full: "The browser's storage is full, so this game is not being saved. Play on.",
  };
  for (const [name, breakStorage] of STORAGE_FAILURES) {
    test(`play goes on when storage is ${name}, and the page says so once`, async () => {
      const { page } = await site.open();
      await page.addInitScript(breakStorage);
      await page.goto(`${site.url}?seed=1`);
      await playLines(page, ['n', 'i', 'l']);
      await chooseInMenu(page, 'Sound');
      const notices = await page.getByRole('status').locator('p').allTextContents();
      assert.deepEqual(notices, [STORAGE_NOTICES[name]]);
      await expectSameAsTerminal(page, 1, ['n', 'i', 'l']);
    });
  }
});

describe('starting again', () => {
  test('the button after the farewell starts a new run without a reload', async () => {
    const { page } = await site.openGame(1);
    await playLines(page, ['n', 'q', 'n']);
    await page.evaluate(() => { window.sameDocument = true; });
    await page.getByRole('button', { name: 'Start a new game' }).click();
    await waitForQuestion(page);
    assert.equal(await page.evaluate(() => window.sameDocument), true);
    assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
    assert.equal(new URL(page.url()).searchParams.has('seed'), false);
    await playLines(page, ['n', 'l']);
    assert.ok((await lastScreen(page)).startsWith(FIRST_ROOM));
    // The new run is the one a reload restores.
    const seed = await shownSeed(page);
    await page.reload();
    await waitForQuestion(page);
    await expectSameAsTerminal(page, seed, ['n', 'l']);
  });

  test('"New game" during play asks first', async () => {
    const { page } = await site.openGame(1);
    await playLines(page, ['n', 'i']);
    await chooseInMenu(page, 'New game');
    await page.getByRole('button', { name: 'Keep playing' }).click();
    assert.deepEqual(await echoedLines(page), ['i']);

    await chooseInMenu(page, 'New game');
    await page.getByRole('dialog').getByRole('button', { name: 'Start a new game' }).click();
    // The dialog closes first, and the new run starts after it.
    await page.getByRole('log').filter({ hasText: /^Welcome to GRIMDELVE/ }).waitFor();
    await waitForQuestion(page);
    assert.match(await page.locator('#screen').textContent(), /^Welcome to GRIMDELVE/);
    assert.deepEqual(await echoedLines(page), []);
    const seed = await shownSeed(page);
    await playLines(page, ['n']);
    await expectSameAsTerminal(page, seed, ['n']);
  });
});

describe('the controls', () => {
  test('everything works by keyboard alone', async () => {
    const { page } = await site.openGame(1);
    await page.keyboard.type('n');
    await page.keyboard.press('Enter');
    await waitForQuestion(page);
    // Back from the field to the screen, then to the Menu; in it, on to the
    // sound switch.
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'screen');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'menu-button');
    await page.keyboard.press('Enter');
    for (let i = 0; i < 15 && (await focused()) !== 'sound'; i += 1) await page.keyboard.press('Tab');
    assert.equal(await focused(), 'sound');
    await page.keyboard.press('Space');
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
    // The Menu closed with the choice and gave the keys back to its button;
    // again to "New game", which asks first, and Esc keeps the game.
    assert.equal(await focused(), 'menu-button');
    await page.keyboard.press('Enter');
    assert.equal(await focused(), 'new-game');
    await page.keyboard.press('Enter');
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement.id === 'typed');
    await page.keyboard.type('i');
    await page.keyboard.press('Enter');
    await waitForQuestion(page);
    assert.deepEqual(await echoedLines(page), ['i']);
  });
});
