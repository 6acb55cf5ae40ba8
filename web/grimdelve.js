// The page's side of GRIMDELVE: the screen, the field, the saved games.
// The game itself is game.js and game.wasm, the same C++ as the terminal's;
// it calls the hooks of consoleFor() to write, clear and read a typed line.
// Both forms of the page run game.js (the glue) and this file as one script,
// this file's code inside a strict function of its own; the glue's
// createGrimdelve is found on the global object.

// Bumped whenever a saved game could not be replayed as it is read now.
const RECORD_FORMAT = 2;
// The record of the single saved game that pages before this one kept.
const LEGACY_RECORD_KEY = 'grimdelve.run';
// Abandoned games (no tab plays them) kept for a later visit, newest first.
const KEPT_ABANDONED = 3;
// The longest typed line the game's console keeps, in UTF-8 bytes.
const MAX_TYPED_BYTES = 255;
const ESC = '\x1b';
const BELL = '\x07';
// The screen keeps at least this many lines, as a terminal's scrollback does,
// and trims back to it once it has this many more.
const SCROLLBACK_LINES = 2000;
const SCROLLBACK_SLACK = 500;
// The block of the tombstone: lines holding it are drawn, not read.
const FULL_BLOCK = '\u2588';
// The text sizes a player can pick, in rem, and the one to start with.
const TEXT_SIZES = [0.875, 1, 1.125, 1.25, 1.5, 1.75, 2];
const DEFAULT_TEXT_SIZE = 1;
const THEMES = ['system', 'dark', 'light'];
// A bad seed is quoted up to this many characters.
const QUOTED_SEED_LENGTH = 24;
const FLASH_MS = 150;
const BEEP_SECONDS = 0.12;
const BEEP_HERTZ = 880;
const BEEP_VOLUME = 0.05;

const byId = (id) => document.getElementById(id);
const elements = {
  screen: byId('screen'),
  question: byId('question'),
  notices: byId('notices'),
  typing: byId('typing'),
  field: byId('typed'),
  ended: byId('ended'),
  playAgain: byId('play-again'),
  newGame: byId('new-game'),
  menuButton: byId('menu-button'),
  controls: byId('controls'),
  seed: byId('seed'),
  copyLink: byId('copy-link'),
  saveTranscript: byId('save-transcript'),
  smaller: byId('smaller-text'),
  larger: byId('larger-text'),
  theme: byId('theme'),
  sound: byId('sound'),
  confirmNewGame: byId('confirm-new-game'),
  keepPlaying: byId('keep-playing'),
  confirmLink: byId('confirm-link'),
  update: byId('update'),
  useUpdate: byId('use-update'),
  confirmUpdate: byId('confirm-update'),
  keepVersion: byId('keep-version'),
  mapButton: byId('map-button'),
  map: byId('map'),
  hideMap: byId('hide-map'),
  forgetMap: byId('forget-map'),
  mapDrawing: byId('map-drawing'),
  mapRooms: byId('map-rooms'),
  mapEmpty: byId('map-empty'),
  mapListTitle: byId('map-list-title'),
  confirmForgetMap: byId('confirm-forget-map'),
  keepMap: byId('keep-map'),
  linkText: byId('link-text'),
  keepSaved: byId('keep-saved'),
};

// Everything the page keeps, in one place.
const state = {
  run: null, // the run on the screen; see newRun()
  game: {
    version: null,
    fingerprint: document.querySelector('meta[name="grimdelve-game"]')?.content ?? '',
    compiled: null, // the served page's .wasm, compiled once a visit; see compileGame()
  },
  storage: { usable: true, failing: false }, // failing: the last save did not fit
  releaseLock: null, // lets go of the lock of the run this tab plays
  claiming: null, // the run whose lock this tab asked for last
  recall: { lines: [], index: 0 }, // Up and Down: lines sent this visit
  screen: { pending: [], pendingLines: 0, dropAll: false, lines: 0, atEnd: true },
  textSize: TEXT_SIZES.indexOf(DEFAULT_TEXT_SIZE),
  audio: null, // made at the first beep, after the player has typed
  flashTimer: 0,
  shownNotices: new Set(),
  update: { worker: null, requested: false }, // a new version waiting to take over
  // The rooms seen and the ways taken, kept for this place; see mapStep().
  map: {
    rooms: new Map(), deaths: new Set(), forgotten: new Map(), cleared: 0, current: 0, shownCurrent: 0,
    changed: false,
    layout: null,
  },
};

// A run is one start of the program: its seed and every line typed, which
// together replay it exactly. lines[next] is the line the game reads next;
// transcript, everything shown, typed lines included, for "Save transcript".
// confirmed: false while the run plays before this tab's lock on it is
// confirmed (confirmation: the answer to come); its record is not touched
// until then.
function newRun(id = newRunId()) {
  return {
    id, seed: null, lines: [], next: 0, wake: null,
    restoring: false, over: false, transcript: [], saved: false, confirmed: true, confirmation: null,
  };
}

function newRunId() {
  return crypto.randomUUID();
}

// ---- The screen
//
// The log holds one <pre> per screen: a clear starts a new one below the
// last, as a terminal's clear scrolls the old screen up, and the earlier ones
// stay above it within the scrollback. What the game writes between two
// questions waits in state.screen.pending and reaches the page in one go when
// it next asks: a restored run of a hundred thousand lines lays out only the
// end of its screen, once.

function showText(run, text) {
  if (text.includes(BELL)) {
    if (!run.restoring) ringBell();
    text = text.replaceAll(BELL, '');
  }
  run.transcript.push(text);
  addToScreen({ text });
}

function clearScreen() {
  addToScreen({ clear: true });
}

function echo(run, line) {
  run.transcript.push(line, '\n');
  addToScreen({ echo: line });
}

function linesOf(item) {
  if (item.echo !== undefined) return 1;
  return item.text === undefined ? 0 : countLines(item.text);
}

function countLines(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count += 1;
  return count;
}

function addToScreen(item) {
  const screen = state.screen;
  const last = screen.pending.at(-1);
  if (item.text !== undefined && last?.text !== undefined) {
    last.text += item.text;
  } else {
    screen.pending.push(item);
  }
  screen.pendingLines += linesOf(item);
  if (screen.pendingLines > SCROLLBACK_LINES + SCROLLBACK_SLACK) trimPending();
}

// More waits than the scrollback holds: what is on the page and the oldest of
// what waits will never be seen, so only the newest lines are kept.
function trimPending() {
  const screen = state.screen;
  screen.dropAll = true;
  while (screen.pendingLines > SCROLLBACK_LINES) {
    const first = screen.pending[0];
    const excess = screen.pendingLines - SCROLLBACK_LINES;
    const lines = linesOf(first);
    if (first.text !== undefined && lines > excess) {
      first.text = first.text.slice(nthLineEnd(first.text, excess) + 1);
      screen.pendingLines -= excess;
    } else {
      screen.pending.shift();
      screen.pendingLines -= lines;
    }
  }
}

function nthLineEnd(text, n) {
  let at = -1;
  for (let i = 0; i < n; i += 1) at = text.indexOf('\n', at + 1);
  return at;
}

function showScreen() {
  const screen = state.screen;
  if (screen.dropAll) {
    elements.screen.replaceChildren();
    screen.lines = 0;
    screen.dropAll = false;
  }
  let page = elements.screen.lastElementChild ?? newPage();
  let question = null;
  for (const item of screen.pending) {
    question = item.text ?? null;
    if (item.clear) {
      page = newPage();
    } else if (item.echo !== undefined) {
      page.append(echoElement(item.echo), '\n');
    } else {
      appendText(page, item.text);
    }
    screen.lines += linesOf(item);
  }
  screen.pending = [];
  screen.pendingLines = 0;
  trimScreen();
  if (question !== null) describeQuestion(question);
  scrollToEnd();
}

function newPage() {
  const page = document.createElement('pre');
  elements.screen.append(page);
  return page;
}

// Text goes in as it is, but for the tombstone: its lines of blocks stay as
// one figure, named by the words carved in it.
function appendText(page, text) {
  const stones = /(?:^[^\n]*\u2588[^\n]*\n)+/gm;
  let from = 0;
  for (const stone of text.matchAll(stones)) {
    // The stone's last line end stays outside, to end the line it stands on.
    page.append(text.slice(from, stone.index), stoneElement(stone[0].slice(0, -1)));
    from = stone.index + stone[0].length - 1;
  }
  if (from < text.length) page.append(text.slice(from));
}

function stoneElement(lines) {
  const stone = document.createElement('span');
  stone.className = 'stone';
  stone.setAttribute('role', 'img');
  stone.setAttribute('aria-label', lines.replaceAll(FULL_BLOCK, ' ').replace(/\s+/g, ' ').trim());
  const columns = Math.max(...lines.split('\n').map((line) => line.length));
  stone.style.setProperty('--columns', String(columns));
  stone.textContent = lines;
  return stone;
}

// The typed line after its question. Nothing typed can hide or reverse an
// echo: it is isolated from the text around it, control characters show in
// caret notation as a terminal shows them, and invisible or format
// characters (a right-to-left override, a zero-width space, a line
// separator) as their code.
function echoElement(line) {
  const typed = document.createElement('kbd');
  typed.textContent = line.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, visibleMarker);
  return typed;
}

function visibleMarker(c) {
  const code = c.codePointAt(0);
  if (code < 0x20) return '^' + String.fromCharCode(code + 64);
  if (code === 0x7f) return '^?';
  return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
}

// Removes the oldest lines once the screen holds more than its scrollback.
function trimScreen() {
  const screen = state.screen;
  if (screen.lines <= SCROLLBACK_LINES + SCROLLBACK_SLACK) return;
  let excess = screen.lines - SCROLLBACK_LINES;
  while (excess > 0 && elements.screen.childElementCount > 1) {
    const oldest = elements.screen.firstElementChild;
    const lines = countLines(oldest.textContent);
    if (lines > excess) break;
    oldest.remove();
    excess -= lines;
    screen.lines -= lines;
  }
  const page = elements.screen.firstElementChild;
  while (excess > 0 && page.firstChild) {
    const node = page.firstChild;
    const lines = countLines(node.textContent);
    if (node.nodeType === Node.TEXT_NODE && lines > excess) {
      node.deleteData(0, nthLineEnd(node.data, excess) + 1);
      screen.lines -= excess;
      excess = 0;
    } else {
      node.remove();
      excess -= lines;
      screen.lines -= lines;
    }
  }
}

// The field is described by the question it answers: the last line shown.
function describeQuestion(text) {
  elements.question.textContent = text.slice(text.lastIndexOf('\n') + 1).trim();
}

function scrollToEnd() {
  const screen = elements.screen;
  // An empty screen has nowhere to scroll, and asking would lay the page out
  // while it starts.
  if (screen.firstChild !== null) screen.scrollTop = screen.scrollHeight;
  state.screen.atEnd = true;
}

// Whenever the screen's box changes (a phone's keyboard, a turned phone, a
// smaller window, a new text size), the newest line stays in view unless the
// player had scrolled back to read.
function keepEndInView() {
  const screen = elements.screen;
  let lastHeight = null; // the observer's first call, with the page laid out
  screen.addEventListener('scroll', () => {
    if (screen.clientHeight !== lastHeight) return; // a resize, not the player
    state.screen.atEnd = screen.scrollHeight - screen.scrollTop - screen.clientHeight < 4;
  });
  new ResizeObserver(() => {
    lastHeight = screen.clientHeight;
    if (state.screen.atEnd) screen.scrollTop = screen.scrollHeight;
  }).observe(screen);
}

function ringBell() {
  const screen = elements.screen;
  screen.classList.remove('bell');
  void screen.offsetWidth; // restart the flash when bells come close together
  screen.classList.add('bell');
  clearTimeout(state.flashTimer);
  state.flashTimer = setTimeout(() => screen.classList.remove('bell'), FLASH_MS);
  if (soundOn()) beep();
}

function beep() {
  state.audio ??= new AudioContext();
  const audio = state.audio;
  if (audio.state === 'suspended') audio.resume();
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = BEEP_HERTZ;
  volume.gain.value = BEEP_VOLUME;
  tone.connect(volume).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + BEEP_SECONDS);
}

function notice(text) {
  if (state.shownNotices.has(text)) return;
  state.shownNotices.add(text);
  const paragraph = document.createElement('p');
  paragraph.textContent = text;
  elements.notices.append(paragraph);
}

function setWaiting(waiting) {
  if (waiting) {
    showScreen();
    saveMap();
    drawMap();
  }
  elements.screen.setAttribute('aria-busy', String(!waiting));
  if (waiting && !performance.getEntriesByName('grimdelve-first-question').length) {
    performance.mark('grimdelve-first-question');
    // What makes the browser draw the page waits for the first question, so
    // that one frame shows it all: the field's focus, and the watcher that
    // keeps the newest line in view. The worker fetches the whole page again
    // for its cache: not before the player has the first question either.
    keepEndInView();
    elements.field.focus();
    watchForUpdates();
  }
}

// ---- The game's console

// The one object of hooks that the game's instance calls (as Module.page):
// to write, to clear, for the next typed line and at its end. A run that
// has been replaced by a new one shows nothing and is never woken again.
function consoleFor(run) {
  const current = () => state.run === run;
  return {
    showText: (text) => current() && showText(run, text),
    clearScreen: () => current() && clearScreen(),
    nextLine: () => nextLine(run),
    mapStep: (step) => current() && mapStep(run, step),
    programEnded: () => current() && endProgram(run),
  };
}

// The line the game reads next: at once when one is waiting (typed ahead,
// pasted or restored), otherwise once the player sends one.
function nextLine(run) {
  if (run.next < run.lines.length) return Promise.resolve(takeLine(run));
  run.restoring = false;
  if (state.run === run) setWaiting(true);
  return new Promise((resolve) => {
    run.wake = () => resolve(takeLine(run));
  });
}

function takeLine(run) {
  const line = run.lines[run.next];
  run.next += 1;
  if (state.run === run) echo(run, line);
  return line;
}

// What the game's console keeps of a typed line: the text after its last
// Esc, and no more than it reads. It stops at 255 bytes of UTF-8; every
// character is at least one byte, so 255 characters (a surrogate pair kept
// whole) always hold those bytes, and the game reads the same from the
// shorter line as from the whole.
function whatCounts(line) {
  const text = line.slice(line.lastIndexOf(ESC) + 1);
  if (text.length <= MAX_TYPED_BYTES) return text;
  const end = /[\uD800-\uDBFF]/.test(text[MAX_TYPED_BYTES - 1]) ? MAX_TYPED_BYTES + 1 : MAX_TYPED_BYTES;
  return text.slice(0, end);
}

// Adds typed lines to the run, saves it and wakes the game if it waits.
function sendLines(typed) {
  const run = state.run;
  if (!run || run.over) return;
  for (const line of typed.map(whatCounts)) {
    run.lines.push(line);
    if (line !== '') state.recall.lines.push(line);
  }
  state.recall.index = state.recall.lines.length;
  saveRun(run);
  if (run.wake) {
    const wake = run.wake;
    run.wake = null;
    setWaiting(false);
    wake();
  }
}

function endProgram(run) {
  run.over = true;
  forgetRun(run);
  showTyping(false);
  showScreen();
  saveMap();
  drawMap();
  elements.screen.setAttribute('aria-busy', 'false');
  elements.playAgain.focus();
}

// The field while a game runs; the way to a new one once it has ended.
function showTyping(typing) {
  elements.typing.hidden = !typing;
  elements.field.disabled = !typing;
  elements.ended.hidden = typing;
}

function inProgress(run) {
  return run !== null && !run.over && run.lines.length > 0;
}

// ---- Runs

// Starts the program with a fresh instance of the game. choose(game, current)
// picks the run to play once the game is loaded: a new one, or a saved one
// with the lines to replay; current() tells it whether this start is still
// the tab's, so that it claims nothing for a run already replaced. A run
// chosen before its lock was confirmed carries the answer to come
// (confirmation) and the choice to make if it is no (instead).
async function playRun(choose) {
  const run = newRun();
  state.run = run;
  elements.screen.replaceChildren();
  Object.assign(state.screen, { pending: [], pendingLines: 0, dropAll: false, lines: 0 });
  showTyping(true);
  elements.screen.setAttribute('aria-busy', 'true');

  let game;
  try {
    game = await startGame(run);
  } catch {
    notice('The game could not be loaded. Reload the page to try again.');
    return;
  }
  if (state.run !== run) return;
  state.game.version ??= game.UTF8ToString(game._grimdelveVersion());

  const chosen = await choose(game, () => state.run === run);
  if (state.run !== run) return;
  run.id = chosen.id;
  run.seed = chosen.seed;
  // Lines typed while the game was loading follow the replayed ones.
  run.lines = chosen.lines.concat(run.lines);
  run.restoring = chosen.lines.length > 0;
  run.saved = chosen.lines.length > 0;
  run.confirmation = chosen.confirmation ?? null;
  run.confirmed = run.confirmation === null;
  // Up brings back the lines of a restored run as well.
  for (const line of chosen.lines) if (line !== '') state.recall.lines.push(line);
  state.recall.index = state.recall.lines.length;
  showSeed(run.seed);
  saveRun(run);
  run.confirmation?.then((mine) => {
    if (!mine) {
      if (state.run === run) playRun(chosen.instead);
      return;
    }
    run.confirmed = true;
    if (run.over) forgetRun(run);
    else saveRun(run);
  });
  try {
    game._playGrimdelveInPage(run.seed);
  } catch (error) {
    if (!(error instanceof WebAssembly.RuntimeError)) throw error;
    gameFailed(run, error);
  }
}

// The served page names its game's .wasm by its content; the page's preload
// of it says which. The offline copy carries its .wasm inside.
function wasmPreload() {
  return document.querySelector('link[rel="preload"][href$=".wasm"]');
}

function locateFile(name) {
  const preload = wasmPreload();
  return name.endsWith('.wasm') && preload ? preload.href : name;
}

// The served page's .wasm is fetched and compiled the moment the page's
// script runs, so that it compiles while the page sets itself up and asks
// for its locks, and only once: every new game starts from the same module.
// The page's preload has nearly always brought it by then, so it is read
// whole and compiled and instantiated at once, on this thread: a module this
// small is quick to compile (Chromium checks it and compiles each function
// when it is first called), while streaming it would cost the browser
// several tasks more, between which a frame or other work slips in before
// the game can start. The type it is served under does not matter.
function compileGame() {
  const preload = wasmPreload();
  if (!preload) return null;
  return fetch(preload.href, { credentials: 'same-origin' }).then(async (response) => {
    if (!response.ok) throw new Error(`the game's .wasm: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    return atOnceOr(() => new WebAssembly.Module(bytes), () => WebAssembly.compile(bytes));
  });
}

// Browsers of a few years ago refuse to compile or instantiate all but the
// smallest modules on the page's own thread (a RangeError): they get the
// asynchronous way.
function atOnceOr(atOnce, later) {
  try {
    return atOnce();
  } catch (error) {
    if (error instanceof RangeError) return later();
    throw error;
  }
}

// A fresh instance of the game for this run, from the compiled module where
// there is one; a module that could not be made fails the start.
function startGame(run) {
  const options = { page: consoleFor(run), locateFile };
  const compiled = state.game.compiled;
  if (compiled === null) return globalThis.createGrimdelve(options);
  return new Promise((resolve, reject) => {
    options.instantiateWasm = (imports, receive) => {
      compiled.then(async (module) => {
        const instance = await atOnceOr(
          () => new WebAssembly.Instance(module, imports),
          () => WebAssembly.instantiate(module, imports),
        );
        receive(instance, module);
      }).catch(reject);
      return {};
    };
    globalThis.createGrimdelve(options).then(resolve, reject);
  });
}

// A game that stops working (a record it cannot replay, a fault of ours) is
// never left as a blank, busy page: the player is told and a new game begins.
// A run that plays before its lock is confirmed waits for the answer: only
// then is its record this tab's to put aside (if not, playRun goes on with
// the run it would have chosen instead).
function gameFailed(run, error) {
  if (state.run !== run || run.over) return;
  console.warn('GRIMDELVE stopped:', error);
  run.over = true;
  const message = run.restoring
    ? 'Your saved game could not be brought back and has been put aside. A new game begins.'
    : 'The game stopped working. A new game begins.';
  Promise.resolve(run.confirmation ?? true).then((mine) => {
    if (!mine || state.run !== run) return;
    notice(message);
    forgetRun(run);
    startNewGame();
  });
}

function startNewGame({ seed = randomSeed() } = {}) {
  // A new game is a new seed; one from the address would replay the old one.
  setAddressSeed(null);
  playRun(() => claimNewRun(seed));
  elements.field.focus();
}

function randomSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

// The seed a text names, by the game's own rule for --seed; null for none.
function seedOf(game, text) {
  const bytes = game.allocateUTF8(text);
  try {
    const seed = game._grimdelveSeed(bytes);
    return seed < 0 ? null : seed;
  } finally {
    game._free(bytes);
  }
}

// The seed that the address asks for, read as the command line reads
// --seed: the last one counts, and one that is no seed refuses them all.
function seedFromAddress(game) {
  const texts = new URLSearchParams(location.search).getAll('seed');
  const seeds = texts.map((text) => seedOf(game, text));
  const bad = seeds.indexOf(null);
  if (bad !== -1) {
    const text = texts[bad];
    const quoted = text.length > QUOTED_SEED_LENGTH ? `${text.slice(0, QUOTED_SEED_LENGTH)}…` : text;
    notice(`The seed in the address, "${quoted}", is not a whole number from 0 to 4294967295, ` +
      'so this game has a seed of its own.');
    return null;
  }
  return seeds.at(-1) ?? null;
}

function setAddressSeed(seed) {
  const address = new URL(location.href);
  const had = address.search;
  address.searchParams.delete('seed');
  if (seed !== null) address.searchParams.set('seed', String(seed));
  if (address.search !== had) history.replaceState(null, '', address);
}

function showSeed(seed) {
  elements.seed.textContent = String(seed);
}

function linkToSeed(seed) {
  const address = new URL(location.href);
  address.hash = '';
  address.search = '';
  address.searchParams.set('seed', String(seed));
  return address.href;
}

// ---- Saved games
//
// Each run is saved as a record of its own under a key of this page's place
// (its folder when served, the file itself when opened from the disk), so
// that two tabs, two copies and two versions never share one. A tab holds a
// lock named by the run it plays; the runs whose locks nobody holds are the
// ones a new tab may go on with.

function storageScope() {
  const place = location.protocol === 'file:'
    ? location.pathname
    : location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1);
  return `grimdelve:${place}:`;
}

function storageKey(name) {
  return storageScope() + name;
}

function recordKey(id) {
  return storageKey(`run:${id}`);
}

// Storage calls that never throw: null or false when storage is not there.
function storageGet(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    storageUnusable();
    return null;
  }
}

function storageSet(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch (error) {
    if (!isQuotaError(error)) storageUnusable();
    return false;
  }
}

function storageRemove(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    storageUnusable();
  }
}

function storageKeys() {
  try {
    return Object.keys(localStorage);
  } catch {
    storageUnusable();
    return [];
  }
}

function isQuotaError(error) {
  return error instanceof DOMException &&
    (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED');
}

function storageUnusable() {
  if (!state.storage.usable) return;
  state.storage.usable = false;
  notice(location.protocol === 'file:'
    ? 'This copy cannot keep a game between visits. Play on: the game lasts as long as this tab.'
    : 'This browser will not keep your game. Play on: the game lasts as long as this tab.');
}

// Writes the run's record. When it does not fit, the last record that did is
// kept, the player is told once, and every later line tries again.
function saveRun(run) {
  if (!state.storage.usable || run.seed === null || run.over || !run.confirmed) return;
  const record = {
    format: RECORD_FORMAT,
    version: state.game.version,
    fingerprint: state.game.fingerprint,
    seed: run.seed,
    lines: run.lines,
    updated: Date.now(),
  };
  const text = JSON.stringify(record);
  // The map is worth less than a typed line: it gives way to the run.
  if (storageSet(recordKey(run.id), text) || (dropMapRecord() && storageSet(recordKey(run.id), text))) {
    run.saved = true;
    if (state.storage.failing) {
      state.storage.failing = false;
      notice('Your game is being saved again.');
    }
  } else if (state.storage.usable && !state.storage.failing) {
    state.storage.failing = true;
    notice(run.saved
      ? "The browser's storage is full, so your latest moves are not being saved. " +
        'Play on: the game is kept as it was at the last move that fit.'
      : "The browser's storage is full, so this game is not being saved. Play on.");
  }
}

function forgetRun(run) {
  if (state.storage.usable && run.confirmed) storageRemove(recordKey(run.id));
}

// A saved record, checked; null for a damaged one.
function parseRecord(text) {
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    return null;
  }
  const valid = record !== null && typeof record === 'object' &&
    Number.isInteger(record.format) && typeof record.version === 'string' &&
    Number.isInteger(record.seed) && record.seed >= 0 && record.seed < 2 ** 32 &&
    Array.isArray(record.lines) &&
    record.lines.every((line) => typeof line === 'string' && !/[\r\n]/.test(line));
  return valid ? record : null;
}

function playableHere(record) {
  return record.format === RECORD_FORMAT && record.version === state.game.version &&
    record.fingerprint === state.game.fingerprint;
}

// Every saved run of this place: playable ones and those of another game,
// the damaged ones thrown away with a notice.
function savedRuns() {
  const prefix = recordKey('');
  const runs = [];
  for (const key of storageKeys()) {
    if (!key.startsWith(prefix)) continue;
    const record = parseRecord(storageGet(key));
    if (record === null) {
      storageRemove(key);
      notice('A saved game was damaged and has been thrown away.');
      continue;
    }
    runs.push({ id: key.slice(prefix.length), ...record, playable: playableHere(record) });
  }
  return runs.sort((a, b) => (b.updated ?? 0) - (a.updated ?? 0));
}

// The one saved game of the pages before these records is taken over as a
// run of its own, if this game can play it; otherwise it stays for its own.
// True when it has become a run.
function takeOverLegacyRecord() {
  const text = storageGet(LEGACY_RECORD_KEY);
  if (text === null) return false;
  const record = parseRecord(text);
  if (record === null) {
    storageRemove(LEGACY_RECORD_KEY);
    notice('A saved game was damaged and has been thrown away.');
    return false;
  }
  if (record.version !== state.game.version) return false;
  const taken = { ...record, format: RECORD_FORMAT, fingerprint: state.game.fingerprint, updated: Date.now() };
  if (!storageSet(recordKey(newRunId()), JSON.stringify(taken))) return false;
  storageRemove(LEGACY_RECORD_KEY);
  return true;
}

// The names of the locks that open tabs hold.
async function heldLocks() {
  if (!navigator.locks) return new Set();
  const { held } = await navigator.locks.query();
  return new Set(held.map((lock) => lock.name));
}

// Makes the run with this id the one this tab plays: lets go of the lock of
// the run before and takes this one's, unless another tab holds it (false).
// A lock that comes after the tab has asked for another is let go at once.
async function claimRun(id) {
  if (state.releaseLock) {
    state.releaseLock();
    state.releaseLock = null;
  }
  state.claiming = id;
  if (navigator.locks) {
    const taken = await new Promise((resolve) => {
      navigator.locks.request(recordKey(id), { ifAvailable: true }, (lock) => {
        const wanted = lock !== null && state.claiming === id;
        resolve(wanted);
        if (!wanted) return undefined;
        return new Promise((release) => {
          state.releaseLock = release;
        });
      });
    });
    if (!taken) return false;
  }
  try {
    sessionStorage.setItem(storageKey('tab'), id);
  } catch {
    // Without it a reload of this tab goes on with the newest free run instead.
  }
  return true;
}

// A new run's lock is free by its very newness, so nothing waits for it.
function claimNewRun(seed) {
  const id = newRunId();
  claimRun(id);
  return { id, seed, lines: [] };
}

// The run this tab played before a reload, if the browser kept it.
function ownRunId() {
  try {
    return sessionStorage.getItem(storageKey('tab'));
  } catch {
    return null; // A tab without session storage is a new tab on every load.
  }
}

// This tab's own run first, then the newest.
function ownRunFirst(runs) {
  const own = ownRunId();
  return runs.sort((a, b) => (b.id === own) - (a.id === own));
}

// The locks of the first run are asked for while the game loads, and the
// browser's answers take about as long. Runs are judged by their game's
// fingerprint here; the version, which only the loaded game tells, is
// checked after. saved: every saved run as read now, so that a long one is
// read once; own: the run this tab played before a reload, if any; settled:
// which run this tab has claimed, and the runs other tabs hold.
function claimWhileLoading() {
  const saved = savedRuns();
  const runs = saved.filter((run) =>
    run.format === RECORD_FORMAT && run.fingerprint === state.game.fingerprint);
  const own = runs.find((run) => run.id === ownRunId()) ?? null;
  return { saved, own, settled: settleClaims(runs, own) };
}

// The run a reload played, or else the newest, is nearly always free:
// claimed straight away, it costs one answer (held is then left unknown,
// null). Otherwise the page asks which runs other tabs hold and claims the
// newest free one.
async function settleClaims(runs, own) {
  if (runs.length === 0) return { held: new Set(), claimed: null };
  let asked = own ?? runs[0];
  if (await claimRun(asked.id)) return { held: null, claimed: asked.id };
  const held = await heldLocks();
  for (const run of ownRunFirst(runs.filter((run) => !held.has(recordKey(run.id))))) {
    // A tab that has asked for another lock meanwhile (a new game) plays that.
    if (state.claiming !== asked.id) break;
    asked = run;
    if (await claimRun(run.id)) return { held, claimed: run.id };
  }
  return { held, claimed: null };
}

// The first run of this visit: this tab's own, if a reload brought it back,
// else the newest game that no open tab plays, else a new one; a link's seed
// for another game asks first. A reload goes on with its own run without
// waiting for the lock on it: only a duplicate of the tab can hold it, and
// until the lock is confirmed, nothing is saved (see playRun).
async function chooseFirstRun(game, first, current) {
  const wanted = seedFromAddress(game);
  // Read again only when there is a new run; the version is known by now.
  const runs = takeOverLegacyRecord() || !first.saved
    ? savedRuns()
    : first.saved.map((run) => ({ ...run, playable: playableHere(run) }));
  const own = runs.find((run) => run.id === first.own?.id && run.playable);
  if (own && (wanted === null || wanted === own.seed)) {
    const confirmation = first.settled.then(({ claimed }) => {
      if (claimed !== own.id) return false;
      pruneAbandoned(runs.filter((run) => run.playable && run !== own), null);
      return true;
    });
    const instead = (again, stillCurrent) => chooseFirstRun(again, { own: null, settled: first.settled }, stillCurrent);
    return { ...own, confirmation, instead };
  }
  // A lock taken since the answer is refused by claimRun.
  const { held, claimed } = await first.settled;
  // With held unknown, a run another tab holds is refused by claimRun.
  const free = ownRunFirst(runs.filter((run) => run.playable && !held?.has(recordKey(run.id))));
  let saved = free.find((run) => run.id === claimed) ?? null;
  for (const run of saved ? [] : free) {
    if (!current()) return null;
    if (await claimRun(run.id)) {
      saved = run;
      break;
    }
  }
  pruneAbandoned(free.filter((run) => run !== saved), held);

  if (saved && (wanted === null || wanted === saved.seed || !(await linkReplacesSaved(wanted, saved)))) {
    if (wanted !== null && wanted !== saved.seed) setAddressSeed(null);
    return saved;
  }
  if (!saved && runs.some((run) => !run.playable)) {
    notice('A game saved by another version of GRIMDELVE is kept for that version; ' +
      'this one cannot go on with it, so a new game begins.');
  }
  return current() ? claimNewRun(wanted ?? randomSeed()) : null;
}

// Only a few games nobody plays are kept, the newest. Which runs other tabs
// hold is asked for here when the first run was settled without it: after
// the game has started, not before.
async function pruneAbandoned(runs, held) {
  const taken = held ?? (await heldLocks());
  const abandoned = runs.filter((run) => !taken.has(recordKey(run.id)));
  for (const run of abandoned.slice(KEPT_ABANDONED - 1)) storageRemove(recordKey(run.id));
}

// Asks whether a link to another game should start it; the saved game stays
// saved either way.
function linkReplacesSaved(wanted, saved) {
  elements.linkText.textContent =
    `This link starts the game of seed ${wanted}. Your saved game (seed ${saved.seed}) ` +
    'stays saved if you go on with it instead.';
  return askDialog(elements.confirmLink, elements.keepSaved).then((answer) => answer === 'new');
}

// Opens a modal dialog with the safe answer focused, so that a stray Enter
// loses nothing; resolves to the value of the button that closed it.
function askDialog(dialog, safeButton) {
  return new Promise((resolve) => {
    dialog.returnValue = '';
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
    safeButton.focus();
  });
}

// ---- The transcript

function saveTranscript() {
  const run = state.run;
  if (!run || run.seed === null) return;
  const file = new Blob(run.transcript, { type: 'text/plain;charset=utf-8' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = `grimdelve-${run.seed}.txt`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

async function copyLink() {
  const run = state.run;
  if (!run || run.seed === null) return;
  try {
    await navigator.clipboard.writeText(linkToSeed(run.seed));
    notice(`The link to the game of seed ${run.seed} is copied.`);
  } catch {
    notice(`The link to this game is ${linkToSeed(run.seed)}`);
  }
}

// ---- Typing

function onSubmit(event) {
  event.preventDefault();
  const line = elements.field.value;
  elements.field.value = '';
  sendLines([line]);
}

function onKeyDown(event) {
  const field = elements.field;
  const recall = state.recall;
  if (event.key === 'Escape') {
    field.value = '';
  } else if (event.key === 'ArrowUp' && recall.index > 0) {
    recall.index -= 1;
    field.value = recall.lines[recall.index];
  } else if (event.key === 'ArrowDown' && recall.index < recall.lines.length) {
    recall.index += 1;
    field.value = recall.lines[recall.index] ?? '';
  } else {
    return;
  }
  event.preventDefault();
}

// A paste with line ends is several typed lines: each complete one is sent,
// and what follows the last line end stays in the field.
function onPaste(event) {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (!/[\r\n]/.test(text)) return;
  event.preventDefault();
  const field = elements.field;
  const before = field.value.slice(0, field.selectionStart);
  const after = field.value.slice(field.selectionEnd);
  const lines = text.split(/\r\n|\r|\n/);
  const rest = lines.pop();
  lines[0] = before + lines[0];
  field.value = rest + after;
  field.setSelectionRange(rest.length, rest.length);
  sendLines(lines);
}

// A click on the screen means "let me type", unless it selected some text.
function onScreenClick() {
  if (document.getSelection()?.isCollapsed !== false && !elements.field.disabled) {
    elements.field.focus();
  }
}

// ---- The map
//
// The game tells the map of each way the player takes (web/mapWatch.cpp),
// and the map draws the rooms seen and the ways taken on the fixed layout of
// web/mapLayout.json: never more than the screen has shown. The caves are
// the same in every game, so the map is kept for this place from game to
// game, apart from the runs; a reload replays the run and with it the ways,
// all but those the player forgot: the map notes the line of each run at
// which it was forgotten, and a replay draws only what came after it. When
// it was last forgotten tells other tabs of the place to forget theirs too.

const MAP_FORMAT = 1;
const WAY_WORDS = ['up', 'down', 'north', 'south', 'east', 'west'];
// Each way's direction on the drawing, in the order of WAY_WORDS; up and
// down leave a room from its corners.
const WAY_VECTORS = [[0.7, -0.7], [-0.7, 0.7], [0, -1], [0, 1], [1, 0], [-1, 0]];
const OPPOSITE_WAY = [1, 0, 3, 2, 5, 4];
// The drawing's units: 16 to an em, so that it grows with the text.
const UNITS_PER_EM = 16;
const CELL = { width: 184, height: 100 };
const BOX = { width: 144, height: 62 };
const LABEL = { size: 11, lineHeight: 13, columns: 20 };
const STUB = 12;
const SVG = 'http://www.w3.org/2000/svg';

function mapKey() {
  return storageKey('map');
}

function mapLayout() {
  state.map.layout ??= JSON.parse(byId('map-layout').textContent).rooms;
  return state.map.layout;
}

// "You are in the mouth of a cave." is "in the mouth of a cave".
function mapLabel(firstLine) {
  const text = firstLine.replace(/^You are /, '');
  const end = text.indexOf('.');
  return end === -1 ? text : text.slice(0, end);
}

function mapStep(run, step) {
  const map = state.map;
  map.current = step.room;
  if (run.restoring && run.next <= (map.forgotten.get(run.id) ?? -1)) return;
  let room = map.rooms.get(step.room);
  if (!room) {
    room = { label: mapLabel(step.firstLine()), named: 0, ways: [0, 0, 0, 0, 0, 0] };
    map.rooms.set(step.room, room);
  }
  room.named |= step.waysNamed;
  // A way from a room the player has since forgotten starts on no room.
  const from = map.rooms.get(step.from);
  if (from) from.ways[step.direction - 1] = step.room;
  if (step.died) map.deaths.add(step.room);
  map.changed = true;
}

// The kept map, checked room by room: what does not fit the layout is left
// out, so that no record can draw outside it or grow past its fifty rooms.
function parseMap(text) {
  const rooms = new Map();
  const deaths = new Set();
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    return emptyMap();
  }
  if (record?.format !== MAP_FORMAT) return emptyMap();
  const isRoom = (id) => Number.isInteger(id) && Object.hasOwn(mapLayout(), id);
  for (const entry of Array.isArray(record.rooms) ? record.rooms : []) {
    const [id, label, named, ways] = Array.isArray(entry) ? entry : [];
    if (!isRoom(id) || typeof label !== 'string' || label.length > 80 ||
        !Number.isInteger(named) || named < 0 || named > 63 ||
        !Array.isArray(ways) || ways.length !== 6 || !ways.every((to) => to === 0 || isRoom(to))) {
      continue;
    }
    rooms.set(id, { label, named, ways });
  }
  for (const id of Array.isArray(record.deaths) ? record.deaths : []) {
    if (rooms.has(id)) deaths.add(id);
  }
  const forgotten = new Map();
  const marks = record.forgotten !== null && typeof record.forgotten === 'object' ? record.forgotten : {};
  for (const [run, line] of Object.entries(marks)) {
    if (Number.isInteger(line) && line >= 0) noteForgotten(forgotten, run, line);
  }
  const cleared = Number.isFinite(record.cleared) ? record.cleared : 0;
  return { rooms, deaths, forgotten, cleared };
}

function emptyMap() {
  return { rooms: new Map(), deaths: new Set(), forgotten: new Map(), cleared: 0 };
}

// The runs a map was forgotten in: a few are enough, as only a handful of
// runs are ever kept to be replayed.
const FORGOTTEN_RUNS = 8;

function noteForgotten(forgotten, run, line) {
  if ((forgotten.get(run) ?? -1) >= line) return;
  forgotten.delete(run);
  forgotten.set(run, line);
  if (forgotten.size > FORGOTTEN_RUNS) forgotten.delete(forgotten.keys().next().value);
}

function loadMap() {
  const text = storageGet(mapKey());
  Object.assign(state.map, text === null ? emptyMap() : parseMap(text));
}

// Kept while the run's own record fits: a full storage gives the room to the
// run (saveRun drops the map first), and the map waits for a line that fits.
function saveMap() {
  const map = state.map;
  if (!map.changed || !state.storage.usable || state.storage.failing) return;
  const rooms = [...map.rooms].map(([id, room]) => [id, room.label, room.named, room.ways]);
  const record = {
    format: MAP_FORMAT, rooms, deaths: [...map.deaths],
    forgotten: Object.fromEntries(map.forgotten), cleared: map.cleared,
  };
  // Tried again at the next line if it did not fit.
  if (storageSet(mapKey(), JSON.stringify(record))) map.changed = false;
}

function dropMapRecord() {
  if (storageGet(mapKey()) === null) return false;
  storageRemove(mapKey());
  state.map.changed = true;
  return true;
}

// Another tab of this place added to the map, or forgot it. A record
// removed, not replaced, was dropped to make room for a game: this tab's map
// stays as it is.
function onMapStorage(event) {
  if (event.key !== mapKey() || event.newValue === null) return;
  const map = state.map;
  const theirs = parseMap(event.newValue);
  const forgot = theirs.cleared > map.cleared;
  if (forgot) forgetMap(theirs.cleared);
  for (const [run, line] of theirs.forgotten) noteForgotten(map.forgotten, run, line);
  for (const [id, room] of theirs.rooms) {
    const ours = map.rooms.get(id);
    if (!ours) {
      map.rooms.set(id, room);
      continue;
    }
    ours.named |= room.named;
    ours.ways = ours.ways.map((to, way) => to || room.ways[way]);
  }
  for (const id of theirs.deaths) map.deaths.add(id);
  // Kept at once, with the other tab's notes: a reload of either tab must
  // not replay what was forgotten.
  if (forgot) saveMap();
  drawMap();
}

// Everything but the room the player stands in, which they see at once.
function forgetMap(cleared = Date.now()) {
  const map = state.map;
  const here = map.rooms.get(map.current);
  map.rooms = new Map(here ? [[map.current, { ...here, ways: [0, 0, 0, 0, 0, 0] }]] : []);
  map.deaths = new Set();
  const run = state.run;
  if (run?.id) noteForgotten(map.forgotten, run.id, run.next);
  map.cleared = cleared;
  map.changed = true;
  drawMap();
}

function onForgetMap() {
  askDialog(elements.confirmForgetMap, elements.keepMap).then((answer) => {
    if (answer !== 'forget') return;
    forgetMap();
    storageRemove(mapKey());
    saveMap();
  });
}

function mapShown() {
  return elements.mapButton.getAttribute('aria-expanded') === 'true';
}

function showMap(shown) {
  elements.mapButton.setAttribute('aria-expanded', String(shown));
  elements.map.hidden = !shown;
  if (shown) drawMap();
  // The screen's width changed; its newest line stays in view.
  if (state.screen.atEnd) scrollToEnd();
}

function toggleMap() {
  const shown = !mapShown();
  storageSet(storageKey('map-shown'), shown ? 'yes' : 'no');
  showMap(shown);
  // Over the text, on a narrow window, the map takes the keys until closed.
  if (shown && mapCoversText()) elements.hideMap.focus();
}

function hideMap() {
  const focused = elements.map.contains(document.activeElement);
  storageSet(storageKey('map-shown'), 'no');
  showMap(false);
  if (focused) elements.mapButton.focus();
}

function mapCoversText() {
  return getComputedStyle(elements.map).position === 'absolute';
}

// Drawn only while shown, and then whenever the game waits for the player.
function drawMap() {
  if (!mapShown()) return;
  const map = state.map;
  const layout = mapLayout();
  const placed = [...map.rooms.keys()].filter((id) => layout[id]);
  elements.mapEmpty.hidden = placed.length > 0;
  elements.mapListTitle.hidden = placed.length === 0;
  if (placed.length === 0) {
    elements.mapDrawing.replaceChildren();
    elements.mapRooms.replaceChildren();
    return;
  }
  const box = (id) => {
    const [column, row] = layout[id];
    const x = column * CELL.width + (CELL.width - BOX.width) / 2;
    const y = row * CELL.height + (CELL.height - BOX.height) / 2;
    return { x, y, cx: x + BOX.width / 2, cy: y + BOX.height / 2 };
  };
  const columns = placed.map((id) => layout[id][0]);
  const rows = placed.map((id) => layout[id][1]);
  const left = Math.min(...columns) * CELL.width;
  const top = Math.min(...rows) * CELL.height;
  const width = (Math.max(...columns) + 1) * CELL.width - left;
  const height = (Math.max(...rows) + 1) * CELL.height - top;

  const svg = svgElement('svg', {
    viewBox: `${left} ${top} ${width} ${height}`,
    width: `${width / UNITS_PER_EM}em`,
    height: `${height / UNITS_PER_EM}em`,
    'aria-hidden': 'true',
    focusable: 'false',
  });
  const defs = svgElement('defs', {});
  const marker = svgElement('marker', {
    id: 'map-arrow', viewBox: '0 0 10 10', refX: 9, refY: 5,
    markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse',
  });
  marker.append(svgElement('path', { d: 'M0 0L10 5L0 10z', class: 'arrow' }));
  defs.append(marker);
  svg.append(defs);

  const ways = svgElement('g', { class: 'ways' });
  const rooms = svgElement('g', { class: 'rooms' });
  svg.append(ways, rooms);
  const drawn = new Set();
  for (const id of placed) {
    const room = map.rooms.get(id);
    const from = box(id);
    room.ways.forEach((to, way) => {
      const key = `${id}:${way}`;
      if (drawn.has(key)) return;
      const start = port(from, way);
      if (to === 0) {
        // Up and down not yet taken show as hollow marks on the box instead.
        if (way > 1 && room.named & (1 << way)) ways.append(svgPath([start, step(start, way, STUB)], 'stub'));
        return;
      }
      if (to === id) {
        ways.append(svgElement('path', { d: loopPath(start, way), class: 'way' }));
        return;
      }
      if (!layout[to]) return;
      // A way taken back, from either end, makes one line with no arrow.
      const back = map.rooms.get(to)?.ways.findIndex((there) => there === id) ?? -1;
      const endWay = back === -1 ? OPPOSITE_WAY[way] : back;
      const end = port(box(to), endWay);
      const line = svgPath([start, step(start, way, STUB), step(end, endWay, STUB), end],
        back === -1 ? 'way one-way' : 'way');
      if (back === -1) line.setAttribute('marker-end', 'url(#map-arrow)');
      else drawn.add(`${to}:${back}`);
      ways.append(line);
    });
    rooms.append(roomFigure(id, room, from));
  }
  elements.mapDrawing.replaceChildren(svg);
  drawMapList(placed);
  if (map.shownCurrent !== map.current) {
    map.shownCurrent = map.current;
    rooms.querySelector('.here')?.scrollIntoView({ block: 'center', inline: 'center' });
  }
}

function roomFigure(id, room, at) {
  const map = state.map;
  const group = svgElement('g', { class: id === map.current ? 'room here' : 'room', 'data-room': id });
  group.append(svgElement('rect', { x: at.x, y: at.y, width: BOX.width, height: BOX.height, rx: 6 }));
  const lines = wrapLabel(room.label);
  const text = svgElement('text', { x: at.cx, 'font-size': LABEL.size, 'text-anchor': 'middle' });
  const first = at.cy - ((lines.length - 1) * LABEL.lineHeight) / 2 + LABEL.size / 3;
  lines.forEach((line, index) => {
    const span = svgElement('tspan', { x: at.cx, y: first + index * LABEL.lineHeight });
    span.textContent = line;
    text.append(span);
  });
  group.append(text);
  // Up and down are marks on the room, filled once taken.
  for (const way of [0, 1]) {
    if (!(room.named & (1 << way))) continue;
    const corner = port(at, way);
    const inward = way === 0 ? [-9, 9] : [9, -9];
    const [x, y] = [corner[0] + inward[0], corner[1] + inward[1]];
    const tip = way === 0 ? -5 : 5;
    group.append(svgElement('path', {
      d: `M${x - 5} ${y - tip}L${x + 5} ${y - tip}L${x} ${y + tip}z`,
      class: room.ways[way] ? 'mark taken' : 'mark',
    }));
  }
  if (map.deaths.has(id)) {
    const x = at.x + 10;
    const y = at.y + 10;
    group.append(svgElement('path', { d: `M${x - 5} ${y - 5}L${x + 5} ${y + 5}M${x + 5} ${y - 5}L${x - 5} ${y + 5}`, class: 'death' }));
  }
  return group;
}

// Where a way leaves a room's box: the middle of a side, or a corner for up
// and down.
function port(at, way) {
  switch (way) {
    case 0: return [at.x + BOX.width, at.y];
    case 1: return [at.x, at.y + BOX.height];
    case 2: return [at.cx, at.y];
    case 3: return [at.cx, at.y + BOX.height];
    case 4: return [at.x + BOX.width, at.cy];
    default: return [at.x, at.cy];
  }
}

function step([x, y], way, length) {
  const [dx, dy] = WAY_VECTORS[way];
  return [x + dx * length, y + dy * length];
}

// A passage back into its own room: out of its side and in again beside it.
function loopPath(start, way) {
  const [dx, dy] = WAY_VECTORS[way];
  const [x, y] = start;
  const side = [-dy * 8, dx * 8];
  const out = [x + dx * 26, y + dy * 26];
  return `M${x + side[0]} ${y + side[1]}C${out[0] + side[0] * 2} ${out[1] + side[1] * 2} ` +
    `${out[0] - side[0] * 2} ${out[1] - side[1] * 2} ${x - side[0]} ${y - side[1]}`;
}

function svgPath(points, className) {
  return svgElement('path', {
    d: points.map(([x, y], index) => `${index ? 'L' : 'M'}${x} ${y}`).join(''),
    class: className,
  });
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [attribute, value] of Object.entries(attributes)) element.setAttribute(attribute, value);
  return element;
}

// A label in lines of whole words that fit the room's box.
function wrapLabel(label) {
  const lines = [];
  for (const word of label.split(' ')) {
    const last = lines.length - 1;
    if (last >= 0 && lines[last].length + 1 + word.length <= LABEL.columns) lines[last] += ` ${word}`;
    else lines.push(word);
  }
  return lines;
}

// The map in words: each room seen with each of its ways.
function drawMapList(placed) {
  const map = state.map;
  const items = placed.map((id) => {
    const room = map.rooms.get(id);
    const item = document.createElement('li');
    if (id === map.current) item.setAttribute('aria-current', 'location');
    const name = document.createElement('button');
    name.type = 'button';
    name.className = 'map-room';
    name.dataset.room = id;
    name.textContent = room.label;
    item.append(name);
    if (id === map.current) item.append(' (you are here)');
    if (map.deaths.has(id)) item.append(' (you died here)');
    const ways = document.createElement('ul');
    WAY_WORDS.forEach((word, way) => {
      const to = room.ways[way];
      if (!to && !(room.named & (1 << way))) return;
      const where = to === id ? 'back into the same place'
        : to ? map.rooms.get(to)?.label ?? 'a room since forgotten' : 'not yet taken';
      const line = document.createElement('li');
      line.textContent = `${word}: ${where}`;
      ways.append(line);
    });
    if (ways.childElementCount > 0) item.append(ways);
    return item;
  });
  elements.mapRooms.replaceChildren(...items);
}

// A room of the list shows itself on the drawing.
function onMapListClick(event) {
  const id = event.target.closest('.map-room')?.dataset.room;
  const figure = id && elements.mapDrawing.querySelector(`[data-room="${id}"]`);
  if (!figure) return;
  const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
  figure.scrollIntoView({ block: 'center', inline: 'center', behavior: still ? 'instant' : 'smooth' });
  for (const shown of elements.mapDrawing.querySelectorAll('.picked')) shown.classList.remove('picked');
  figure.classList.add('picked');
}

function onMapKeyDown(event) {
  if (event.key !== 'Escape') return;
  event.preventDefault();
  hideMap();
}

// ---- Preferences: text size, theme, sound and the map, kept for the next visit

function loadPreferences() {
  const size = TEXT_SIZES.indexOf(Number(storageGet(storageKey('text-size'))));
  if (size !== -1) state.textSize = size;
  const theme = storageGet(storageKey('theme'));
  elements.theme.value = THEMES.includes(theme) ? theme : 'system';
  setSound(storageGet(storageKey('sound')) === 'on');
  loadMap();
  showMap(storageGet(storageKey('map-shown')) === 'yes');
  applyTextSize();
  applyTheme();
}

function soundOn() {
  return elements.sound.getAttribute('aria-pressed') === 'true';
}

function setSound(on) {
  elements.sound.setAttribute('aria-pressed', String(on));
}

function changeTextSize(step) {
  state.textSize = Math.min(TEXT_SIZES.length - 1, Math.max(0, state.textSize + step));
  storageSet(storageKey('text-size'), String(TEXT_SIZES[state.textSize]));
  applyTextSize();
}

function applyTextSize() {
  // The default is the stylesheet's own: a page that starts with it has
  // nothing to restyle.
  const style = document.documentElement.style;
  if (TEXT_SIZES[state.textSize] === DEFAULT_TEXT_SIZE) style.removeProperty('--text-size');
  else style.setProperty('--text-size', `${TEXT_SIZES[state.textSize]}rem`);
  // The lines move with the size; the newest stays in view.
  if (state.screen.atEnd) scrollToEnd();
  elements.smaller.disabled = state.textSize === 0;
  elements.larger.disabled = state.textSize === TEXT_SIZES.length - 1;
}

function applyTheme() {
  const theme = elements.theme.value;
  if (theme === 'system') delete document.documentElement.dataset.theme;
  else document.documentElement.dataset.theme = theme;
}

// ---- Updates
//
// The service worker keeps the page for playing offline. A new version is
// fetched in the background and waits; the page offers it and never reloads
// by itself, and a game in progress that the new version cannot go on with
// is never ended without asking.

async function watchForUpdates() {
  if (location.protocol === 'file:' || !('serviceWorker' in navigator)) return;
  let registration;
  try {
    registration = await navigator.serviceWorker.register('sw.js');
  } catch {
    return; // a browser that keeps no workers here: the page plays online only
  }
  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (state.update.requested) {
      location.reload();
    } else if (controlled) {
      notice('A new version of GRIMDELVE took over in another tab. This game goes on here; ' +
        'a reload starts the new version.');
    }
    controlled = true;
  });
  if (registration.waiting && controlled) offerUpdate(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
    });
  });
}

function offerUpdate(worker) {
  state.update.worker = worker;
  elements.update.hidden = false;
}

async function useUpdate() {
  const worker = state.update.worker;
  if (!worker) return;
  const fingerprint = await askWorker(worker, 'describe').then((answer) => answer?.fingerprint, () => null);
  if (fingerprint !== state.game.fingerprint && inProgress(state.run)) {
    if ((await askDialog(elements.confirmUpdate, elements.keepVersion)) !== 'switch') return;
  }
  state.update.requested = true;
  worker.postMessage('take-over');
}

// A question to a service worker, answered on a channel of its own.
function askWorker(worker, question) {
  return new Promise((resolve, reject) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => reject(new Error('no answer')), 2000);
    channel.port1.onmessage = (event) => {
      clearTimeout(timer);
      resolve(event.data);
    };
    worker.postMessage(question, [channel.port2]);
  });
}

// ---- Controls

function onNewGame() {
  closeMenu();
  if (!inProgress(state.run)) {
    startNewGame();
    return;
  }
  askDialog(elements.confirmNewGame, elements.keepPlaying).then((answer) => {
    if (answer !== 'new') {
      elements.field.focus();
      return;
    }
    forgetRun(state.run);
    startNewGame();
  });
}

// On a narrow screen the controls fold into a menu.
function toggleMenu() {
  const open = elements.menuButton.getAttribute('aria-expanded') !== 'true';
  elements.menuButton.setAttribute('aria-expanded', String(open));
  elements.controls.classList.toggle('open', open);
}

function closeMenu() {
  elements.menuButton.setAttribute('aria-expanded', 'false');
  elements.controls.classList.remove('open');
}

function wirePage() {
  elements.typing.addEventListener('submit', onSubmit);
  elements.field.addEventListener('keydown', onKeyDown);
  elements.field.addEventListener('paste', onPaste);
  elements.screen.addEventListener('click', onScreenClick);
  elements.playAgain.addEventListener('click', () => startNewGame());
  elements.newGame.addEventListener('click', onNewGame);
  elements.menuButton.addEventListener('click', toggleMenu);
  elements.copyLink.addEventListener('click', copyLink);
  elements.saveTranscript.addEventListener('click', saveTranscript);
  elements.useUpdate.addEventListener('click', useUpdate);
  elements.smaller.addEventListener('click', () => changeTextSize(-1));
  elements.larger.addEventListener('click', () => changeTextSize(1));
  elements.theme.addEventListener('change', () => {
    storageSet(storageKey('theme'), elements.theme.value);
    applyTheme();
  });
  elements.sound.addEventListener('click', () => {
    setSound(!soundOn());
    storageSet(storageKey('sound'), soundOn() ? 'on' : 'off');
  });
  elements.mapButton.addEventListener('click', toggleMap);
  elements.hideMap.addEventListener('click', hideMap);
  elements.forgetMap.addEventListener('click', onForgetMap);
  elements.map.addEventListener('keydown', onMapKeyDown);
  elements.mapRooms.addEventListener('click', onMapListClick);
  window.addEventListener('storage', onMapStorage);
  // A fault inside the game surfaces here, wherever the game was resumed.
  const onFault = (error) => {
    if (error instanceof WebAssembly.RuntimeError) gameFailed(state.run, error);
  };
  window.addEventListener('unhandledrejection', (event) => onFault(event.reason));
  window.addEventListener('error', (event) => onFault(event.error));
}

// The game's module and the locks take the longest to come: asked for first.
state.game.compiled = compileGame();
const firstClaims = claimWhileLoading();
wirePage();
loadPreferences();
playRun((game, current) => chooseFirstRun(game, firstClaims, current));
