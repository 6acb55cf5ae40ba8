// The builds of the page that the service worker keeps in this place's
// caches, one cache each, named `grimdelve:<scope>:<game>:<build>`, where
// <game> is the game's fingerprint and record format as a saved game names
// them. A build of another game than this page's is kept while a saved game
// of it is, so that the game can be finished in the build that began it.

// The game a saved run belongs to, or null for a record that does not say.
export function gameOf(run) {
  return typeof run.fingerprint === 'string' && Number.isInteger(run.format)
    ? `${run.fingerprint}.${run.format}`
    : null;
}

// caches: the page's CacheStorage, or null where there is none; scope: the
// worker's scope (the page's folder as an address).
export function createBuilds({ caches, scope }) {
  const prefix = `grimdelve:${scope}:`;

  async function kept() {
    if (!caches) return [];
    try {
      return (await caches.keys())
        .filter((name) => name.startsWith(prefix))
        .map((name) => {
          const [game, build] = name.slice(prefix.length).split(':');
          return { name, game, build, address: `?build=${encodeURIComponent(`${game}:${build}`)}` };
        })
        .filter((build) => build.build !== undefined);
    } catch {
      return []; // a browser that refuses the caches to this page
    }
  }

  // The kept build that can play this run, or null.
  async function buildFor(run) {
    const game = gameOf(run);
    return (await kept()).find((build) => build.game === game) ?? null;
  }

  // Drops the builds of other games than `current` that no saved run needs.
  async function prune(runs, current) {
    const needed = new Set(runs.map(gameOf));
    for (const build of await kept()) {
      if (build.game !== current && !needed.has(build.game)) await caches.delete(build.name);
    }
  }

  return { kept, buildFor, prune };
}
