// The page's elements, found once by their ids: the one place that knows
// the page's markup (page.html.in) by name. An element is named in the
// code as its id is in camel case (dismiss-notices: dismissNotices), but
// for the few below whose names say more where they are used.

const IDS = [
  'screen', 'question', 'notices', 'dismiss-notices', 'typing', 'hint', 'pad', 'spoken', 'read-again',
  'answer-buttons', 'text-size-step', 'ended', 'play-again', 'new-game', 'menu-button', 'controls', 'seed',
  'copy-link', 'save-transcript', 'theme', 'sound', 'confirm-new-game', 'keep-playing', 'confirm-link',
  'update', 'use-update', 'confirm-update', 'keep-version', 'map-button', 'map', 'hide-map', 'forget-map',
  'map-drawing', 'zoom-in', 'zoom-out', 'map-rooms', 'map-empty', 'map-list-title', 'confirm-forget-map',
  'keep-map', 'link-text', 'keep-saved', 'confirm-other-version', 'other-version-text', 'finish-there',
  'save-game', 'save-note', 'open-game', 'open-game-file', 'confirm-open', 'open-text', 'keep-game',
  'opening', 'opening-text', 'opening-progress', 'cancel-open', 'endings-button', 'endings',
  'endings-count', 'endings-list', 'deaths-list', 'no-deaths', 'close-endings', 'share-game', 'watching',
  'watch-text', 'watch-play', 'watch-next', 'watch-speed', 'watch-own', 'watch-play-on', 'hand-off-button',
  'hand-off', 'hand-off-text', 'hand-off-code', 'hand-off-link', 'hand-off-share', 'hand-off-save',
];
const NAMED = {
  field: 'typed',
  smaller: 'smaller-text',
  larger: 'larger-text',
};

export function findElements() {
  const elements = {};
  for (const id of IDS) {
    elements[id.replace(/-(\w)/g, (dash, letter) => letter.toUpperCase())] = document.getElementById(id);
  }
  for (const [name, id] of Object.entries(NAMED)) elements[name] = document.getElementById(id);
  // What acts on a game of the player's own: not there while watching one.
  elements.shownWhilePlaying = [
    elements.copyLink, elements.saveTranscript, elements.saveGame, elements.saveNote, elements.openGame,
    elements.shareGame, elements.handOffButton, elements.mapButton,
  ];
  return elements;
}
