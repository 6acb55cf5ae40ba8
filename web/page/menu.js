// The Menu: every control of the page but the map, in groups, in a modal
// dialog over the game. The keys stay inside while it is open; Esc, a click
// outside it and a choice close it, and the focus goes back to its button.

// elements: menuButton, controls (the dialog), smaller, larger.
export function createMenu({ elements }) {
  const menu = elements.controls;

  function open() {
    menu.showModal();
    elements.menuButton.setAttribute('aria-expanded', 'true');
  }

  // The button says so at once: the dialog's close event comes a task later,
  // and a click meanwhile must open the Menu again, not find it "expanded".
  function close() {
    if (!menu.open) return;
    menu.close();
    elements.menuButton.setAttribute('aria-expanded', 'false');
  }

  function onClose() {
    if (menu.open) return; // opened again before this close was told
    elements.menuButton.setAttribute('aria-expanded', 'false');
    // A choice that opens a dialog of its own takes the focus after this;
    // that dialog gives it back here when it closes.
    elements.menuButton.focus();
  }

  // Closed before the control acts, so that a dialog the control opens
  // comes over the page, not over the Menu. The text size is chosen step by
  // step while its effect is seen: the Menu stays open for it.
  function onChoice(event) {
    const control = event.target.closest('button, a');
    if (control === null || control === elements.smaller || control === elements.larger) return;
    close();
  }

  // A click on the backdrop is a click on the dialog itself, outside its box.
  function onClick(event) {
    if (event.target !== menu) return;
    const box = menu.getBoundingClientRect();
    const inside = event.clientX >= box.left && event.clientX <= box.right &&
      event.clientY >= box.top && event.clientY <= box.bottom;
    if (!inside) close();
  }

  // Tab goes round the Menu's controls, whatever the browser does past them.
  function onKeyDown(event) {
    if (event.key !== 'Tab') return;
    const controls = [...menu.querySelectorAll('button, select, a[href]')].filter((control) =>
      !control.disabled && control.checkVisibility());
    const [first, last] = [controls[0], controls.at(-1)];
    if (event.shiftKey ? document.activeElement === first : document.activeElement === last) {
      event.preventDefault();
      (event.shiftKey ? last : first).focus();
    }
  }

  function wire() {
    elements.menuButton.addEventListener('click', open);
    menu.addEventListener('click', onChoice, { capture: true });
    menu.addEventListener('click', onClick);
    menu.addEventListener('keydown', onKeyDown);
    // Esc closes the dialog at once but tells it a task later: the button
    // says so at once.
    menu.addEventListener('cancel', () => elements.menuButton.setAttribute('aria-expanded', 'false'));
    menu.addEventListener('close', onClose);
  }

  return { close, wire };
}
