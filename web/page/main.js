// The page's side of GRIMDELVE: finds the page's elements and wires the
// parts together. The game itself is the glue and its .wasm (game.js); the
// screen, typing, the pad of answers, saved games, claims, the map,
// preferences and updates are each a module of their own.

import { hintOf } from './answers.js';
import { createAnnouncer } from './announce.js';
import { createBuilds, gameOf } from './builds.js';
import { createClaims } from './claims.js';
import { createEndings } from './endings.js';
import { createEndingsView } from './endingsView.js';
import { compileGame, seedOf } from './game.js';
import { createGameFileMenu } from './gameFileMenu.js';
import { createMapView } from './mapView.js';
import { createPad } from './pad.js';
import { createPlay } from './play.js';
import { createPreferences } from './preferences.js';
import { createRecords, RECORD_FORMAT, storageScope } from './records.js';
import { createScreen } from './screen.js';
import { createStore } from './storage.js';
import { splitPaste } from './typedLine.js';
import { createUpdates } from './updates.js';
import { createWatch, shareGame } from './watch.js';
import { decodeWatchLink, WATCH_FRAGMENT, watchLinkProblem } from './watchLink.js';

// A bad seed is quoted up to this many characters.
const QUOTED_SEED_LENGTH = 24;

const byId = (id) => document.getElementById(id);
const elements = {
  screen: byId('screen'),
  question: byId('question'),
  notices: byId('notices'),
  typing: byId('typing'),
  field: byId('typed'),
  hint: byId('hint'),
  pad: byId('pad'),
  spoken: byId('spoken'),
  readAgain: byId('read-again'),
  answerButtons: byId('answer-buttons'),
  textSizeStep: byId('text-size-step'),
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
  confirmOtherVersion: byId('confirm-other-version'),
  otherVersionText: byId('other-version-text'),
  finishThere: byId('finish-there'),
  saveGame: byId('save-game'),
  openGame: byId('open-game'),
  openGameFile: byId('open-game-file'),
  confirmOpen: byId('confirm-open'),
  openText: byId('open-text'),
  keepGame: byId('keep-game'),
  endingsButton: byId('endings-button'),
  endings: byId('endings'),
  endingsCount: byId('endings-count'),
  endingsList: byId('endings-list'),
  deathsList: byId('deaths-list'),
  noDeaths: byId('no-deaths'),
  closeEndings: byId('close-endings'),
  shareGame: byId('share-game'),
  watching: byId('watching'),
  watchText: byId('watch-text'),
  watchPlay: byId('watch-play'),
  watchNext: byId('watch-next'),
  watchSpeed: byId('watch-speed'),
  watchOwn: byId('watch-own'),
};
// What acts on a game of the player's own: not there while watching one.
elements.shownWhilePlaying = [
  elements.copyLink, elements.saveTranscript, elements.saveGame, elements.openGame, elements.shareGame,
  elements.mapButton,
];

// The page's own words for a script that never came: the script is here.
byId('start-failed')?.remove();

// The game this page plays: its fingerprint is in the page; the rest comes
// from the game once it has loaded.
const game = {
  fingerprint: document.querySelector('meta[name="grimdelve-game"]')?.content ?? '',
  version: null,
  facts: null,
  compiled: null, // the served page's .wasm, compiled once a visit
};

const screen = createScreen({ log: elements.screen, question: elements.question, notices: elements.notices });
const announcer = createAnnouncer(elements.spoken);
// A player who plays by touch answers by the pad: the phone's keyboard stays
// closed until they tap the field.
const touch = matchMedia('(pointer: coarse)');
const pad = createPad({ element: elements.pad, send: (line) => play.send([line]) });
const store = createStore(globalStorage('localStorage'), {
  onUnusable: () => screen.notice(location.protocol === 'file:'
    ? 'This copy cannot keep a game between visits. Play on: the game lasts as long as this tab.'
    : 'This browser will not keep your game. Play on: the game lasts as long as this tab.'),
});
const session = createStore(globalStorage('sessionStorage'));
// Web Locks are what keep two tabs off one saved game; a browser gives them
// only to a secure page (https, or this computer's own addresses). Without
// them the game is played unsaved rather than saved unsafely.
const locks = navigator.locks ?? null;
const runStore = locks ? store : createStore(null, {
  onUnusable: () => screen.notice('This page is served over plain http, so the browser will not let it ' +
    'keep one game to a tab: this game is not saved and lasts as long as this tab. Serve GRIMDELVE ' +
    'over https, or open it from localhost, to keep your games.'),
});
const records = createRecords({ store: runStore, scope: storageScope(location), game, notice: screen.notice });
const claims = createClaims({ locks, session, records, newId });
const builds = createBuilds({
  caches: globalThis.caches ?? null, scope: new URL('./', location.href).href,
});
// A build kept for a game of its own is played at ./?build=; it leaves the
// builds to the page of the build in charge.
const keptBuildPage = new URLSearchParams(location.search).has('build');
const layout = JSON.parse(byId('map-layout').textContent).rooms;
const map = createMapView({
  elements, store, key: records.key, layout, wayWords: () => game.facts?.wayWords ?? null, askDialog,
});
const preferences = createPreferences({
  elements, store, key: records.key, onTextSize: keepEndInViewNow, touch: touch.matches,
  onAnswerButtons(shown) {
    elements.pad.hidden = !shown;
    elements.hint.hidden = shown;
    keepEndInViewNow();
  },
});
const endings = createEndings({ store, key: records.key });
const endingsView = createEndingsView({ elements, endings, names: () => game.facts?.endingNames ?? null });
const play = createPlay({
  elements, screen, records, map, store: runStore, game, endings,
  ringBell() {
    screen.flash();
    preferences.beep();
  },
  startNew: () => startNewGame(),
  onFirstQuestion() {
    // What makes the browser draw the page waits for the first question, so
    // that one frame shows it all: the field's focus, and the watcher that
    // keeps the newest line in view. The worker fetches the whole page again
    // for its cache: not before the player has the first question either.
    screen.keepEndInView();
    focusField();
    updates.watch();
  },
  onAsk(question, restoredRoom) {
    pad.ask(question);
    elements.hint.textContent = hintOf(question);
    if (restoredRoom !== null) {
      // A reload says only where the game stands.
      screen.setQuiet(false);
      announcer.say(`${restoredRoom} ${screen.question()}`.trim());
    }
  },
  onAnswered: () => pad.wait(),
  onEnd() {
    pad.clear();
    elements.hint.textContent = '';
    // The game's last words go to the log first; the focus moves after them.
    setTimeout(() => {
      if (play.run?.over) elements.playAgain.focus();
    }, 0);
  },
});
map.waitWhile(play.isFailing);
const gameFiles = createGameFileMenu({
  elements, game, play, claims, screen, askDialog,
  beforeOpen() {
    closeMenu();
    setAddressSeed(null);
  },
});
const watch = createWatch({
  elements, screen, game, playSeed: (seed) => location.assign(linkToSeed(seed)),
});
let watching = false;
const updates = createUpdates({
  elements, fingerprint: game.fingerprint, recordFormat: RECORD_FORMAT, served: document.querySelector('link[rel="preload"][href$=".wasm"]') !== null,
  inProgress: play.inProgress, notice: screen.notice, askDialog,
});

// A run's id. Only a secure page has crypto.randomUUID; any page has the
// random values it is made of.
function newId() {
  if (crypto.randomUUID) return crypto.randomUUID();
  const hex = [...crypto.getRandomValues(new Uint8Array(16))].map((byte) => byte.toString(16).padStart(2, '0'));
  return hex.join('');
}

// A storage the browser refuses to hand over at all (a sandboxed frame,
// some file: pages) is no storage.
function globalStorage(name) {
  try {
    return globalThis[name];
  } catch {
    return null;
  }
}

// The field takes the focus, but not from a player who plays by touch with
// the pad: that would open the phone's keyboard over the game.
function focusField() {
  if (touch.matches && preferences.answerButtonsOn()) return;
  elements.field.focus();
}

function keepEndInViewNow() {
  if (screen.atEnd) screen.scrollToEnd();
}

// ---- Seeds and links

// The seed that the address asks for, read as the command line reads
// --seed: the last one counts, and one that is no seed refuses them all.
function seedFromAddress(instance) {
  const texts = new URLSearchParams(location.search).getAll('seed');
  const seeds = texts.map((text) => seedOf(instance, text));
  const bad = seeds.indexOf(null);
  if (bad !== -1) {
    const text = texts[bad];
    const quoted = text.length > QUOTED_SEED_LENGTH ? `${text.slice(0, QUOTED_SEED_LENGTH)}…` : text;
    screen.notice(`The seed in the address, "${quoted}", is not a whole number from 0 to 4294967295, ` +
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

function linkToSeed(seed) {
  const address = new URL(location.href);
  address.hash = '';
  address.search = '';
  address.searchParams.set('seed', String(seed));
  return address.href;
}

function randomSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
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

// ---- Starting games

// The first run of the visit: see claims.chooseFirstRun. The saved runs are
// read again only when the page holds a new one; the version is known now.
async function chooseFirstRun(instance, first, isCurrent) {
  const wanted = seedFromAddress(instance);
  const runs = records.takeOverLegacy(newId()) || !first.saved
    ? records.savedRuns()
    : first.saved.map((run) => ({ ...run, playable: records.playable(run) }));
  const chosen = await claims.chooseFirstRun({
    first, runs, wanted, current: isCurrent,
    askLink: linkReplacesSaved,
    forgetLink: () => setAddressSeed(null),
    finishElsewhere,
    newSeed: randomSeed,
  });
  if (!keptBuildPage) builds.prune(runs, `${game.fingerprint}.${RECORD_FORMAT}`);
  return chosen;
}

// A game begun in another build of the page is finished there, where that
// build is still kept; otherwise the player is told, and its record stays.
// True when the tab is leaving for that build.
async function finishElsewhere(others) {
  const played = others.filter((run) => gameOf(run) !== null && Array.isArray(run.lines) && run.lines.length > 0);
  for (const run of played) {
    const build = await builds.buildFor(run);
    if (build === null) continue;
    elements.otherVersionText.textContent =
      `Your game of seed ${run.seed} was begun in another version of GRIMDELVE, which cannot go on ` +
      'with it here. It is kept: finish it in the version that began it, or start a new game here ' +
      'and finish it later.';
    if ((await askDialog(elements.confirmOtherVersion, elements.finishThere)) !== 'finish') return false;
    location.assign(build.address);
    return true;
  }
  const named = played.length > 0 ? ` (seed ${played[0].seed})` : '';
  screen.notice(`A game saved by another version of GRIMDELVE${named} is kept for that version; ` +
    'this one cannot go on with it, so a new game begins.');
  return false;
}

function startNewGame({ seed = randomSeed() } = {}) {
  // A new game is a new seed; one from the address would replay the old one.
  setAddressSeed(null);
  play.play(() => claims.claimNew(seed));
  focusField();
}

function onNewGame() {
  closeMenu();
  if (watching) {
    // The page as it starts without a link: the player's own game.
    location.assign(new URL(location.pathname, location.href).href);
    return;
  }
  if (!play.inProgress()) {
    startNewGame();
    return;
  }
  askDialog(elements.confirmNewGame, elements.keepPlaying).then((answer) => {
    if (answer !== 'new') {
      focusField();
      return;
    }
    play.forget(play.run);
    startNewGame();
  });
}

// ---- The transcript and the link

function saveTranscript() {
  const run = play.run;
  if (!run || run.seed === null) return;
  const file = new Blob(run.transcript, { type: 'text/plain;charset=utf-8' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = `grimdelve-${run.seed}.txt`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  screen.notice(`The transcript is saved as ${link.download}, with your other downloads.`);
}

async function copyLink() {
  const run = play.run;
  if (!run || run.seed === null) return;
  try {
    await navigator.clipboard.writeText(linkToSeed(run.seed));
    screen.notice(`The link to the game of seed ${run.seed} is copied.`);
  } catch {
    screen.notice(`The link to this game is ${linkToSeed(run.seed)}`);
  }
}

// ---- Typing

function onSubmit(event) {
  event.preventDefault();
  const line = elements.field.value;
  elements.field.value = '';
  play.send([line]);
}

function onKeyDown(event) {
  const field = elements.field;
  if (event.key === 'Escape') {
    field.value = '';
  } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
    const line = play.recall.move(event.key === 'ArrowUp' ? -1 : 1);
    if (line === null) return;
    field.value = line;
  } else {
    return;
  }
  event.preventDefault();
}

function onPaste(event) {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (!/[\r\n]/.test(text)) return;
  event.preventDefault();
  const field = elements.field;
  const pasted = splitPaste(field.value, field.selectionStart, field.selectionEnd, text);
  field.value = pasted.field;
  field.setSelectionRange(pasted.caret, pasted.caret);
  play.send(pasted.lines);
}

// A click on the screen means "let me type", unless it selected some text;
// a tap on it with the pad in use means nothing.
function onScreenClick() {
  if (document.getSelection()?.isCollapsed !== false && !elements.field.disabled) {
    focusField();
  }
}

// ---- Controls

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

// The Menu closes once the player has chosen, but for the text size, which
// is chosen step by step while its effect is seen.
function onControlsClick(event) {
  const button = event.target.closest('button, a');
  if (button === null || button === elements.smaller || button === elements.larger) return;
  if (elements.controls.classList.contains('open')) closeMenu();
}

function onControlsKeyDown(event) {
  if (event.key !== 'Escape' || !elements.controls.classList.contains('open')) return;
  closeMenu();
  elements.menuButton.focus();
}

function showMap(shown) {
  map.show(shown);
  // The screen's width changed; its newest line stays in view.
  keepEndInViewNow();
}

function wirePage() {
  elements.typing.addEventListener('submit', onSubmit);
  elements.controls.addEventListener('click', onControlsClick);
  elements.controls.addEventListener('keydown', onControlsKeyDown);
  elements.answerButtons.addEventListener('click', preferences.toggleAnswerButtons);
  elements.readAgain.addEventListener('click', () => announcer.say(screen.latest()));
  elements.field.addEventListener('keydown', onKeyDown);
  elements.field.addEventListener('paste', onPaste);
  elements.screen.addEventListener('click', onScreenClick);
  elements.playAgain.addEventListener('click', () => startNewGame());
  elements.newGame.addEventListener('click', onNewGame);
  elements.menuButton.addEventListener('click', toggleMenu);
  elements.copyLink.addEventListener('click', copyLink);
  elements.saveTranscript.addEventListener('click', saveTranscript);
  elements.shareGame.addEventListener('click', () => shareGame({ run: play.run, version: game.version, notice: screen.notice }));
  watch.wire();
  elements.endingsButton.addEventListener('click', closeMenu);
  endingsView.wire();
  elements.useUpdate.addEventListener('click', updates.use);
  elements.smaller.addEventListener('click', () => preferences.changeTextSize(-1));
  elements.larger.addEventListener('click', () => preferences.changeTextSize(1));
  elements.theme.addEventListener('change', () => {
    preferences.chooseTheme();
    closeMenu();
  });
  elements.sound.addEventListener('click', preferences.toggleSound);
  elements.mapButton.addEventListener('click', () => {
    map.toggle();
    keepEndInViewNow();
  });
  elements.hideMap.addEventListener('click', () => {
    map.hide();
    keepEndInViewNow();
  });
  elements.forgetMap.addEventListener('click', () => map.onForget(play.place()));
  elements.map.addEventListener('keydown', (event) => {
    map.onKeyDown(event);
    keepEndInViewNow();
  });
  elements.mapRooms.addEventListener('click', map.onListClick);
  window.addEventListener('storage', (event) => map.onStorage(event, play.place()));
  // A fault inside the game surfaces here, wherever the game was resumed.
  const onFault = (error) => {
    if (error instanceof WebAssembly.RuntimeError) play.failed(error);
  };
  window.addEventListener('unhandledrejection', (event) => onFault(event.reason));
  window.addEventListener('error', (event) => onFault(event.error));
  // A link to watch a game pasted over this page's address changes only its
  // fragment: the page starts again for it, as it does when leaving one.
  window.addEventListener('hashchange', () => {
    if (watching || location.hash.startsWith(WATCH_FRAGMENT)) location.reload();
  });
}

// ---- Watching a game from a link

// The game to watch that the address's fragment holds: { game }, or
// { problem } for a link that holds none; null without such a link.
function watchLinkInAddress() {
  if (!location.hash.startsWith(WATCH_FRAGMENT)) return null;
  const link = decodeWatchLink(location.hash.slice(WATCH_FRAGMENT.length));
  return link.problem ? { problem: watchLinkProblem(link.problem) } : { game: link };
}

async function startWatching(link) {
  watching = true;
  let problem = null;
  try {
    problem = await watch.watch(link);
  } catch {
    screen.notice('The game could not be loaded. Reload the page to try again.');
    return;
  }
  if (problem !== null) {
    watching = false;
    startPlaying(problem);
  }
}

// The page's usual start, after the sentence that refused a link to watch.
function startPlaying(problem, first = null) {
  if (problem !== null) {
    screen.notice(problem);
    const address = new URL(location.href);
    address.hash = '';
    history.replaceState(null, '', address);
  }
  const claimed = first ?? claims.whileLoading(records.savedRuns(), { format: RECORD_FORMAT, fingerprint: game.fingerprint });
  gameFiles.wire();
  showMap(map.startsShown());
  play.play((instance, isCurrent) => chooseFirstRun(instance, claimed, isCurrent));
}

// The game's module and the locks take the longest to come: asked for first.
game.compiled = compileGame();
// A game watched from a link plays without a saved game of its own: it
// claims nothing, and writes nothing to the browser's storage.
const linked = watchLinkInAddress();
const firstClaims = linked?.game
  ? null
  : claims.whileLoading(records.savedRuns(), { format: RECORD_FORMAT, fingerprint: game.fingerprint });
wirePage();
preferences.load();
map.load();
if (linked?.game) startWatching(linked.game);
else startPlaying(linked?.problem ?? null, firstClaims);
