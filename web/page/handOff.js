// "Continue on another device": the game in progress as a link to play on
// with, shown three ways at once: copied, offered to the system's share
// sheet where the browser has one, and drawn as a code for a phone's
// camera. The link holds the game as it stands; the game here goes on as
// before, so the two go on apart from then on.
//
// The page fetches this module, with the code's drawing, when the player
// first asks to continue elsewhere: most visits never do.

import { linkCode } from './linkCode.js';

// Dark modules on light, in either theme, with the quiet zone that cameras
// need around a code.
const CODE_COLORS = { on: [0, 0, 0], off: [255, 255, 255], pad: 4 };
// The code's width a player sees at least, in CSS pixels: a camera at arm's
// length reads it off a laptop's screen.
const CODE_WIDTH = 288;

// A module drawn as a whole number of CSS pixels is as wide as its
// neighbors, so a dense code reads as easily as a small one. The dialog's
// width still bounds it.
function codeWidth(code) {
  const side = code.size + 2 * CODE_COLORS.pad;
  return `${Math.ceil(CODE_WIDTH / side) * side}px`;
}

// elements: handOff (the dialog), handOffText, handOffCode (a canvas),
// handOffLink (its field), handOffShare, handOffSave; fileText() the saved
// game's text of the game in progress, or null where there is none to go on
// with (it tells the player why); saveGame() "Save game to file"; notice:
// the screen's; linkAddress: runLink.js's.
export function createHandOff({ elements, fileText, saveGame, notice, linkAddress }) {
  let href = '';

  async function copy(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      return false;
    }
  }

  function describe(copied, drawn) {
    const link = copied ? 'open the link there, which is copied' : 'open the link there';
    return drawn
      ? `Point your other device's camera at the code, or ${link}.`
      : `This game is too long for a code that a camera reads with ease: ${link}, ` +
        'or save the game to a file and open that there.';
  }

  async function handOff() {
    const text = await fileText();
    if (text === null) return;
    const address = await linkAddress('play', text, location.href);
    if (address === null) {
      notice('This game is too long to go in a link: save it to a file and open that on the other device.');
      return;
    }
    href = address;
    const code = linkCode(href);
    if (code !== null) {
      code.toCanvas(elements.handOffCode, CODE_COLORS);
      elements.handOffCode.style.width = codeWidth(code);
    }
    elements.handOffCode.hidden = code === null;
    elements.handOffSave.hidden = code !== null;
    elements.handOffShare.hidden = typeof navigator.share !== 'function';
    elements.handOffLink.value = href;
    elements.handOffText.textContent = describe(await copy(href), code !== null);
    elements.handOff.showModal();
  }

  async function share() {
    try {
      await navigator.share({ title: 'GRIMDELVE', url: href });
    } catch {
      // Dismissed, or refused: the link is still shown and copied.
    }
  }

  function wire() {
    elements.handOffShare.addEventListener('click', share);
    elements.handOffSave.addEventListener('click', () => {
      elements.handOff.close();
      saveGame();
    });
    elements.handOffLink.addEventListener('focus', () => elements.handOffLink.select());
  }

  return { handOff, wire };
}
