// The pad of answers: under the text, a button for each answer the current
// question takes, which sends exactly the line a player would type for it.
// Its rows and names are answers.js's.

import { padRows, samePad } from './answers.js';

// element: the pad's own; send(line) sends a line as if typed.
export function createPad({ element, send }) {
  let question = null;
  let answered = true; // a button answers once; the next question opens the pad again

  // The question the game now asks. The same answers keep their buttons, so
  // that a button a player's focus is on stays there. New answers keep the
  // focus on the pad itself: on a button it would be said before the text the
  // answer brought, as if the player had chosen it; from the pad, Tab goes on
  // to the first button.
  function ask(next) {
    answered = false;
    const had = element.contains(document.activeElement);
    if (!samePad(question, next)) {
      question = next;
      if (had) element.focus();
      element.replaceChildren(...padRows(next).map(rowElement));
    }
  }

  function rowElement(row) {
    const group = document.createElement('div');
    group.className = row[0].way ? 'pad-row ways' : 'pad-row';
    for (const { line, name } of row) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      button.addEventListener('click', () => answer(line));
      group.append(button);
    }
    return group;
  }

  function answer(line) {
    if (answered) return;
    answered = true;
    send(line);
  }

  // Between an answer and the next question, and once the game has ended.
  function wait() {
    answered = true;
  }

  function clear() {
    wait();
    question = null;
    element.replaceChildren();
  }

  return { ask, wait, clear };
}
