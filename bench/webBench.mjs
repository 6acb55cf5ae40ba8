// The web page's benchmark; bench/web builds the page and runs this.

import { copyFileSync, cpSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  SITE_DIR,
  launchChromium,
  randomSession,
  savedGameText,
  serveSite,
  terminalGame,
} from '../web/tests/support.mjs';

const ROUNDS = Number(process.argv[2] ?? 21);
const RESTORED_LINES = 1000;
// The long run: restored a few times, then answered line by line.
const LONG_RUN_LINES = 100_000;
const LONG_RUN_ROUNDS = 5;
const ANSWERED_LINES = 20;
const PLAIN_DIR = path.resolve(import.meta.dirname, '../build/web/bench-plain');
const FIRST_QUESTION = 'grimdelve-first-question';

function kib(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The files of the site: everything but the offline copy and the icons.
// A module that the page's script imports only when a player asks for what
// it does (the code for a phone's camera) is named by no file but the
// script: a visit loads it then, and the first visit's weight leaves it out.
function pageFiles() {
  const names = readdirSync(SITE_DIR, { withFileTypes: true })
    .filter((entry) => entry.isFile() && entry.name !== 'grimdelve.html')
    .map((entry) => entry.name)
    .sort();
  const page = readFileSync(path.join(SITE_DIR, 'index.html'), 'utf8');
  return names.map((name) => ({ name, onDemand: name.endsWith('.js') && name !== 'sw.js' && !page.includes(name) }));
}

function measureWeight() {
  let raw = 0;
  let gzipped = 0;
  let later = 0;
  console.log('Page weight (gzip -9):');
  for (const { name, onDemand } of pageFiles()) {
    const bytes = readFileSync(path.join(SITE_DIR, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    if (onDemand) {
      later += packed;
    } else {
      raw += bytes.length;
      gzipped += packed;
    }
    console.log(`  ${name.padEnd(16)} ${kib(bytes.length).padStart(10)} ${kib(packed).padStart(10)}` +
      `${onDemand ? '   on demand' : ''}`);
  }
  console.log(`  ${'all a visit loads'.padEnd(16)} ${kib(raw).padStart(10)} ${kib(gzipped).padStart(10)}` +
    '   target: at most 60 KiB');
  console.log(`  ${'and on demand'.padEnd(16)} ${''.padStart(10)} ${kib(later).padStart(10)}`);
  const single = path.join(SITE_DIR, 'grimdelve.html');
  try {
    const bytes = readFileSync(single);
    console.log(`Offline single file grimdelve.html: ${kib(bytes.length)}, ` +
      `gzipped ${kib(gzipSync(bytes, { level: 9 }).length)}   target: at most 96 KiB gzipped`);
  } catch {
    // Built only where the web build writes it.
  }
}

// Two plain pages of the same bytes, with no script: one document as large
// as the page's files together, and the page's own files loaded as they are
// (the stylesheet as a stylesheet, the scripts and the .wasm fetched as data
// and never run) by a document as large as index.html, which registers the
// page's own service worker, so that a second visit is served as the game's.
function writePlainPages(siteFiles) {
  // Like for like: the plain pages load the files that a visit loads, not
  // those fetched on demand, which the service worker keeps all the same.
  const files = siteFiles.filter((file) => !file.onDemand).map((file) => file.name);
  const pad = (head, tail, bytes) => {
    const line = 'The quick brown fox jumps over the lazy dog. 0123456789 abcdefghijklmnopqrstuvwxyz\n';
    const fill = line.repeat(Math.ceil(bytes / line.length) + 1);
    return head + fill.slice(0, Math.max(0, bytes - head.length - tail.length)) + tail;
  };
  const total = files.reduce((sum, name) => sum + statSync(path.join(SITE_DIR, name)).size, 0);
  const head = '<!doctype html><html lang="en"><meta charset="utf-8"><title>plain</title>';
  mkdirSync(path.join(PLAIN_DIR, 'one'), { recursive: true });
  writeFileSync(path.join(PLAIN_DIR, 'one/index.html'), pad(head + '<pre>', '</pre></html>', total));

  const sameFiles = path.join(PLAIN_DIR, 'same-files');
  mkdirSync(sameFiles, { recursive: true });
  const fetched = files.filter((name) => name !== 'index.html' && name !== 'sw.js');
  const links = fetched.map((name) => name.endsWith('.css')
    ? `<link rel="stylesheet" href="${name}">`
    : `<link rel="preload" as="fetch" crossorigin href="${name}">`).join('') +
    '<script src="register.js" defer></script>';
  for (const { name } of siteFiles) {
    if (name !== 'index.html') copyFileSync(path.join(SITE_DIR, name), path.join(sameFiles, name));
  }
  cpSync(path.join(SITE_DIR, 'icons'), path.join(sameFiles, 'icons'), { recursive: true });
  writeFileSync(path.join(sameFiles, 'register.js'), "navigator.serviceWorker.register('sw.js');\n");
  writeFileSync(path.join(PLAIN_DIR, 'same-files/index.html'),
    pad(head + links + '<pre>', '</pre></html>', statSync(path.join(SITE_DIR, 'index.html')).size));
}

// A saved run, as the page at the site's root keeps it.
function savedRecord(seed, lines) {
  const page = readFileSync(path.join(SITE_DIR, 'index.html'), 'utf8');
  const fingerprint = /<meta name="grimdelve-game" content="([^"]*)"/.exec(page)[1];
  return { format: 3, fingerprint, updated: Date.now(), game: savedGameText(seed, lines) };
}

function plant(page, record) {
  return page.addInitScript((text) => localStorage.setItem('grimdelve:/:run:bench', text), JSON.stringify(record));
}

// A run that never ends by itself: no "n", so no play-again is ever refused.
function endlessRun(seed, count) {
  const lines = randomSession(seed, count * 2).filter((line) => !/^n/i.test(line)).slice(0, count);
  if (/I hope you enjoyed yourself!|I don't blame you for stopping\./.test(terminalGame(seed, lines))) {
    throw new Error('the restored run ends the program');
  }
  return lines;
}

// Milliseconds from navigation to the page's mark (or its load event), on a
// first visit in a new browser context and, with visits > 1, on a second
// visit in the same context: the game's page then comes from its service
// worker, a plain page from the browser's cache.
async function timeLoads(browser, url, { mark, record, visits = 1 } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (record) await plant(page, record);
  const times = [];
  for (let visit = 0; visit < visits; visit += 1) {
    if (visit > 0) await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.goto(url);
    if (mark) {
      await page.locator('#screen[aria-busy="false"]').waitFor();
      times.push(await page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark));
      if (record && (await page.locator('kbd').count()) === 0) {
        throw new Error('the saved run was not restored');
      }
    } else {
      await page.waitForLoadState('load');
      times.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    }
  }
  await context.close();
  return times;
}

async function measureTimes(browser) {
  writePlainPages(pageFiles());
  const site = await serveSite(SITE_DIR);
  const plain = await serveSite(PLAIN_DIR);

  const seed = 9;
  const record = savedRecord(seed, endlessRun(seed, RESTORED_LINES));

  const times = { one: [], sameFiles: [], sameFilesAgain: [], game: [], gameAgain: [], restore: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    [times.one[round]] = await timeLoads(browser, `${plain.url}one/index.html`);
    [times.sameFiles[round], times.sameFilesAgain[round]] =
      await timeLoads(browser, `${plain.url}same-files/index.html`, { visits: 2 });
    [times.game[round], times.gameAgain[round]] =
      await timeLoads(browser, `${site.url}?seed=${seed}`, { mark: FIRST_QUESTION, visits: 2 });
    [times.restore[round]] = await timeLoads(browser, site.url, { mark: FIRST_QUESTION, record });
  }
  await site.close();
  await plain.close();

  // The median, and the best load, which other work on the machine disturbs least.
  const ms = (value) => `${value.toFixed(1)} ms`;
  // The machine's speed drifts from minute to minute; the game's load and the
  // plain page's of one round share its state, so the median of each round's
  // own ratio shows how much of the spread is drift.
  const roundRatios = (game, plain) => median(game.map((time, round) => time / plain[round])).toFixed(2);
  console.log(`median of the ${ROUNDS} rounds' own ratios: first visit ` +
    `${roundRatios(times.game, times.sameFiles)}, second visit ${roundRatios(times.gameAgain, times.sameFilesAgain)}`);
  for (const [label, pick] of [['median', median], ['best', (values) => Math.min(...values)]]) {
    const [one, sameFiles, sameFilesAgain, game, gameAgain, restore] = [
      times.one, times.sameFiles, times.sameFilesAgain, times.game, times.gameAgain, times.restore,
    ].map(pick);
    console.log(`${label} of ${ROUNDS} loads:`);
    console.log(`  first visit, navigation to the first question: ${ms(game)}; plain page of the same ` +
      `files unrun: ${ms(sameFiles)}; ratio ${(game / sameFiles).toFixed(2)}   target: at most 1.4`);
    console.log(`  second visit, by the service worker: ${ms(gameAgain)}; the plain page again: ` +
      `${ms(sameFilesAgain)}; ratio ${(gameAgain / sameFilesAgain).toFixed(2)}   target: at most 1.15`);
    console.log(`  plain page, one document of the same bytes: ${ms(one)}; ratio ${(game / one).toFixed(2)}`);
    console.log(`  restoring ${RESTORED_LINES} typed lines: ${ms(restore)}; ` +
      `a new game's start: ${ms(game)}; ratio ${(restore / game).toFixed(2)}   target: at most 1.8`);
  }
}

// A run of a hundred thousand typed lines: the time from navigation to its
// question, then how long each of the next lines takes to be answered.
async function measureLongRun(browser) {
  const site = await serveSite(SITE_DIR);
  const seed = 9;
  const record = savedRecord(seed, endlessRun(seed, LONG_RUN_LINES));
  const restores = [];
  const answers = [];
  for (let round = 0; round < LONG_RUN_ROUNDS; round += 1) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await plant(page, record);
    await page.goto(site.url);
    await page.locator('#screen[aria-busy="false"]').waitFor({ timeout: 120_000 });
    restores.push(await page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, FIRST_QUESTION));
    const field = page.getByLabel('Your answer');
    const typed = randomSession(round, ANSWERED_LINES * 2).filter((line) => !/^n/i.test(line));
    for (const line of typed.slice(0, ANSWERED_LINES)) {
      await field.fill(line);
      answers.push(await page.evaluate(() => new Promise((resolve) => {
        const screen = document.getElementById('screen');
        const start = performance.now();
        new MutationObserver((changes, observer) => {
          if (screen.getAttribute('aria-busy') === 'false') {
            observer.disconnect();
            resolve(performance.now() - start);
          }
        }).observe(screen, { attributes: true, attributeFilter: ['aria-busy'] });
        document.getElementById('typing').requestSubmit();
      })));
    }
    await context.close();
  }
  await site.close();
  const ms = (value) => `${value.toFixed(0)} ms`;
  console.log(`restoring ${LONG_RUN_LINES.toLocaleString('en')} typed lines, ${LONG_RUN_ROUNDS} loads: ` +
    `median ${ms(median(restores))}, worst ${ms(Math.max(...restores))}   target: at most 700 ms`);
  console.log(`then answering a line, ${answers.length} lines: median ${ms(median(answers))}, ` +
    `worst ${ms(Math.max(...answers))}   target: at most 100 ms`);
}

const browser = await launchChromium();
try {
  measureWeight();
  await measureTimes(browser);
  await measureLongRun(browser);
} finally {
  await browser.close();
}
