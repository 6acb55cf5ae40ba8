// The Menu: on a narrow or short window the controls fold into it.

// elements: menuButton, controls, smaller, larger.
export function createMenu({ elements }) {
  // On a narrow screen the controls fold into a menu.
  function toggleMenu() {
    const open = elements.menuButton.getAttribute('aria-expanded') !== 'true';
    elements.menuButton.setAttribute('aria-expanded', String(open));
    elements.controls.classList.toggle('open', open);
  }

  function closeMenu() {
    elements.menuButton.setAttribute('aria-expanded', 'false');
    elements.controls.classList.remove('open');
  }

  // The Menu closes once the player has chosen, but for the text size, which
  // is chosen step by step while its effect is seen.
  function onControlsClick(event) {
    const button = event.target.closest('button, a');
    if (button === null || button === elements.smaller || button === elements.larger) return;
    if (elements.controls.classList.contains('open')) closeMenu();
  }

  function onControlsKeyDown(event) {
    if (event.key !== 'Escape' || !elements.controls.classList.contains('open')) return;
    closeMenu();
    elements.menuButton.focus();
  }

  function wire() {
    elements.menuButton.addEventListener('click', toggleMenu);
    elements.controls.addEventListener('click', onControlsClick);
    elements.controls.addEventListener('keydown', onControlsKeyDown);
  }

  return { close: closeMenu, wire };
}
