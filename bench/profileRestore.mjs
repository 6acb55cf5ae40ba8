// Profiles restoring a long saved run in Chromium through its DevTools
// protocol, to find the restore's hot path before changing it: the
// functions with the most time of their own, the time the page sat idle
// once its script ran, and the page's functions with the most time on the
// stack. Not a test. After bench/web has built the site (or with another
// site in GRIMDELVE_SITE):
//   node bench/profileRestore.mjs [LINES]

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { SITE_DIR, launchChromium, randomSession, savedGameText, serveSite } from '../web/tests/support.mjs';

const LINES = Number(process.argv[2] ?? 100_000);

const page0 = readFileSync(path.join(SITE_DIR, 'index.html'), 'utf8');
const fingerprint = /<meta name="grimdelve-game" content="([^"]*)"/.exec(page0)[1];
// No "n": the run never ends the program by itself.
const lines = randomSession(9, LINES * 2).filter((line) => !/^n/i.test(line)).slice(0, LINES);
// The record as the page keeps it: the saved game's text.
const record = { format: 3, fingerprint, updated: Date.now(), game: savedGameText(9, lines) };

const browser = await launchChromium();
const site = await serveSite(SITE_DIR);
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript((text) => localStorage.setItem('grimdelve:/:run:bench', text), JSON.stringify(record));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await page.goto(site.url);
  await page.locator('#screen[aria-busy="false"]').waitFor({ timeout: 120_000 });
  const { profile } = await cdp.send('Profiler.stop');
  const restored = await page.evaluate(() => performance.getEntriesByName('grimdelve-first-question')[0].startTime);
  console.log(`restored ${LINES} lines in ${restored.toFixed(0)} ms`);

  // Self time per function, from the samples.
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const { callFrame } = byId.get(id);
    const name = `${callFrame.functionName || '(anonymous)'} ${path.basename(callFrame.url)}:${callFrame.lineNumber + 1}`;
    self.set(name, (self.get(name) ?? 0) + (deltas[i + 1] ?? 0) / 1000);
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log(`sampled ${total.toFixed(0)} ms; most self time:`);
  for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${ms.toFixed(1).padStart(8)} ms ${(100 * ms / total).toFixed(1).padStart(5)}%  ${name}`);
  }
  // Idle time once the game has begun replaying (its first resume) to the
  // end: the page waiting between slices rather than working.
  let clock = profile.startTime;
  let began = null;
  let idle = 0;
  let idleStretches = 0;
  let wasIdle = false;
  profile.samples.forEach((id, i) => {
    clock += deltas[i];
    const name = byId.get(id).callFrame.functionName;
    if (began === null && name !== '(idle)' && name !== '(program)' && byId.get(id).callFrame.url.endsWith('.js')) began = clock;
    if (began === null) return;
    const isIdle = name === '(idle)';
    if (isIdle) idle += (deltas[i + 1] ?? 0) / 1000;
    if (isIdle && !wasIdle) idleStretches += 1;
    wasIdle = isIdle;
  });
  console.log(`from the page's script on: ${((clock - began) / 1000).toFixed(0)} ms, ` +
    `idle ${idle.toFixed(0)} ms in ${idleStretches} stretches`);

  // Time with each function on the stack, for the page's own functions.
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const inclusive = new Map();
  profile.samples.forEach((id, i) => {
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const { callFrame } = byId.get(at);
      if (!callFrame.url.endsWith('.js')) continue;
      const name = `${callFrame.functionName || '(anonymous)'}:${callFrame.lineNumber + 1}:${callFrame.columnNumber + 1}`;
      seen.add(name);
    }
    for (const name of seen) inclusive.set(name, (inclusive.get(name) ?? 0) + (deltas[i + 1] ?? 0) / 1000);
  });
  console.log("most time with the function on the stack (the page's script):");
  for (const [name, ms] of [...inclusive].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
    console.log(`  ${ms.toFixed(1).padStart(8)} ms  ${name}`);
  }
  await context.close();
} finally {
  await site.close();
  await browser.close();
}
