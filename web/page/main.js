// The page's side of GRIMDELVE: finds the page's elements and wires the
// parts together. The game itself is the glue and its .wasm (game.js); the
// screen, typing, the pad of answers, saved games, claims, the map,
// preferences and updates are each a module of their own.

import { linkToSeed, newId, randomSeed, setAddressSeed } from './address.js';
import { createAnnouncer } from './announce.js';
import { hintOf } from './answers.js';
import { createBuilds } from './builds.js';
import { createClaims } from './claims.js';
import { askDialog } from './dialogs.js';
import { findElements } from './elements.js';
import { createEndings } from './endings.js';
import { createFirstRun } from './firstRun.js';
import { createFirstRunAsks } from './firstRunAsks.js';
import { gameFacts, NOT_LOADED, runGame, startGame, wasmPreload } from './game.js';
import { judgeLinkedText } from './gameFile.js';
import { createGameFileMenu } from './gameFileMenu.js';
import { createMapView } from './mapView.js';
import { createMenu } from './menu.js';
import { offerDownload, offerLink } from './offer.js';
import { createPad } from './pad.js';
import { createPlay } from './play.js';
import { createPreferences } from './preferences.js';
import { createRecords, RECORD_FORMAT, storageScope, TAB_KEY } from './records.js';
import { createScreen } from './screen.js';
import { createStore } from './storage.js';
import { createTyping } from './typing.js';
import { createUpdates } from './updates.js';

const elements = findElements();

// The page's own words for a script that never came: the script is here.
document.getElementById('start-failed')?.remove();

// The game this page plays: its fingerprint is in the page; the rest comes
// from the game once it has loaded.
const game = {
  fingerprint: document.querySelector('meta[name="grimdelve-game"]')?.content ?? '',
  facts: null,
  compiled: null, // the served page's .wasm, compiled once a visit
  get version() {
    return this.facts?.version ?? null;
  },
};

const screen = createScreen({
  log: elements.screen, question: elements.question, notices: elements.notices, dismiss: elements.dismissNotices,
});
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
// The lock of this tab's run, asked for by the page's head (early.js).
const claims = createClaims({ locks, session, records, newId, early: globalThis.grimdelveEarlyClaim ?? null });
const builds = createBuilds({
  caches: globalThis.caches ?? null, scope: new URL('./', location.href).href,
});
// A build kept for a game of its own is played at ./?build=; it leaves the
// builds to the page of the build in charge.
const keptBuildPage = new URLSearchParams(location.search).has('build');
// Room id to its [column, row] on the map: the page holds the rooms' cells
// in the order of their ids, which run from 1.
const layout = Object.fromEntries(
  JSON.parse(document.getElementById('map-layout').textContent).map((cell, index) => [index + 1, cell]));
const map = createMapView({
  elements, store, key: records.key, layout, wayWords: () => game.facts?.wayWords ?? null, askDialog,
  // The run's own record comes first: the map waits while its writes fail.
  failing: () => play.isFailing(),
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
      // A reload says only where the game stands. The restored log speaks
      // again only once the browser has taken it in quietly: a reader hears
      // a change by the region's politeness when it comes to it, a frame
      // later, not when the change was made.
      announcer.say(`${restoredRoom} ${screen.question()}`.trim());
      requestAnimationFrame(() => requestAnimationFrame(() => screen.setQuiet(false)));
    }
  },
  onAnswered: () => pad.wait(),
  onEnd() {
    // A finished game's record is gone by design: a reload must not take
    // that for a storage that lost it.
    session.remove(records.key(TAB_KEY));
    pad.clear();
    elements.hint.textContent = '';
    // The game's last words go to the log first; the focus moves after them.
    setTimeout(() => {
      if (play.run?.over) elements.playAgain.focus();
    }, 0);
  },
});
const gameFiles = createGameFileMenu({
  elements, game, play, claims, screen, askDialog,
  beforeOpen() {
    menu.close();
    setAddressSeed(null);
  },
  focusField,
});
// A game in a link (runLink.js), fetched for an address with a fragment or
// when the player makes a link: most visits do neither.
function links() {
  return import('./runLink.js');
}

// The watch view, fetched only when a link to watch is opened.
async function createWatchView() {
  const { createWatch } = await import('./watch.js');
  const { linkAddress, linkProblem } = await links();
  const view = createWatch({
    elements, screen, game, playSeed: (seed) => location.assign(linkToSeed(seed)),
    // The watched game as a link to play on with: the page takes it up as it
    // takes any such link.
    playOn: async ({ seed, lines }) => {
      const text = await gameFiles.encode(seed, lines);
      if (text === null) return;
      const href = await linkAddress('play', text, location.href);
      if (href === null) screen.notice('This game is too long to go in a link: it can only be watched.');
      else location.assign(href);
    },
    startGame, runGame, gameFacts, linkProblem,
  });
  view.wire();
  return view;
}
// "Continue on another device", fetched with the code's drawing when first
// chosen.
let handOffView = null;
async function handOff() {
  handOffView ??= import('./handOff.js').then(({ createHandOff }) => {
    const view = createHandOff({
      elements,
      fileText: () => gameFiles.fileText({
        whenOver: 'This game is over, so there is nothing to go on with on another device.',
      }),
      saveGame: gameFiles.save,
      notice: screen.notice,
      linkAddress: async (...link) => (await links()).linkAddress(...link),
    });
    view.wire();
    return view;
  }, (error) => {
    handOffView = null;
    throw error;
  });
  await (await handOffView).handOff();
}
let watching = false;
const updates = createUpdates({
  elements, fingerprint: game.fingerprint, recordFormat: RECORD_FORMAT, served: wasmPreload() !== null,
  inProgress: play.inProgress, notice: screen.notice, askDialog,
});
const menu = createMenu({ elements });
const typing = createTyping({ elements, play, focusField });
const firstRun = createFirstRun({ records, claims, builds, game, newId, keptBuildPage });
const firstRunAsks = createFirstRunAsks({ elements, builds, screen });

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

function startNewGame({ seed = randomSeed() } = {}) {
  // A new game is a new seed; one from the address would replay the old one.
  setAddressSeed(null);
  play.play(() => claims.claimNew(seed));
  focusField();
}

function onNewGame() {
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
  const name = `grimdelve-${run.seed}.txt`;
  offerDownload(name, run.transcript);
  screen.notice(`The transcript is saved as ${name}, with your other downloads.`);
}

async function copyLink() {
  const run = play.run;
  if (!run || run.seed === null) return;
  await offerLink(linkToSeed(run.seed), {
    copied: `The link to the game of seed ${run.seed} is copied.`, shown: 'The link to this game is',
  }, screen.notice);
}

// A link to watch the game on the screen, finished or not.
async function shareThisGame() {
  const text = await gameFiles.fileText({ over: true });
  if (text === null) return;
  const href = await (await links()).linkAddress('watch', text, location.href);
  if (href === null) {
    screen.notice('This game is too long to share as a link: save it to a file instead.');
    return;
  }
  await offerLink(href, {
    copied: 'A link to watch this game is copied.', shown: 'The link to watch this game is',
  }, screen.notice);
}

// ---- Controls

function showMap(shown) {
  map.show(shown);
  // The screen's width changed; its newest line stays in view.
  keepEndInViewNow();
}

function wirePage() {
  typing.wire();
  menu.wire();
  elements.answerButtons.addEventListener('click', preferences.toggleAnswerButtons);
  elements.readAgain.addEventListener('click', () => announcer.say(screen.latest()));
  elements.dismissNotices.addEventListener('click', () => {
    screen.dismissNotices();
    focusField();
  });
  elements.playAgain.addEventListener('click', () => startNewGame());
  elements.newGame.addEventListener('click', onNewGame);
  elements.copyLink.addEventListener('click', copyLink);
  elements.saveTranscript.addEventListener('click', saveTranscript);
  elements.shareGame.addEventListener('click', shareThisGame);
  elements.handOffButton.addEventListener('click', handOff);
  elements.endingsButton.addEventListener('click', async () => {
    const { showEndings } = await import('./endingsView.js');
    showEndings({ elements, endings, facts: game.facts ?? null });
  });
  elements.useUpdate.addEventListener('click', updates.use);
  elements.smaller.addEventListener('click', () => preferences.changeTextSize(-1));
  elements.larger.addEventListener('click', () => preferences.changeTextSize(1));
  elements.theme.addEventListener('change', () => {
    preferences.chooseTheme();
    menu.close();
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
  // A link pasted over this page's address changes only its fragment: the
  // page starts again for it, as it does when leaving a watched game.
  window.addEventListener('hashchange', async () => {
    if (watching || (await links()).runLinkIn(location.hash) !== null) location.reload();
  });
}

// ---- Links to watch a game, or to play one on

// A link's game, read and judged by the game: { game } or { problem }.
async function readLink(link) {
  return (await links()).readRunLink(link, (bytes) => judgeLinkedText(game.compiled, bytes));
}

// The address without its link, so that a reload or a bookmark does not
// take the link's game again.
function dropLink() {
  const address = new URL(location.href);
  address.hash = '';
  history.replaceState(null, '', address);
}

async function startWatching(link) {
  watching = true;
  let problem = null;
  try {
    const read = await readLink(link);
    problem = read.problem ?? (await (await createWatchView()).watch(read.game));
  } catch {
    screen.notice(NOT_LOADED);
    return;
  }
  if (problem !== null) {
    watching = false;
    startPlaying(problem);
  }
}

// A game handed on from another device, played on here once the page has
// started as usual: as an opened file is, asked first where a game is in
// progress here. Nothing is written for the link until its game is taken.
async function takeLinkedGame(link, started) {
  let read;
  try {
    read = await readLink(link);
    await started;
  } catch (error) {
    // The game faulted on the link's lines: they are no game it can play.
    console.warn('GRIMDELVE could not read a link:', error);
    read = { problem: await links().then(({ linkProblem }) => linkProblem('play', 'damaged'), () => NOT_LOADED) };
  }
  dropLink();
  if (read.problem !== undefined) screen.notice(read.problem);
  else await gameFiles.take(read.game, 'the game from the link');
}

// This tab played a game that its storage no longer holds: the browser
// clears what the page keeps, and the player hears of it now, not after
// losing the next game too.
function noticeLostGame(first) {
  const own = session.get(records.key(TAB_KEY));
  if (runStore.usable && own !== null && !first.saved.some((run) => run.id === own)) {
    screen.notice('This browser has cleared the game this tab was playing, and may do so again: ' +
      '"Save game to file" keeps a game for good.');
  }
}

// The page's usual start, after the sentence that refused a link to watch;
// resolves once its first run is under way.
function startPlaying(problem, first = null) {
  if (problem !== null) {
    screen.notice(problem);
    dropLink();
  }
  const claimed = first ?? firstRun.whileLoading();
  noticeLostGame(claimed);
  gameFiles.wire();
  showMap(map.startsShown());
  return play.play((instance, isCurrent) => firstRun.choose({
    ...firstRunAsks, first: claimed, wanted: firstRunAsks.wanted(instance), newSeed: randomSeed, current: isCurrent,
  }));
}

// The page's start for the link its address holds, or null. A game watched
// from a link plays without a saved game of its own: it claims nothing, and
// writes nothing to the browser's storage.
function startFrom(linked) {
  if (linked?.kind === 'watch') {
    claims.claimNothing();
    startWatching(linked);
  } else if (linked?.kind === 'play') {
    takeLinkedGame(linked, startPlaying(null));
  } else {
    startPlaying(null);
  }
}

// The game's module and a reload's lock take the longest to come: the head
// asked for both (early.js). The offline copy, which has no head of its own,
// makes its game from the .wasm its script carries.
game.compiled = globalThis.grimdelveEarlyGame ?? null;
// Only an address with a fragment may hold a link, read once its module has
// come; any other plays at once.
const linkFirst = location.hash !== '';
const firstClaims = linkFirst ? null : firstRun.whileLoading();
wirePage();
preferences.load();
map.load();
if (!linkFirst) startPlaying(null, firstClaims);
else links().then(({ runLinkIn }) => runLinkIn(location.hash), () => null).then(startFrom);
