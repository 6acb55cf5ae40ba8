// What the page's head runs before anything else: its own lines, apart from
// the page's script, so that it runs the moment the parser reaches it.

import { askEarly } from './earlyClaim.js';
import { compileGame } from './game.js';
import { storageScope } from './records.js';

// The page's script reads the saved games before anything else, and the
// browser fetches a site's storage from its own process the first time the
// page asks: asked here, that round trip comes while the page waits for its
// script. What the storage refuses, the script finds out for itself.
try {
  void globalThis.localStorage?.length;
} catch {
  // A storage the browser will not hand over.
}

globalThis.grimdelveEarlyClaim = askEarly({
  locks: navigator.locks ?? null,
  session: () => globalThis.sessionStorage,
  scope: storageScope(location),
});

// The game's module, asked for here too: the head's lines run while the
// parser waits for the page's script, so the .wasm is fetched, and often
// compiled, by the time the script comes. A failure is the script's to
// report, once it plays (play.js), so it counts as handled here.
const compiled = compileGame();
compiled?.catch(() => {});
globalThis.grimdelveEarlyGame = compiled;
