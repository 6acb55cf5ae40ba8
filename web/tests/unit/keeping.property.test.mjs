// Whatever happens to a browser, no game a player typed into is lost without
// the player being told first. fast-check drives the page's rules (its first-run
// rule, runs and saving, through browserModel.mjs) through random sequences of tabs
// opened, reloaded, duplicated and closed (one by one or with the browser),
// lines typed, links followed, crowds of played games left at once (more
// than are kept), games finished, releases of another game, storage filling and freeing, and
// records of other formats appearing; the invariant is checked after every
// step, and a failing sequence is shrunk to its shortest form.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import fc from 'fast-check';

import { newBrowser, openTab } from './browserModel.mjs';
import { recordLines, settle } from './fakes.mjs';

const KEY = (id) => `grimdelve:/:run:${id}`;

// Tabs come and go most; releases, full storage and strange records now and then.
const STEP = fc.oneof(
  { weight: 4, arbitrary: fc.record({ op: fc.constant('open'), link: fc.option(fc.nat(4), { nil: null, freq: 3 }), linkWins: fc.boolean() }) },
  { weight: 6, arbitrary: fc.record({ op: fc.constantFrom('type', 'type', 'reload', 'duplicate', 'close', 'close', 'finish'), tab: fc.nat(3) }) },
  { weight: 2, arbitrary: fc.record({ op: fc.constantFrom('closeAll', 'release', 'fill', 'free', 'foreign', 'crowd') }) },
);

// Replays steps on a fresh browser, checking the invariant after each one;
// throws on the first broken promise, else gives every notice shown.
async function play(steps) {
  const browser = newBrowser();
  const tabs = [];
  const games = new Map(); // run id -> { seed, lines, finished, toldFull }
  const told = []; // every notice any tab showed

  const track = (tab) => {
    tabs.push(tab);
    const game = games.get(tab.run.id) ?? { seed: tab.run.seed, lines: [], finished: false, toldFull: false };
    game.lines = [...tab.run.lines];
    games.set(tab.run.id, game);
  };
  const open = async (options) => {
    const tab = await openTab(browser, options);
    // Two tabs never play one game, not even for a moment.
    assert.ok(tab.heldItsLock, `tab played ${tab.run.id} without its lock after ${JSON.stringify(steps)}`);
    told.push(...tab.notices);
    track(tab);
    return tab;
  };
  const tabAt = (index) => tabs[index % tabs.length];
  const closeTab = async (tab) => {
    tab.close();
    tabs.splice(tabs.indexOf(tab), 1);
    await settle();
  };
  const type = (tab) => {
    const game = games.get(tab.run.id);
    tab.type('n');
    // Told by the page's own saving, not taken for told.
    if (tab.toldFull()) game.toldFull = true;
    game.lines.push('n');
  };

  for (const step of steps) {
    if (step.op === 'open') {
      const seeds = [...games.values()].map((game) => game.seed);
      const wanted = step.link === null ? null : (seeds[step.link] ?? 900 + step.link);
      await open({ wanted, linkWins: step.linkWins });
    } else if (step.op === 'closeAll') {
      // The browser closed, and opened again later.
      for (const tab of [...tabs]) await closeTab(tab);
    } else if (step.op === 'release') {
      browser.fingerprint = `${browser.fingerprint}+`;
    } else if (step.op === 'fill') {
      browser.local.quota = [...browser.local.items].reduce((sum, [k, v]) => sum + k.length + v.length, 0);
    } else if (step.op === 'free') {
      browser.local.quota = Infinity;
    } else if (step.op === 'crowd') {
      const crowd = [];
      for (let i = 0; i < 5; i += 1) crowd.push(await open({}));
      for (const tab of crowd) type(tab);
      for (const tab of crowd) await closeTab(tab);
    } else if (step.op === 'foreign') {
      browser.local.items.set(KEY(`foreign${browser.ids}`), JSON.stringify({ format: 7, anything: [1] }));
    } else if (tabs.length > 0) {
      const tab = tabAt(step.tab);
      const game = games.get(tab.run.id);
      if (step.op === 'type') {
        type(tab);
      } else if (step.op === 'finish') {
        tab.finish();
        game.finished = true;
        await closeTab(tab);
      } else if (step.op === 'close') {
        await closeTab(tab);
      } else if (step.op === 'reload' || step.op === 'duplicate') {
        const session = step.op === 'reload' ? tab.session : tab.session.copy();
        if (step.op === 'reload') await closeTab(tab);
        await open({ session });
      }
    }
    await settle();
    for (const tab of tabs) told.push(...tab.notices.splice(0));
    checkNothingLost(browser, games, told, steps);
  }
  return told;
}

function checkNothingLost(browser, games, told, steps) {
  for (const [id, game] of games) {
    if (game.finished || game.lines.length === 0) continue;
    const text = browser.local.getItem(KEY(id));
    const named = told.some((notice) => notice.includes(`seed ${game.seed})`));
    if (text === null) {
      assert.ok(named || game.toldFull, `game ${id} (seed ${game.seed}) vanished untold after ${JSON.stringify(steps)}`);
      continue;
    }
    const kept = recordLines(text);
    assert.deepEqual(kept, game.lines.slice(0, kept.length), `game ${id} holds lines it was never typed`);
    if (kept.length < game.lines.length) assert.ok(game.toldFull, `game ${id} lost moves untold`);
  }
}

test('no sequence of tabs, links, releases and full storage loses a played game untold', async () => {
  let dropped = 0;
  await fc.assert(fc.asyncProperty(fc.array(STEP, { minLength: 5, maxLength: 40, size: 'max' }), async (steps) => {
    dropped += (await play(steps)).filter((notice) => notice.startsWith('An old game')).length;
  }), { numRuns: 1000 });
  // The sequences reach the one way a played game may go: told, by name.
  assert.ok(dropped > 0, 'no sequence dropped a played game');
});

// Sequences the property found once, kept as cases.
test('found sequences stay mended', async () => {
  const CASES = [
    // Three empty tabs beside a played one used to push it out.
    [{ op: 'open', link: null, linkWins: false }, { op: 'type', tab: 0 },
      { op: 'open', link: null, linkWins: false }, { op: 'open', link: null, linkWins: false },
      { op: 'open', link: null, linkWins: false }, { op: 'close', tab: 1 }, { op: 'close', tab: 1 },
      { op: 'close', tab: 1 }, { op: 'close', tab: 0 }, { op: 'open', link: null, linkWins: false }],
    [{ op: 'open', link: null, linkWins: false }, { op: 'type', tab: 0 },
      { op: 'open', link: null, linkWins: false }, { op: 'open', link: null, linkWins: false },
      { op: 'open', link: null, linkWins: false }, { op: 'closeAll' }, { op: 'open', link: null, linkWins: false }],
    // Pruning kept two runs besides the one chosen, counting empty ones.
    [{ op: 'open', link: null, linkWins: false }, { op: 'open', link: null, linkWins: false }, { op: 'type', tab: 1 },
      { op: 'open', link: null, linkWins: false }, { op: 'type', tab: 0 }, { op: 'close', tab: 0 },
      { op: 'close', tab: 0 }, { op: 'close', tab: 0 }, { op: 'open', link: 1, linkWins: true },
      { op: 'reload', tab: 0 }, { op: 'closeAll' }, { op: 'open', link: null, linkWins: false },
      { op: 'closeAll' }, { op: 'type', tab: 0 }, { op: 'type', tab: 0 }],
  ];
  for (const steps of CASES) await play(steps);
});
