// "Save game to file" and "Open a saved game": the run in progress as the
// saved game's file, and a file (picked, or dropped on the page) played on
// here. An opened game starts as a new run, so the record of the game it
// replaces stays, kept like any game left unfinished; a file that cannot be
// played on is refused in one sentence and changes nothing.

import { startGame } from './game.js';
import { encodeSavedGame, readGameFile, savedGameFileName } from './gameFile.js';
import { offerDownload } from './offer.js';

// elements: saveGame, openGame, openGameFile (the hidden file input),
// confirmOpen, openText, keepGame; game: the page's (see main.js); play,
// claims, screen: the page's; askDialog(dialog, safeButton); beforeOpen()
// runs as an opened game is about to start; focusField() gives the field the
// keys (where that opens no phone's keyboard); clock() the time.
export function createGameFileMenu({
  elements, game, play, claims, screen, askDialog, beforeOpen, focusField, clock = Date.now,
}) {
  let tools = null; // an instance of the game that only reads and writes files
  let opening = false; // a file is being read: another waits its turn

  // One that failed to start, or faulted, is made anew for the next file.
  function toolInstance() {
    tools ??= startGame({}, game.compiled);
    return tools;
  }

  async function save() {
    const run = play.run;
    if (!run || run.seed === null) return;
    if (run.over) {
      screen.notice('This game is over, so there is nothing to save: only a game in progress goes on from a file.');
      return;
    }
    const text = encodeSavedGame(await toolInstance(), run.seed, run.lines);
    offerDownload(savedGameFileName(run.seed, new Date(clock())), [text]);
  }

  function pick() {
    elements.openGameFile.value = '';
    elements.openGameFile.click();
  }

  async function open(file) {
    if (!file || opening) return;
    opening = true;
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const reading = await readGameFile({
        bytes, fileName: file.name, tools: await toolInstance(), start: (hooks) => startGame(hooks, game.compiled),
      });
      if (reading.problem !== undefined) {
        screen.notice(reading.problem);
        return;
      }
      if (play.inProgress()) {
        elements.openText.textContent =
          `Play the game in '${file.name}' (seed ${reading.seed})? The game you are playing now ` +
          'stays saved in this browser, as a game left unfinished.';
        if ((await askDialog(elements.confirmOpen, elements.keepGame)) !== 'open') {
          focusField();
          return;
        }
      }
      beforeOpen();
      play.play(() => ({ ...claims.claimNew(reading.seed), lines: reading.lines }));
      focusField();
    } catch (error) {
      console.warn('GRIMDELVE could not open a file:', error);
      tools = null;
      screen.notice(`'${file.name}' could not be read.`);
    } finally {
      opening = false;
    }
  }

  // A file dragged over the page may be dropped anywhere on it.
  function carriesFiles(event) {
    return event.dataTransfer?.types.includes('Files') ?? false;
  }

  function wire() {
    elements.saveGame.addEventListener('click', save);
    elements.openGame.addEventListener('click', pick);
    elements.openGameFile.addEventListener('change', () => open(elements.openGameFile.files[0]));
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
