// What every browser test needs: the built site served on 127.0.0.1, Debian's
// Chromium driven by playwright-core, the terminal game to compare with, and
// a page fixture that fails a test on any console error or outside request.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import { chromium } from 'playwright-core';

import { serveSite as serve } from '../serve.mjs';

const SOURCE_DIR = path.resolve(import.meta.dirname, '../..');
export const SITE_DIR = process.env.GRIMDELVE_SITE ?? path.join(SOURCE_DIR, 'build/web/site');
export const GAME = process.env.GRIMDELVE_GAME ?? path.join(SOURCE_DIR, 'build/release/grimdelve');
export const SCREENSHOT_DIR =
  process.env.GRIMDELVE_SCREENSHOTS ?? path.join(SOURCE_DIR, 'build/web/screenshots');
export const TRANSCRIPT_DIR = path.join(SOURCE_DIR, 'tests/transcripts');

// The version being built: CTest passes it; run by hand, it is read from where
// it is defined.
export const VERSION = process.env.GRIMDELVE_VERSION ??
  /project\(grimdelve VERSION ([0-9.]+)/.exec(readFileSync(path.join(SOURCE_DIR, 'CMakeLists.txt'), 'utf8'))[1];

// Seed 1: up through the caves and onto the burning sands without the shoes.
export const WALK_TO_THE_SANDS = ['n', 'n', 'n', 'w', 'w', 'n', 'u', 'e'];

// Whole games that the page must play as the terminal does: the seeded golden
// transcript, then games of chosen seeds and lines, short ones first.
export const WHOLE_GAMES = [
  { name: 'the quit transcript', ...transcript('quitAtOnce') },
  { name: 'a death on the sands, revival and a quit', seed: 1, lines: [...WALK_TO_THE_SANDS, 'y', 'x', 'q', 'n'] },
  { name: 'the story, a walk home and the farewell', seed: 3, lines: ['y', 'I am ready', 's', 'n'] },
  { name: 'help clears the screen', seed: 5, lines: ['n', 'h', 'anything', 'i', 'l'] },
  { name: 'a long session with the weapon menu', seed: 1, lines: randomSession(1, 400) },
  { name: 'a long session of encounters', seed: 7, lines: randomSession(7, 400) },
  { name: 'a long session with deaths and revivals', seed: 9, lines: randomSession(9, 400) },
];

export const DESKTOP = { width: 1280, height: 800 };
export const PHONE = { width: 390, height: 844 };

export const CHROMIUM = process.env.GRIMDELVE_CHROMIUM ?? '/usr/bin/chromium';

// The network is closed here, and Chromium's own connections would only be
// refused: none of them is started.
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The site on a free port of 127.0.0.1.
export function serveSite(dir = SITE_DIR) {
  return serve(dir);
}

// Playwright gives every launch a new, empty profile folder of its own.
export function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

// A new context (so a new, empty storage) whose pages record every console
// error and page error, and which fails on a request that allowed(url)
// refuses; the test's afterEach checks the problems. Other options go to
// the context (colorScheme, hasTouch, deviceScaleFactor and the like).
// Its browser promises to keep the page's storage, as a browser does for an
// installed app; a test of a browser that does not passes storageLasts:
// false, and hears what Chromium answers a private window.
// newPage() opens one more tab of it.
export async function openContext(browser, { viewport = DESKTOP, allowed, storageLasts = true, ...contextOptions } = {}) {
  const context = await browser.newContext({ viewport, ...contextOptions });
  if (storageLasts) {
    await context.addInitScript(() => {
      // Only a secure context has a storage manager.
      if (globalThis.StorageManager) StorageManager.prototype.persist = async () => true;
    });
  }
  const problems = [];
  const requests = [];
  context.on('request', (request) => {
    requests.push(request.url());
    if (!allowed(request.url())) problems.push(`request from elsewhere: ${request.url()}`);
  });
  const newPage = async () => {
    const page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('crash', () => problems.push('the page crashed'));
    return page;
  };
  return { context, problems, requests, newPage };
}

// A new context with one page; see openContext.
export async function openPage(browser, options = {}) {
  const fixture = await openContext(browser, options);
  return { ...fixture, page: await fixture.newPage() };
}

export function sameOrigin(siteUrl) {
  return (url) => url.startsWith(siteUrl);
}

// Chromium started once for a file's tests. The windows and pages a test
// opens through it are closed after the test, and any problem they had
// fails it.
export function chromiumForTests() {
  let browser = null;
  let opened = [];
  before(async () => {
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
  });
  afterEach(async () => {
    for (const { context, problems } of opened) {
      await context.close();
      assert.deepEqual(problems, [], 'the page had problems');
    }
    opened = [];
  });
  const kept = (fixture) => {
    opened.push(fixture);
    return fixture;
  };
  return {
    // A window (a context: its own storage); see openContext.
    openWindow: async (options) => kept(await openContext(browser, options)),
    // A window with one tab; see openPage.
    openPage: async (options) => kept(await openPage(browser, options)),
  };
}

// The built site served for a file's tests in Chromium, its windows allowed
// to ask only the site unless told otherwise.
export function siteInChromium() {
  const tabs = chromiumForTests();
  let server = null;
  before(async () => {
    server = await serveSite();
  });
  after(async () => {
    await server?.close();
  });
  const site = {
    get url() {
      return server.url;
    },
    openWindow: (options = {}, allowed = sameOrigin(server.url)) => tabs.openWindow({ allowed, ...options }),
    open: (options = {}) => tabs.openPage({ allowed: sameOrigin(server.url), ...options }),
    // A window with one tab at the game of this seed, once it asks its
    // first question; see openPage.
    openGame: async (seed, options = {}) => {
      const fixture = await site.open(options);
      await fixture.page.goto(`${server.url}?seed=${seed}`);
      await waitForQuestion(fixture.page);
      return fixture;
    },
  };
  return site;
}

// A new tab of the window at this address, once it asks its first question.
export async function openTab(window, address) {
  const page = await window.newPage();
  await page.goto(address);
  await waitForQuestion(page);
  return page;
}

// The screen as text, without the echoed lines: each <kbd> and the line end
// after it. The pipe's output, bells taken out, must end with exactly this.
export function screenWithoutEchoes(page) {
  return page.locator('#screen').evaluate((screen) => {
    let text = '';
    let afterEcho = false;
    for (const pre of screen.children) {
      for (const node of pre.childNodes) {
        if (node.nodeName === 'KBD') {
          afterEcho = true;
          continue;
        }
        let data = node.textContent;
        if (afterEcho) {
          if (!data.startsWith('\n')) throw new Error('an echoed line has no line end after it');
          data = data.slice(1);
          afterEcho = false;
        }
        text += data;
      }
    }
    return text;
  });
}

// The lines echoed on the screen since the last clear, as shown: without
// the words that tell a reader the line is theirs.
export function echoedLines(page) {
  return page.locator('#screen > pre:last-child kbd').evaluateAll((kbds) =>
    kbds.map((kbd) => [...kbd.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.data).join('')));
}

// The screen since the last clear, as text, as it is shown: without the
// words that only a reader hears.
export function lastScreen(page) {
  return page.locator('#screen > pre:last-child').evaluate((screen) => {
    const shown = screen.cloneNode(true);
    for (const hidden of shown.querySelectorAll('.visually-hidden')) hidden.remove();
    return shown.textContent;
  });
}

// Waits until the game asks its next question, or the program has ended.
export async function waitForQuestion(page) {
  await page.locator('#screen[aria-busy="false"]').waitFor();
}

export function programHasEnded(page) {
  return page.locator('#ended').isVisible();
}

// Types one line into the field and presses Enter, as a player does.
export async function typeLine(page, line) {
  const field = page.getByLabel('Your answer');
  await field.fill(line);
  await field.press('Enter');
}

// Answers one question after another; stops early if the program ends.
export async function playLines(page, lines) {
  for (const line of lines) {
    await waitForQuestion(page);
    if (await programHasEnded(page)) return;
    await typeLine(page, line);
  }
  await waitForQuestion(page);
}

// A long session of plausible answers and some nonsense, the same for the
// same number: commands, yes and no, weapons, choices at the dragon, empty
// lines. It never quits, but a "n" at the play-again question may end it.
export function randomSession(seed, count) {
  const ANSWERS = [
    ...'nnnssseeewwwuudd', ...'iigggttrlh', ...'yyyynnaaarri', '1', '2', '3', '4', '2 sword',
    '', 'x', 'go north', 'Y', '$2',
  ];
  let state = seed >>> 0;
  const next = () => {
    // mulberry32: small, and the same in every JavaScript engine
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  return Array.from({ length: count }, () => ANSWERS[Math.floor(next() * ANSWERS.length)]);
}

// What `grimdelve --seed N` prints for these typed lines through a pipe,
// bells taken out.
export function terminalGame(seed, lines) {
  const result = runTerminal(['--seed', String(seed)], lines);
  if (result.status !== 0) throw new Error(`${GAME} exited with ${result.status}: ${result.stderr}`);
  return result.stdout;
}

// The terminal game with these arguments and typed lines: its exit status,
// and its output with the bells taken out.
export function runTerminal(args, lines) {
  const input = lines.map((line) => line + '\n').join('');
  const result = spawnSync(GAME, args, { input, maxBuffer: 256 << 20 });
  // A game that refuses its arguments exits before it reads: the input it
  // never took is no fault.
  const unread = result.error?.code === 'EPIPE' && result.status !== null;
  if (result.error && !unread) throw new Error(`${GAME} could not be run: ${result.error.message}`);
  return {
    status: result.status,
    stdout: result.stdout.toString('utf8').replaceAll('\x07', ''),
    stderr: result.stderr.toString('utf8'),
  };
}

// The page's screen, its scrollback included, must be the end of what the
// terminal game prints for the same seed and lines.
export async function expectSameAsTerminal(page, seed, lines) {
  // A game still asking on the page ended in the terminal when its input
  // closed, which ends the open line there.
  const tail = (await programHasEnded(page)) ? '' : '\n';
  const screen = await screenWithoutEchoes(page);
  const terminal = terminalGame(seed, lines);
  assert.ok(screen.length > 0, 'the screen is empty');
  assert.ok(terminal.endsWith(screen + tail),
    `the screen is not the end of the terminal's output\n--- screen ---\n${screen.slice(-1500)}` +
    `\n--- terminal ---\n${terminal.slice(-1500)}`);
}

// The typed lines of a golden transcript and its seed, when it has one.
export function transcript(name) {
  const [, ...rest] = readFileSync(path.join(TRANSCRIPT_DIR, `${name}.in`), 'utf8').split('\n');
  const seedLine = rest.shift();
  const seed = /^seed ([0-9]+)$/.exec(seedLine);
  if (rest.at(-1) === '') rest.pop();
  return { seed: seed ? Number(seed[1]) : null, lines: rest };
}

export async function screenshot(page, name) {
  mkdirSync(SCREENSHOT_DIR, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, `${name}.png`) });
}

// The text of a saved game's file: its header, then each typed line.
export function savedGameText(seed, lines) {
  return `GRIMDELVE saved game, format 1\nversion ${VERSION}\nseed ${seed}\n` + lines.map((line) => `${line}\n`).join('');
}

// Opens the Menu, where the page's controls are, unless it is open already.
export async function openMenu(page) {
  const button = page.locator('#menu-button');
  if ((await button.getAttribute('aria-expanded')) !== 'true') await button.click();
  await page.locator('#controls').waitFor();
}

// Opens the Menu and clicks its control of this role and name.
export async function chooseInMenu(page, name, role = 'button') {
  await openMenu(page);
  await page.locator('#controls').getByRole(role, { name, exact: true }).click();
}

// Opens the Endings dialog from the Menu and waits until it is shown (the
// page fetches its drawing when first asked); the dialog's locator.
export async function openEndings(page) {
  await chooseInMenu(page, 'Endings');
  const dialog = page.getByRole('dialog', { name: 'Endings' });
  await dialog.waitFor();
  return dialog;
}

// Opens this file with the page's button, through the browser's file picker.
export async function openFromPicker(page, file) {
  await openMenu(page);
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Open a saved game' }).click(),
  ]);
  await chooser.setFiles(file);
}

// The saved runs of the page's place, by their ids, parsed; a record that
// holds its saved game's text is given with the version, seed and typed
// lines in that text as well.
export async function savedRuns(page) {
  const texts = await page.evaluate(() => {
    const runs = {};
    for (const key of Object.keys(localStorage)) {
      const match = /^grimdelve:.*:run:(.+)$/.exec(key);
      if (match) runs[match[1]] = localStorage.getItem(key);
    }
    return runs;
  });
  return Object.fromEntries(Object.entries(texts).map(([id, text]) => [id, readRecord(text)]));
}

// A stored record, parsed, with the game in its text read as above.
export function readRecord(text) {
  const record = JSON.parse(text);
  return typeof record.game === 'string' ? { ...record, ...readSavedGameText(record.game) } : record;
}

// The version, seed and typed lines of a saved game's text, each line as the
// page keeps it: escaped bytes back as they were, and any byte of no UTF-8
// character as the page's string holds it, U+DC00 plus the byte.
export function readSavedGameText(text) {
  const [, version, seed, ...lines] = text.split('\n');
  lines.pop();
  const bytesOf = (line) => {
    const bytes = [];
    for (const [, hex, backslash, character] of line.matchAll(/\\x([0-9A-F]{2})|(\\\\)|([^\\])/gsu)) {
      if (hex !== undefined) bytes.push(Number.parseInt(hex, 16));
      else bytes.push(...new TextEncoder().encode(backslash === undefined ? character : '\\'));
    }
    return bytes;
  };
  return {
    version: version.slice('version '.length), seed: Number(seed.slice('seed '.length)),
    lines: lines.map((line) => pageString(bytesOf(line))),
  };
}

// Bytes as the page's string: each UTF-8 character as itself, every other
// byte as U+DC00 plus the byte.
function pageString(bytes) {
  const decoder = new TextDecoder('utf-8', { fatal: true });
  let text = '';
  for (let at = 0; at < bytes.length;) {
    const lead = bytes[at];
    const length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    let character = null;
    try {
      if (length > 0) character = decoder.decode(new Uint8Array(bytes.slice(at, at + length)));
    } catch {
      character = null;
    }
    if (character === null || at + length > bytes.length) {
      text += String.fromCharCode(0xdc00 + lead);
      at += 1;
    } else {
      text += character;
      at += length;
    }
  }
  return text;
}

// Everything the page keeps in the browser: both storages, every byte.
export function storageOf(page) {
  return page.evaluate(() => JSON.stringify([localStorage, sessionStorage].map((storage) =>
    Object.keys(storage).sort().map((key) => [key, storage.getItem(key)]))));
}

// The seed of the game the page shows.
export async function shownSeed(page) {
  return Number(await page.locator('#seed').textContent());
}

export function temporaryFolder() {
  const dir = mkdtempSync(path.join(tmpdir(), 'grimdelve-web-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// What axe-core finds on the page by the WCAG 2.2 AA rules and its best
// practices, one line for each rule broken.
export async function axeViolations(page) {
  await page.evaluate(AXE_SOURCE);
  return page.evaluate(async () => {
    const results = await globalThis.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}
