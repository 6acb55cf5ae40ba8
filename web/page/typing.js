// The field: typed lines sent to the game, Esc, Up and Down, pastes of
// several lines, and a click on the screen that means "let me type".

import { splitPaste } from './typedLine.js';

// elements: typing, field, screen; play: play.js's; focusField() puts the
// focus in the field where that opens no keyboard over the game.
export function createTyping({ elements, play, focusField }) {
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

  function wire() {
    elements.typing.addEventListener('submit', onSubmit);
    elements.field.addEventListener('keydown', onKeyDown);
    elements.field.addEventListener('paste', onPaste);
    elements.screen.addEventListener('click', onScreenClick);
  }

  return { wire };
}
