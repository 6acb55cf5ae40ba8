// The page's questions to the player, as modal dialogs.

// Asks whether a link to another game should start it; the saved game stays
// saved either way.
export function linkReplacesSaved(elements, wanted, saved) {
  elements.linkText.textContent =
    `This link starts the game of seed ${wanted}. Your saved game (seed ${saved.seed}) ` +
    'stays saved if you go on with it instead.';
  return askDialog(elements.confirmLink, elements.keepSaved).then((answer) => answer === 'new');
}

// Opens a modal dialog with the safe answer focused, so that a stray Enter
// loses nothing; resolves to the value of the button that closed it.
export function askDialog(dialog, safeButton) {
  return new Promise((resolve) => {
    dialog.returnValue = '';
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
    safeButton.focus();
  });
}
