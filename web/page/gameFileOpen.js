// "Open a saved game": a file judged a piece at a time, as the terminal
// judges it, with its progress shown and a way to cancel, and its game
// played on here when it can be. The page fetches this module when a file
// is first opened; it imports nothing, and is given what it needs of the
// page's other modules.

// A large file's reading shows how far it has come, and can be cancelled.
function showProgress(elements, file) {
  const shown = setTimeout(() => {
    elements.openingText.textContent = `Reading '${file.name}'`;
    elements.opening.hidden = false;
  }, 300);
  elements.openingProgress.value = 0;
  return {
    progress: (fraction) => {
      elements.openingProgress.value = fraction;
    },
    hide: () => {
      clearTimeout(shown);
      elements.opening.hidden = true;
    },
  };
}

// Reads the file and plays its game on, or says in one sentence why not.
// reading: { cancelled }, set by the Cancel button; elements: opening,
// openingText, openingProgress; compiled: see game.js's startGame;
// readGameFile: gameFile.js's; screen: the page's; focusField() gives the
// field the keys; take(judged, named): gameFileMenu.js's. A reading that
// fails throws, for the caller to say so.
export async function openGameFile({ file, reading, elements, compiled, readGameFile, screen, focusField, take }) {
  const shown = showProgress(elements, file);
  try {
    const judged = await readGameFile({
      file, fileName: file.name, compiled, progress: shown.progress, cancelled: () => reading.cancelled,
    });
    shown.hide();
    if (judged === null) {
      focusField();
    } else if (judged.problem !== undefined) {
      screen.notice(judged.problem);
    } else {
      await take(judged, `the game in '${file.name}'`);
    }
  } finally {
    shown.hide();
  }
}
