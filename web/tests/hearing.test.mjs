// The page as a screen reader hears it, through a model of one
// (@guidepup/virtual-screen-reader, pinned): each screen and each answer's
// text heard once, the question last; the field named by the question; the
// tombstone by its words; the game's last words before the focus moves; a
// reload that says only where the game stands; and a notice of the page's
// own once.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { before, describe, test } from 'node:test';

import { playLines, siteInChromium, waitForQuestion, WALK_TO_THE_SANDS } from './support.mjs';

const site = siteInChromium();
let reader = '';

// The model's browser build, as one classic script that starts it on the
// page's body as soon as there is one, before the page's own script runs.
before(() => {
  const entry = createRequire(import.meta.url).resolve('@guidepup/virtual-screen-reader/browser.js');
  const bundle = execFileSync('esbuild', [entry, '--bundle', '--format=iife', '--global-name=VirtualScreenReader',
    '--log-level=warning'], { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  reader = `${bundle}
window.reader = VirtualScreenReader.virtual;
new MutationObserver((_, seen) => {
  if (!document.body) return;
  seen.disconnect();
  window.readerReady = window.reader.start({ container: document.body });
}).observe(document, { childList: true, subtree: true });`;
});

// A tab that a screen reader listens to. The model is put in by the test, so
// the page's policy is set aside for it: the page's own code is unchanged.
async function listeningTab(address) {
  const window = await site.openWindow({ bypassCSP: true });
  await window.context.addInitScript(reader);
  const page = await window.newPage();
  await page.goto(address);
  await waitForQuestion(page);
  return page;
}

// What the reader has said since it was last asked, as it says it.
async function heard(page) {
  await page.waitForTimeout(100); // the model hears a change a task after it
  return page.evaluate(async () => {
    await window.readerReady;
    const said = await window.reader.spokenPhraseLog();
    await window.reader.clearSpokenPhraseLog();
    return said;
  });
}

const times = (said, words) => said.filter((phrase) => phrase.includes(words)).length;

describe('what a screen reader hears', () => {
  test('the welcome once, and the field named by its question', async () => {
    const page = await listeningTab(`${site.url}?seed=3`);
    const said = await heard(page);
    assert.equal(times(said, 'Welcome to GRIMDELVE'), 1, said.join('\n'));
    assert.ok(said.some((phrase) => /^textbox, Would you like to know the background of this game\?/.test(phrase)),
      said.join('\n'));
  });

  test("each answer's text once, the player's line marked as theirs, the question last", async () => {
    const page = await listeningTab(`${site.url}?seed=3`);
    await heard(page);
    await playLines(page, ['n']);
    const said = await heard(page);
    assert.deepEqual(said.map((phrase) => phrase.replace(/^polite: /, '')).slice(0, 1), ['You: n']);
    assert.equal(times(said, 'You are in front of the entrance to a cave.'), 1, said.join('\n'));
    assert.match(said.at(-1), /What do you want to do\?$/);
  });

  test('an answer by the pad: the button, the pad, the line and its text, and no other button named', async () => {
    const window = await site.openWindow({ bypassCSP: true, viewport: { width: 390, height: 844 }, hasTouch: true });
    await window.context.addInitScript(reader);
    const page = await window.newPage();
    await page.goto(`${site.url}?seed=3`);
    await waitForQuestion(page);
    await heard(page);
    await page.locator('#pad').getByRole('button', { name: 'No', exact: true }).tap();
    await waitForQuestion(page);
    const said = await heard(page);
    assert.deepEqual(said.slice(0, 3), ['button, No', 'group, Answers', 'polite: You: N'], said.join('\n'));
    assert.equal(said.filter((phrase) => phrase.startsWith('button,')).length, 1, said.join('\n'));
    assert.match(said.at(-1), /What do you want to do\?$/);
  });

  const NAMED = [
    // typed lines, the question the field is then named by
    [['n'], 'What do you want to do?'],
    [['n', 'h'], 'Press <RETURN> to continue.'], // the help ends with a line break
    [['y'], 'Press <RETURN> to begin your quest.'],
  ];
  for (const [lines, question] of NAMED) {
    test(`the field is named by the question: ${question} after ${lines.join(' ')}`, async () => {
      const page = await listeningTab(`${site.url}?seed=3`);
      await playLines(page, lines);
      const names = await page.getByRole('textbox').evaluateAll((fields) => fields.map((field) => field.labels[0]?.textContent ?? ''));
      assert.equal(await page.getByRole('textbox', { name: question }).count(), 1, names.join('|'));
    });
  }

  test('the tombstone is heard by its words, not its blocks', async () => {
    const page = await listeningTab(`${site.url}?seed=1`);
    await playLines(page, ['n', ...WALK_TO_THE_SANDS]);
    const said = await heard(page);
    const epitaph = await page.locator('.stone').last().getAttribute('aria-label');
    assert.ok(epitaph.length > 0);
    assert.ok(said.some((phrase) => phrase.includes(epitaph)), said.join('\n'));
    assert.ok(said.every((phrase) => !phrase.includes('\u2588')), said.join('\n'));
  });

  test("the game's last words before the focus moves, and the end said", async () => {
    const page = await listeningTab(`${site.url}?seed=1`);
    await playLines(page, ['n', 'q', 'n']);
    await page.getByRole('button', { name: 'Start a new game' }).waitFor();
    const said = await heard(page);
    const last = said.findIndex((phrase) => phrase.includes("I don't blame you for stopping."));
    const moved = said.findIndex((phrase) => /^button, Start a new game/.test(phrase));
    assert.ok(last !== -1 && moved > last, said.join('\n'));
    assert.match(said[moved], /The game is over\./);
  });

  test("a notice is heard once, apart from the game's answer, and not again while it holds", async () => {
    const page = await listeningTab(`${site.url}?seed=3`);
    await playLines(page, ['n']);
    await heard(page);
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The storage is full.', 'QuotaExceededError');
      };
    });
    await playLines(page, ['i']);
    const said = await heard(page);
    assert.equal(times(said, "The browser's storage is full"), 1, said.join('\n'));
    assert.equal(times(said, 'You have: nothing'), 1, said.join('\n'));
    // Still full at the next line: nothing new to tell.
    await playLines(page, ['l']);
    assert.equal(times(await heard(page), "The browser's storage is full"), 0);
  });

  test('a reload says where the game stands, and nothing before it', async () => {
    const page = await listeningTab(`${site.url}?seed=3`);
    await playLines(page, ['n', 'n']);
    await page.reload();
    await waitForQuestion(page);
    const said = await heard(page);
    assert.equal(times(said, 'Welcome to GRIMDELVE'), 0, said.join('\n'));
    assert.equal(times(said, 'in front of the entrance'), 0, said.join('\n'));
    assert.equal(times(said, 'You are in the mouth of a cave.'), 1, said.join('\n'));
    assert.ok(said.some((phrase) => phrase.includes('What do you want to do?')), said.join('\n'));
  });
});
