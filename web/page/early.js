// What the page's head runs before anything else: its own lines, apart from
// the page's script, so that it runs the moment the parser reaches it.

import { askEarly } from './earlyClaim.js';
import { storageScope } from './records.js';

globalThis.grimdelveEarlyClaim = askEarly({
  locks: navigator.locks ?? null,
  session: () => globalThis.sessionStorage,
  scope: storageScope(location),
});
