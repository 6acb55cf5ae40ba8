// "Save game to file" and "Open a saved game": the run in progress as the
// saved game's file, and a file (picked, or dropped on the page) played on
// here. An opened game starts as a new run, so the record of the game it
// replaces stays, kept like any game left unfinished; a file that cannot be
// played on is refused in one sentence and changes nothing. A file is
// judged a piece at a time, with its progress shown and a way to cancel
// (gameFileOpen.js).

import { NOT_LOADED, startGame } from './game.js';
import { encodeSavedGame, encodeSavedGameInPieces, readGameFile, savedGameFileName } from './gameFile.js';
import { offerDownload } from './offer.js';
import { nextTask } from './play.js';

// What a player who saves a finished game is told.
const OVER_NOTHING_TO_SAVE =
  'This game is over, so there is nothing to save: only a game in progress goes on from a file.';

// elements: saveGame, openGame, openGameFile (the hidden file input),
// confirmOpen, openText, keepGame, opening (its progress: openingText,
// openingProgress, cancelOpen); game: the page's (see main.js); play,
// claims, screen: the page's; askDialog(dialog, safeButton); beforeOpen()
// runs as an opened game is about to start; focusField() gives the field the
// keys (where that opens no phone's keyboard); clock() the time.
export function createGameFileMenu({
  elements, game, play, claims, screen, askDialog, beforeOpen, focusField, clock = Date.now,
}) {
  let tools = null; // an instance of the game that only writes files

  // One that failed to start is made anew for the next save.
  function toolInstance() {
    tools ??= startGame({}, game.compiled).catch((error) => {
      tools = null;
      throw error;
    });
    return tools;
  }

  // The saved game's text of the run on the screen, or null for none. A game
  // that is over has nothing to go on with, but can still be watched: over
  // tells whether it is wanted, and whenOver is what the player is told
  // where it is not.
  async function fileText({ over = false, whenOver = OVER_NOTHING_TO_SAVE } = {}) {
    const run = play.run;
    if (!run || run.seed === null) return null;
    if (run.over && !over) {
      screen.notice(whenOver);
      return null;
    }
    // The run keeps its text as its record holds it, once the game has loaded.
    return run.text ?? encode(run.seed, run.lines);
  }

  // The saved game's text for the game of this seed after these lines, or
  // null, the player told, where the game cannot be loaded to write it.
  async function encode(seed, lines) {
    try {
      return encodeSavedGame(await toolInstance(), seed, lines);
    } catch (error) {
      console.warn('GRIMDELVE could not write a saved game:', error);
      screen.notice(NOT_LOADED);
      return null;
    }
  }

  async function save() {
    const seed = play.run?.seed;
    const text = await fileText();
    if (text !== null) offerDownload(savedGameFileName(seed, new Date(clock())), [text]);
  }

  // Plays a judged game ({ seed, lines }) on here as a new run, from the
  // question it stands at; where a game is in progress here the player is
  // asked first, and that game stays kept. named: how the question names the
  // game. True when it is taken.
  async function take(judged, named) {
    if (play.inProgress()) {
      elements.openText.textContent =
        `Play ${named} (seed ${judged.seed})? The game you are playing now ` +
        'stays saved in this browser, as a game left unfinished.';
      if ((await askDialog(elements.confirmOpen, elements.keepGame)) !== 'open') {
        focusField();
        return false;
      }
    }
    beforeOpen();
    // The record's text is written before the game plays on: a piece at a
    // time, for a long game.
    play.play(async (instance, isCurrent) => {
      const text = await encodeSavedGameInPieces(instance, judged.seed, judged.lines, nextTask);
      return isCurrent() ? { ...claims.claimNew(judged.seed), lines: judged.lines, game: text } : null;
    });
    focusField();
    return true;
  }

  const opening = createOpening({ elements, game, screen, focusField, take });

  function wire() {
    elements.saveGame.addEventListener('click', save);
    opening.wire();
  }

  return { wire, encode, fileText, save, take };
}

// "Open a saved game": a file picked or dropped on the page, read (by
// gameFileOpen.js) and taken as take(judged, named) says; one at a time.
function createOpening({ elements, game, screen, focusField, take }) {
  let opening = null; // the file being read, { cancelled }: another waits its turn

  function pick() {
    elements.openGameFile.value = '';
    elements.openGameFile.click();
  }

  // The reading of a file, with its progress, is fetched when a file is
  // first opened: most visits never open one.
  async function open(file) {
    if (!file || opening) return;
    const reading = { cancelled: false };
    opening = reading;
    try {
      const { openGameFile } = await import('./gameFileOpen.js');
      await openGameFile({ file, reading, elements, compiled: game.compiled, readGameFile, screen, focusField, take });
    } catch (error) {
      console.warn('GRIMDELVE could not open a file:', error);
      screen.notice(`'${file.name}' could not be read.`);
    } finally {
      opening = null;
    }
  }

  // A file dragged over the page may be dropped anywhere on it.
  function carriesFiles(event) {
    return event.dataTransfer?.types.includes('Files') ?? false;
  }

  function wire() {
    elements.openGame.addEventListener('click', pick);
    elements.openGameFile.addEventListener('change', () => open(elements.openGameFile.files[0]));
    elements.cancelOpen.addEventListener('click', () => {
      if (opening) opening.cancelled = true;
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      open(event.dataTransfer.files[0]);
    });
  }

  return { wire };
}
