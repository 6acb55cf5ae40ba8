// The served page as an installed web app: its manifest and icons, Chromium's
// own installability check in a persistent profile, the service worker that
// plays it offline, updates that never cost a game, and the Content Security
// Policy that both forms of the page run under.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import { chromium } from 'playwright-core';

import {
  CHROMIUM,
  CHROMIUM_ARGS,
  SITE_DIR,
  chooseInMenu,
  chromiumForTests,
  expectSameAsTerminal,
  playLines,
  programHasEnded,
  sameOrigin,
  serveSite,
  temporaryFolder,
  waitForQuestion,
} from './support.mjs';

const tabs = chromiumForTests();


// Records every Content-Security-Policy violation the document reports.
function watchPolicy(page) {
  return page.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations.push(`${event.violatedDirective}: ${event.blockedURI}`);
    });
  });
}

async function untilControlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15_000 });
}

// A new window's tab at the site's game of this seed, its worker in control,
// these lines played.
async function openPlayed(site, seed, lines) {
  const window = await tabs.openWindow({ allowed: sameOrigin(site.url) });
  const page = await window.newPage();
  await page.goto(`${site.url}?seed=${seed}`);
  await waitForQuestion(page);
  await untilControlled(page);
  await playLines(page, lines);
  return page;
}

describe('an installable app', () => {
  test('the manifest and its icons load, and Chromium finds nothing against installing it', async () => {
    const server = await serveSite();
    const profile = mkdtempSync(path.join(tmpdir(), 'grimdelve-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS,
    });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(server.url);
      await waitForQuestion(page);
      const manifestUrl = new URL(await page.locator('link[rel="manifest"]').getAttribute('href'), server.url);
      const response = await page.request.get(manifestUrl.href);
      assert.equal(response.headers()['content-type'], 'application/manifest+json');
      const manifest = await response.json();
      assert.equal(manifest.name, 'GRIMDELVE');
      assert.equal(manifest.short_name, 'GRIMDELVE');
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.start_url, './');
      assert.equal(manifest.scope, './');
      assert.ok(manifest.description.length > 0);
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
      const sizes = new Set();
      for (const icon of manifest.icons) {
        const image = await page.request.get(new URL(icon.src, manifestUrl).href);
        assert.equal(image.status(), 200, icon.src);
        assert.equal(image.headers()['content-type'], icon.type, icon.src);
        sizes.add(`${icon.sizes} ${icon.purpose ?? 'any'}`);
      }
      for (const needed of ['192x192 any', '512x512 any', '512x512 maskable', 'any any']) {
        assert.ok(sizes.has(needed), `no icon ${needed}: ${[...sizes]}`);
      }
      await untilControlled(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
      await server.close();
    }
  });
});

describe('offline after one visit', () => {
  test('the service worker takes the page, and a reload with the network off plays as the terminal does', async () => {
    const server = await serveSite();
    try {
      const window = await tabs.openWindow({ allowed: sameOrigin(server.url) });
      const page = await window.newPage();
      await watchPolicy(page);
      await page.goto(`${server.url}?seed=1`);
      await waitForQuestion(page);
      await untilControlled(page);
      await playLines(page, ['n', 'i']);

      await window.context.setOffline(true);
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 1, ['n', 'i']);
      await playLines(page, ['l']);
      // The autosave works offline as well.
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 1, ['n', 'i', 'l']);
      // A game of another seed, from a link, offline.
      const other = await window.newPage();
      await other.goto(`${server.url}?seed=2`);
      await waitForQuestion(other);
      await expectSameAsTerminal(other, 2, []);
      // The code for a phone's camera, whose drawing the page fetches only
      // when asked for, is kept offline too.
      await drawsCode(page);
      assert.deepEqual(await page.evaluate(() => window.violations), []);
    } finally {
      await server.close();
    }
  });
});

// Asks for the code that hands the game on and waits until it is drawn.
async function drawsCode(page) {
  await chooseInMenu(page, 'Continue on another device');
  await page.locator('#hand-off-code').waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
}

// A host in front of the site that answers some addresses its own way:
// answer(request, response) returns true when it has answered.
async function hostInFront(siteUrl, answer) {
  const server = createServer((request, response) => {
    if (answer(request, response)) return;
    const forwarded = httpRequest(new URL(request.url, siteUrl), {
      method: request.method, headers: { ...request.headers, host: new URL(siteUrl).host },
    }, (upstream) => {
      response.writeHead(upstream.statusCode, upstream.headers);
      upstream.pipe(response);
    });
    request.pipe(forwarded);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

describe('a visit loads what it plays with', () => {
  // The modules the page fetches only when a player asks for what they do:
  // every script of the site that the page itself does not name.
  function onDemand() {
    const page = readFileSync(path.join(SITE_DIR, 'index.html'), 'utf8');
    return readdirSync(SITE_DIR).filter((name) => name.endsWith('.js') && name !== 'sw.js' && !page.includes(name));
  }

  test('a first visit fetches none of the modules on demand, until the player asks for one', async () => {
    const modules = onDemand();
    assert.ok(modules.some((name) => name.startsWith('runLink.')), modules.join(' '));
    const server = await serveSite();
    try {
      const window = await tabs.openWindow({ allowed: sameOrigin(server.url) });
      const page = await window.newPage();
      const fetched = [];
      page.on('request', (request) => fetched.push(path.basename(new URL(request.url()).pathname)));
      await page.goto(`${server.url}?seed=1`);
      await waitForQuestion(page);
      await playLines(page, ['n']);
      assert.deepEqual(fetched.filter((name) => modules.includes(name)), []);
      await page.getByRole('button', { name: 'Map', exact: true }).click();
      await page.locator('#map-drawing svg').waitFor();
      assert.deepEqual(fetched.filter((name) => modules.includes(name)).map((name) => name.split('.')[0]), ['mapDrawing']);
      assert.deepEqual(window.problems, []);
    } finally {
      await server.close();
    }
  });
});

describe('hosts as they are', () => {
  test('a host that redirects index.html to its folder: the second visit plays, online and off', async () => {
    const site = await serveSite();
    const host = await hostInFront(site.url, (request, response) => {
      if (new URL(request.url, site.url).pathname !== '/index.html') return false;
      response.writeHead(301, { location: '/' });
      response.end();
      return true;
    });
    try {
      const page = await openPlayed(host, 1, ['n']);
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 1, ['n']);
      await page.context().setOffline(true);
      await page.goto(`${host.url}index.html`);
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 1, ['n']);
    } finally {
      await host.close();
      await site.close();
    }
  });

  test('a host whose page the browser caches: a new build keeps its own page, not the stale one', async () => {
    const folder = temporaryFolder();
    cpSync(SITE_DIR, folder.dir, { recursive: true });
    const site = await serveSite(folder.dir);
    // As common static hosts do: the page may be reused for an hour.
    const stale = await hostInFront(site.url, (request, response) => {
      if (!['/', '/index.html'].includes(new URL(request.url, site.url).pathname)) return false;
      const page = readFileSync(path.join(folder.dir, 'index.html'));
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'max-age=3600' });
      response.end(page);
      return true;
    });
    try {
      const page = await openPlayed(stale, 2, ['n']);
      // The release: the page's script under a new name, and a new worker.
      const script = readdirSync(folder.dir).find((name) => /^grimdelve\.[0-9a-f]{12}\.js$/.test(name));
      const renamed = script.replace(/\.([0-9a-f]{12})\./, (whole, hash) => `.${[...hash].reverse().join('')}.`);
      cpSync(path.join(folder.dir, script), path.join(folder.dir, renamed));
      for (const file of ['index.html', 'sw.js']) {
        const at = path.join(folder.dir, file);
        let text = readFileSync(at, 'utf8').replaceAll(script, renamed);
        if (file === 'sw.js') text = text.replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'");
        writeFileSync(at, text);
      }
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.getByText('A new version is ready').waitFor();
      await Promise.all([
        page.waitForEvent('load'),
        page.getByRole('button', { name: 'Use the new version' }).click(),
      ]);
      await waitForQuestion(page);
      const cachedPage = await page.evaluate(async () => (await caches.match('index.html'))?.text());
      assert.ok(cachedPage.includes(renamed), 'the new build cached the page of the build before');
      await page.context().setOffline(true);
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 2, ['n']);
    } finally {
      await stale.close();
      await site.close();
      folder.remove();
    }
  });
});

// A browser of its own, for pages that are meant to fail a request or to be
// reached by a host name: the shared fixture fails a test on either.
async function plainBrowser(args = []) {
  return chromium.launch({ executablePath: CHROMIUM, args: [...CHROMIUM_ARGS, ...args] });
}

describe('every start ends in play or a plain message', () => {
  test('plain http on a host name: the game plays unsaved, and the page says how to keep games', async () => {
    const site = await serveSite();
    const browser = await plainBrowser(['--host-resolver-rules=MAP grimdelve.test 127.0.0.1']);
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`http://grimdelve.test:${new URL(site.url).port}/?seed=1`);
      await waitForQuestion(page);
      assert.equal(await page.evaluate(() => isSecureContext), false);
      await playLines(page, ['n', 'i']);
      await expectSameAsTerminal(page, 1, ['n', 'i']);
      assert.match(await page.getByRole('status').textContent(), /served over plain http/);
      assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes(':run:'))), []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await site.close();
    }
  });

  const MISSING = [
    ['the script', /^grimdelve\.[0-9a-f]{12}\.js$/, 'GRIMDELVE has not started'],
    ['an icon of the precache', /^apple-touch-icon\.png$/, 'not kept for playing offline'],
  ];
  for (const [name, file, message] of MISSING) {
    test(`a host missing ${name}: the page says so within seconds`, async () => {
      const folder = temporaryFolder();
      cpSync(SITE_DIR, folder.dir, { recursive: true });
      for (const dir of [folder.dir, path.join(folder.dir, 'icons')]) {
        for (const entry of readdirSync(dir)) if (file.test(entry)) rmSync(path.join(dir, entry));
      }
      const site = await serveSite(folder.dir);
      const browser = await plainBrowser();
      try {
        const page = await browser.newPage();
        await page.goto(site.url);
        await page.getByText(message).waitFor({ state: 'visible', timeout: 15_000 });
      } finally {
        await browser.close();
        await site.close();
        folder.remove();
      }
    });
  }

  test('the browser is asked to keep the storage once a game is worth keeping', async () => {
    const site = await serveSite();
    try {
      const window = await tabs.openWindow({ allowed: sameOrigin(site.url) });
      const page = await window.newPage();
      await page.addInitScript(() => {
        window.persistAsked = 0;
        navigator.storage.persist = async () => {
          window.persistAsked += 1;
          return true;
        };
      });
      await page.goto(`${site.url}?seed=1`);
      await waitForQuestion(page);
      assert.equal(await page.evaluate(() => window.persistAsked), 0);
      await playLines(page, ['n', 'i']);
      assert.equal(await page.evaluate(() => window.persistAsked), 1);
      // A browser that keeps the storage has nothing to tell.
      assert.deepEqual(await page.locator('#notices p').allTextContents(), []);
    } finally {
      await site.close();
    }
  });
  // Chromium refuses every context of a test, as it refuses a private window;
  // most browsers do for a site not installed, and keep its storage anyway.
  test('a browser that will not promise to keep the storage brings no notice', async () => {
    const site = await serveSite();
    try {
      const window = await tabs.openWindow({ allowed: sameOrigin(site.url), storageLasts: false });
      const page = await window.newPage();
      await page.addInitScript(() => {
        window.persistAnswers = [];
        const persist = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = async () => {
          const kept = await persist();
          window.persistAnswers.push(kept);
          return kept;
        };
      });
      await page.goto(`${site.url}?seed=1`);
      await waitForQuestion(page);
      await playLines(page, ['n', 'i']);
      await page.waitForFunction(() => window.persistAnswers.length === 1);
      assert.deepEqual(await page.evaluate(() => window.persistAnswers), [false]);
      await page.waitForTimeout(200);
      assert.deepEqual(await page.locator('#notices p').allTextContents(), []);
    } finally {
      await site.close();
    }
  });
});

describe('two copies on one host', () => {
  // Caches belong to the origin: each copy's worker must keep to its own.
  test('two copies under two paths, both visited, both reload and play with the network off', async () => {
    const folder = temporaryFolder();
    try {
      for (const copy of ['one', 'two']) cpSync(SITE_DIR, path.join(folder.dir, copy), { recursive: true });
      const server = await serveSite(folder.dir);
      try {
        const window = await tabs.openWindow({ allowed: sameOrigin(server.url) });
        const pages = [];
        for (const [copy, seed] of [['one', 1], ['two', 2]]) {
          const page = await window.newPage();
          await page.goto(`${server.url}${copy}/?seed=${seed}`);
          await waitForQuestion(page);
          await untilControlled(page);
          await playLines(page, ['n']);
          pages.push([page, seed]);
        }
        await window.context.setOffline(true);
        for (const [page, seed] of pages) {
          await page.reload();
          await waitForQuestion(page);
          await playLines(page, ['i']);
          await expectSameAsTerminal(page, seed, ['n', 'i']);
        }
      } finally {
        await server.close();
      }
    } finally {
      folder.remove();
    }
  });
});

describe('updates never cost a game', () => {
  // A copy of the site to rebuild in place: a new build is a new sw.js.
  async function servedCopy() {
    const folder = temporaryFolder();
    cpSync(SITE_DIR, folder.dir, { recursive: true });
    const server = await serveSite(folder.dir);
    return {
      url: server.url,
      // Another build of the page; another game too when fingerprint is given
      // (a release: its page says so as well, when page is true).
      rebuild({ fingerprint, recordFormat, page = false } = {}) {
        const worker = path.join(folder.dir, 'sw.js');
        let text = readFileSync(worker, 'utf8').replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'");
        if (fingerprint) text = text.replace(/const GAME_FINGERPRINT = '[^']*'/, `const GAME_FINGERPRINT = '${fingerprint}'`);
        if (recordFormat) text = text.replace(/const RECORD_FORMAT = \d+/, `const RECORD_FORMAT = ${recordFormat}`);
        writeFileSync(worker, text);
        if (page) {
          const index = path.join(folder.dir, 'index.html');
          writeFileSync(index, readFileSync(index, 'utf8').replace(
            /(<meta name="grimdelve-game" content=")[^"]*/, `$1${fingerprint}`));
        }
      },
      close: async () => {
        await server.close();
        folder.remove();
      },
    };
  }

  async function offered(page) {
    // The browser looks for a new worker on a navigation; so does update().
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.getByText('A new version is ready').waitFor();
  }

  test('a new build of the same game is offered, and taking it goes on with the game', async () => {
    const site = await servedCopy();
    try {
      const page = await openPlayed(site, 3, ['n', 'i']);
      site.rebuild();
      await offered(page);
      // Nothing reloads by itself.
      await page.waitForTimeout(500);
      await expectSameAsTerminal(page, 3, ['n', 'i']);
      await Promise.all([
        page.waitForEvent('load'),
        page.getByRole('button', { name: 'Use the new version' }).click(),
      ]);
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 3, ['n', 'i']);
      assert.match(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), /sw\.js$/);
      assert.ok((await page.evaluate(() => caches.keys())).every((name) => name.endsWith('-next')));
    } finally {
      await site.close();
    }
  });

  test('a game begun before a release of another game is finished in the build that began it', async () => {
    const site = await servedCopy();
    try {
      const page = await openPlayed(site, 3, ['n', 'i']);
      site.rebuild({ fingerprint: 'another game', page: true });
      await offered(page);
      await page.getByRole('button', { name: 'Use the new version' }).click();
      await Promise.all([
        page.waitForEvent('load'),
        page.getByRole('button', { name: 'Switch and start a new game' }).click(),
      ]);
      // The new version cannot play it, and offers the version that can.
      await page.getByRole('button', { name: 'Finish it in that version' }).click();
      await page.waitForURL(/[?&]build=/);
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 3, ['n', 'i']);
      // It goes on, and is saved, there; and offline too.
      await playLines(page, ['l']);
      await page.context().setOffline(true);
      await page.reload();
      await waitForQuestion(page);
      await expectSameAsTerminal(page, 3, ['n', 'i', 'l']);
    } finally {
      await site.close();
    }
  });

  test('a build that only changes the form of saved games asks too', async () => {
    const site = await servedCopy();
    try {
      const page = await openPlayed(site, 5, ['n']);
      site.rebuild({ recordFormat: 99 });
      await offered(page);
      await page.getByRole('button', { name: 'Use the new version' }).click();
      await page.getByRole('button', { name: 'Keep playing this game' }).click();
      await playLines(page, ['i']);
      await expectSameAsTerminal(page, 5, ['n', 'i']);
    } finally {
      await site.close();
    }
  });

  test('a build of another game asks before it ends a game in progress', async () => {
    const site = await servedCopy();
    try {
      const page = await openPlayed(site, 4, ['n', 'i']);
      site.rebuild({ fingerprint: 'another game' });
      await offered(page);
      await page.getByRole('button', { name: 'Use the new version' }).click();
      await page.getByRole('button', { name: 'Keep playing this game' }).click();
      await playLines(page, ['l']);
      await expectSameAsTerminal(page, 4, ['n', 'i', 'l']);
      // Once the game has ended nothing is lost by switching, and nothing asks.
      await playLines(page, ['q', 'n']);
      assert.equal(await programHasEnded(page), true);
      await Promise.all([
        page.waitForEvent('load'),
        page.getByRole('button', { name: 'Use the new version' }).click(),
      ]);
      await waitForQuestion(page);
      // The finished game's record is gone: its link starts it anew.
      await expectSameAsTerminal(page, 4, []);
    } finally {
      await site.close();
    }
  });
});

describe('locked down', () => {
  test('both forms declare a strict policy and play under it without a violation', async () => {
    const served = readFileSync(path.join(SITE_DIR, 'index.html'), 'utf8');
    const single = readFileSync(path.join(SITE_DIR, 'grimdelve.html'), 'utf8');
    const policy = (page) => /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)[1];
    for (const text of [policy(served), policy(single)]) {
      for (const directive of ["object-src 'none'", "base-uri 'none'", "form-action 'none'", "'wasm-unsafe-eval'"]) {
        assert.ok(text.includes(directive), `${directive} in ${text}`);
      }
      assert.doesNotMatch(text, /'unsafe-inline'|'unsafe-eval'|\*/);
    }
    // Each form's one inline script is allowed by its own hash alone: the
    // offline copy's whole page, and the served page's few lines in its head.
    const inlineScripts = (page) => [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1]);
    const hashOf = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
    assert.equal(inlineScripts(single).length, 1);
    const expected = `script-src ${hashOf(inlineScripts(single)[0])} 'wasm-unsafe-eval';`;
    assert.ok(policy(single).includes(expected), `${expected} in ${policy(single)}`);
    assert.equal(inlineScripts(served).length, 1);
    assert.match(served, /<head>[\s\S]*<script>[\s\S]*<\/head>/, "the served page's inline script is in its head");
    const expectedServed = `script-src 'self' ${hashOf(inlineScripts(served)[0])} 'wasm-unsafe-eval';`;
    assert.ok(policy(served).includes(expectedServed), `${expectedServed} in ${policy(served)}`);
    // Each form's stylesheet is in the page, allowed by its hash alone; no
    // element carries a style of its own.
    for (const page of [served, single]) {
      const styles = [...page.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((match) => match[1]);
      assert.equal(styles.length, 1);
      assert.ok(policy(page).includes(`style-src ${hashOf(styles[0])};`), `the stylesheet's hash in ${policy(page)}`);
      assert.doesNotMatch(page, / style="/);
    }

    const server = await serveSite();
    const folder = temporaryFolder();
    try {
      cpSync(path.join(SITE_DIR, 'grimdelve.html'), path.join(folder.dir, 'grimdelve.html'));
      const fileUrl = pathToFileURL(path.join(folder.dir, 'grimdelve.html')).href;
      for (const [address, allowed] of [
        [`${server.url}?seed=1`, sameOrigin(server.url)],
        [`${fileUrl}?seed=1`, (url) => url.startsWith(fileUrl) || url.startsWith('data:')],
      ]) {
        const window = await tabs.openWindow({ allowed });
        const page = await window.newPage();
        await watchPolicy(page);
        await page.goto(address);
        await playLines(page, ['n', 'i']);
        await drawsCode(page);
        await playLines(page, ['h', '', 'x', 'q', 'n']);
        assert.equal(await programHasEnded(page), true);
        assert.deepEqual(await page.evaluate(() => window.violations), [], address);
      }
    } finally {
      folder.remove();
      await server.close();
    }
  });
});
