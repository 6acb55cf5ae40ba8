// The page's side of GRIMDELVE: the screen, the field, the saved run.
// The game itself is game.js and game.wasm, the same C++ as the terminal's;
// it calls the hooks of consoleFor() to write, clear and read a typed line.

const RECORD_KEY = storageKey('run');
const SOUND_KEY = storageKey('sound');
// Bumped whenever a saved run could not be replayed as it is read now.
const RECORD_FORMAT = 1;
const SEED_COUNT = 2 ** 32;
const BELL = '\x07';
const FLASH_MS = 150;
const BEEP_SECONDS = 0.12;
const BEEP_HERTZ = 880;
const BEEP_VOLUME = 0.05;

const elements = {
  screen: document.getElementById('screen'),
  notices: document.getElementById('notices'),
  typing: document.getElementById('typing'),
  field: document.getElementById('typed'),
  ended: document.getElementById('ended'),
  playAgain: document.getElementById('play-again'),
  newGame: document.getElementById('new-game'),
  confirmNewGame: document.getElementById('confirm-new-game'),
  keepPlaying: document.getElementById('keep-playing'),
  sound: document.getElementById('sound'),
};

// Everything the page keeps, in one place.
const state = {
  run: null, // the run on the screen; see newRun()
  version: null, // the game's version, which a saved run must match
  saving: true, // false once storage has failed: play goes on unsaved
  recall: { lines: [], index: 0 }, // Up and Down: lines sent this visit
  audio: null, // made at the first beep, after the player has typed
  pending: [], // text and echoes not yet on the screen
  flashTimer: 0,
  shownNotices: new Set(),
};

// A run is one start of the program: its seed and every line typed, which
// together replay it exactly. lines[next] is the line the game reads next.
function newRun() {
  return { seed: null, lines: [], next: 0, wake: null, restoring: false, over: false };
}

// The name under which the page keeps one thing in the browser's storage.
function storageKey(name) {
  return `grimdelve.${name}`;
}

// ---- The screen

function showText(run, text) {
  if (text.includes(BELL)) {
    if (!run.restoring) ringBell();
    text = text.replaceAll(BELL, '');
  }
  addToScreen(text);
}

// What the game writes between two questions reaches the page in one go when
// it next asks (see showScreen): a restored run of a thousand lines then lays
// out the screen once, not a thousand times.
function addToScreen(item) {
  const pending = state.pending;
  if (typeof item === 'string' && typeof pending.at(-1) === 'string') {
    pending[pending.length - 1] += item;
  } else {
    pending.push(item);
  }
}

function showScreen() {
  const screen = elements.screen;
  for (const item of state.pending) {
    const last = screen.lastChild;
    if (typeof item === 'string' && last?.nodeType === Node.TEXT_NODE) {
      last.appendData(item);
    } else {
      screen.append(item);
    }
  }
  state.pending = [];
  screen.scrollTop = screen.scrollHeight;
}

function clearScreen() {
  state.pending = [];
  elements.screen.replaceChildren();
}

// The typed line right after its question, as a terminal echoes it: control
// characters in caret notation, so that nothing typed is invisible.
function echo(line) {
  const typed = document.createElement('kbd');
  typed.textContent = line.replace(/[\x00-\x1f\x7f]/g, (c) =>
    c === '\x7f' ? '^?' : '^' + String.fromCharCode(c.charCodeAt(0) + 64),
  );
  addToScreen(typed);
  addToScreen('\n');
}

function ringBell() {
  const screen = elements.screen;
  screen.classList.remove('bell');
  void screen.offsetWidth; // restart the flash when bells come close together
  screen.classList.add('bell');
  clearTimeout(state.flashTimer);
  state.flashTimer = setTimeout(() => screen.classList.remove('bell'), FLASH_MS);
  if (elements.sound.checked) beep();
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
  if (waiting) showScreen();
  elements.screen.setAttribute('aria-busy', String(!waiting));
  if (waiting && !performance.getEntriesByName('grimdelve-first-question').length) {
    performance.mark('grimdelve-first-question');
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

// The typed line right after its question, as a terminal shows it.
function takeLine(run) {
  const line = run.lines[run.next];
  run.next += 1;
  if (state.run === run) echo(line);
  return line;
}

// Adds typed lines to the run and wakes the game if it is waiting for one.
function sendLines(lines) {
  const run = state.run;
  if (!run || run.over) return;
  for (const line of lines) {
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
  forgetRun();
  showTyping(false);
  showScreen();
  elements.screen.setAttribute('aria-busy', 'false');
  elements.playAgain.focus();
}

// The field while a game runs; the way to a new one once it has ended.
function showTyping(typing) {
  elements.typing.hidden = !typing;
  elements.field.disabled = !typing;
  elements.ended.hidden = typing;
}

// Starts the program with a fresh instance of the game; pick(version) chooses
// the seed and the lines to replay once the game's version is known.
async function playRun(pick) {
  const run = newRun();
  state.run = run;
  clearScreen();
  showTyping(true);
  elements.screen.setAttribute('aria-busy', 'true');

  let game;
  try {
    game = await globalThis.createGrimdelve({ page: consoleFor(run) });
  } catch {
    notice('The game could not be loaded. Reload the page to try again.');
    return;
  }
  if (state.run !== run) return;
  state.version ??= game.UTF8ToString(game._grimdelveVersion());

  const { seed, lines } = pick(state.version, (text) => seedOf(game, text));
  run.seed = seed;
  // Lines typed while the game was loading follow the replayed ones.
  run.lines = lines.concat(run.lines);
  run.restoring = lines.length > 0;
  // Up brings back the lines of a restored run as well.
  for (const line of lines) if (line !== '') state.recall.lines.push(line);
  state.recall.index = state.recall.lines.length;
  saveRun(run);
  game._playGrimdelveInPage(seed);
}

function startNewGame() {
  // A new game is a new seed; one from the address would replay the old one.
  const address = new URL(location.href);
  if (address.searchParams.has('seed')) {
    address.searchParams.delete('seed');
    history.replaceState(null, '', address);
  }
  forgetRun();
  playRun(() => ({ seed: randomSeed(), lines: [] }));
  elements.field.focus();
}

// ---- Seeds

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

// The seed of ?seed=N. Null when there is none or it is not a seed.
function seedFromAddress(seedOfText) {
  const text = new URLSearchParams(location.search).get('seed');
  if (text === null) return null;
  const seed = seedOfText(text);
  if (seed !== null) return seed;
  notice(`The seed in the address, "${text}", is not a whole number from 0 to 4294967295, ` +
    'so this game has a seed of its own.');
  return null;
}

// A saved run goes on unless the address asks for another seed.
function pickFirstRun(version, seedOfText) {
  const wanted = seedFromAddress(seedOfText);
  const saved = readSavedRun(version);
  if (saved && (wanted === null || wanted === saved.seed)) return saved;
  return { seed: wanted ?? randomSeed(), lines: [] };
}

// ---- Autosave

function storageFailed() {
  state.saving = false;
  notice(location.protocol === 'file:'
    ? 'This copy cannot keep a game between visits. Play on: the game lasts as long as this tab.'
    : 'This browser will not keep your game. Play on: the game lasts as long as this tab.');
}

function readSavedRun(version) {
  let text;
  try {
    text = localStorage.getItem(RECORD_KEY);
  } catch {
    storageFailed();
    return null;
  }
  if (text === null) return null;
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    // A damaged record is told below like any other that cannot be used.
  }
  if (isRunRecord(record) && record.format === RECORD_FORMAT && record.version === version) {
    return { seed: record.seed, lines: record.lines };
  }
  forgetRun();
  notice(isRunRecord(record)
    ? 'Your saved game was made by another version of GRIMDELVE and cannot go on here. ' +
      'A new game begins.'
    : 'Your saved game was damaged and has been thrown away. A new game begins.');
  return null;
}

function isRunRecord(record) {
  return record !== null && typeof record === 'object' &&
    Number.isInteger(record.format) && typeof record.version === 'string' &&
    Number.isInteger(record.seed) && record.seed >= 0 && record.seed < SEED_COUNT &&
    Array.isArray(record.lines) &&
    record.lines.every((line) => typeof line === 'string' && !/[\r\n]/.test(line));
}

function saveRun(run) {
  if (!state.saving || run.seed === null || run.over) return;
  const record = { format: RECORD_FORMAT, version: state.version, seed: run.seed, lines: run.lines };
  try {
    localStorage.setItem(RECORD_KEY, JSON.stringify(record));
  } catch {
    // An older record left behind would bring back an earlier point of the
    // game on the next visit.
    try {
      localStorage.removeItem(RECORD_KEY);
    } catch {
      // Storage that cannot be written to at all holds no record to fear.
    }
    storageFailed();
  }
}

function forgetRun() {
  if (!state.saving) return;
  try {
    localStorage.removeItem(RECORD_KEY);
  } catch {
    storageFailed();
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

// ---- Controls

function loadSoundChoice() {
  try {
    elements.sound.checked = localStorage.getItem(SOUND_KEY) === 'on';
  } catch {
    // Without storage the sound starts off; the autosave tells the player.
  }
}

function saveSoundChoice() {
  try {
    localStorage.setItem(SOUND_KEY, elements.sound.checked ? 'on' : 'off');
  } catch {
    storageFailed();
  }
}

function wirePage() {
  elements.typing.addEventListener('submit', onSubmit);
  elements.field.addEventListener('keydown', onKeyDown);
  elements.field.addEventListener('paste', onPaste);
  elements.screen.addEventListener('click', onScreenClick);
  elements.sound.addEventListener('change', saveSoundChoice);
  elements.playAgain.addEventListener('click', startNewGame);
  elements.newGame.addEventListener('click', () => {
    elements.confirmNewGame.returnValue = '';
    elements.confirmNewGame.showModal();
    // The safe answer first, so that a stray Enter loses nothing.
    elements.keepPlaying.focus();
  });
  elements.confirmNewGame.addEventListener('close', () => {
    if (elements.confirmNewGame.returnValue === 'new') {
      startNewGame();
    } else {
      elements.field.focus();
    }
  });
}

wirePage();
loadSoundChoice();
elements.field.focus();
playRun(pickFirstRun);
