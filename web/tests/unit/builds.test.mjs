import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createBuilds, gameOf } from '../../page/builds.js';

const SCOPE = 'https://example.org/grimdelve/';

// A CacheStorage of named caches only: what the page looks at.
function fakeCaches(names) {
  const kept = new Set(names);
  return {
    kept,
    keys: async () => [...kept],
    delete: async (name) => kept.delete(name),
  };
}

const cache = (game, build, scope = SCOPE) => `grimdelve:${scope}:${game}:${build}`;
const run = (fingerprint, format = 2) => ({ fingerprint, format, seed: 1, lines: ['n'] });

test("a run is played by the kept build of its own game, in this scope only", async () => {
  const caches = fakeCaches([cache('aaa.2', 'b1'), cache('bbb.2', 'b2'), cache('ccc.2', 'b3', 'https://example.org/other/')]);
  const builds = createBuilds({ caches, scope: SCOPE });
  const CASES = [
    [run('aaa'), 'b1'],
    [run('bbb'), 'b2'],
    [run('aaa', 3), null], // the same game's .wasm, but records of another form
    [run('ccc'), null], // another copy's build
    [{ format: 3, moves: 'n' }, null], // a record that does not say its game
  ];
  for (const [saved, build] of CASES) assert.equal((await builds.buildFor(saved))?.build ?? null, build);
  assert.equal((await builds.buildFor(run('aaa'))).address, `?build=${encodeURIComponent('aaa.2:b1')}`);
  assert.equal(gameOf({ format: 2 }), null);
});

test('builds of other games are kept exactly while a saved game needs them', async () => {
  const caches = fakeCaches([cache('now.2', 'b0'), cache('aaa.2', 'b1'), cache('bbb.2', 'b2'),
    cache('zzz.2', 'b9', 'https://example.org/other/')]);
  const builds = createBuilds({ caches, scope: SCOPE });
  await builds.prune([run('aaa'), run('now')], 'now.2');
  assert.deepEqual([...caches.kept].sort(), [cache('aaa.2', 'b1'), cache('now.2', 'b0'),
    cache('zzz.2', 'b9', 'https://example.org/other/')].sort());
});

test('without caches there are no kept builds, and nothing fails', async () => {
  const builds = createBuilds({ caches: null, scope: SCOPE });
  assert.equal(await builds.buildFor(run('aaa')), null);
  const refusing = createBuilds({ caches: { keys: async () => { throw new Error('SecurityError'); } }, scope: SCOPE });
  assert.deepEqual(await refusing.kept(), []);
});
