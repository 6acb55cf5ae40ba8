// A reload's lock, asked for before the page's script has arrived. A tab
// that reloads goes on with the run it played, and nothing plays a run
// before its lock is held; the browser grants a lock some milliseconds after
// it is asked for, so a few lines in the page's head ask for this one
// (early.js), and the lock comes while the script and the .wasm are still
// on their way. claims.js adopts it, or lets it go. Touches no DOM.

import { keyIn, recordKeyIn, TAB_KEY } from './records.js';

// locks: navigator.locks, or null; session() the tab's session storage (a
// call, since a sandboxed page's refuses to be handed over); scope:
// storageScope(). { name, held }: the lock's name and a promise of the call
// that lets go of it (null where another tab holds it); null where the tab
// played no run before, or the browser keeps no locks.
export function askEarly({ locks, session, scope }) {
  let id = null;
  try {
    id = session()?.getItem(keyIn(scope, TAB_KEY)) ?? null;
  } catch {
    // No session storage: no run of this tab's to go on with.
  }
  if (!locks || id === null) return null;
  const name = recordKeyIn(scope, id);
  return { name, held: holdLock(locks, name) };
}

// The lock of this name if no tab holds it: a promise of the call that lets
// go of it, or of null where another tab holds it.
export function holdLock(locks, name) {
  return new Promise((resolve) => {
    locks.request(name, { ifAvailable: true }, (lock) => {
      if (lock === null) {
        resolve(null);
        return undefined;
      }
      return new Promise((release) => {
        resolve(release);
      });
    });
  });
}
