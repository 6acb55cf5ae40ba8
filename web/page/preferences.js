// The player's preferences, kept for the next visit: text size, theme,
// sound and the pad of answers. The map's own (shown or not) is mapView.js's.

// The text sizes a player can pick, in rem, and the one to start with.
const TEXT_SIZES = [0.875, 1, 1.125, 1.25, 1.5, 1.75, 2];
const DEFAULT_TEXT_SIZE = 1;
const THEMES = ['system', 'dark', 'light'];
const BEEP_SECONDS = 0.12;
const BEEP_HERTZ = 880;
const BEEP_VOLUME = 0.05;

// elements: smaller, larger, textSizeStep, theme, sound, answerButtons;
// store: storage.js's; key(name): records.js's; onTextSize() after the text
// has changed size; onAnswerButtons(shown) whenever the pad is turned on or
// off; touch: whether the player plays by touch, where the pad starts on.
export function createPreferences({ elements, store, key, onTextSize, onAnswerButtons, touch }) {
  let textSize = TEXT_SIZES.indexOf(DEFAULT_TEXT_SIZE);
  let audio = null; // made at the first beep, after the player has typed

  function load() {
    const size = TEXT_SIZES.indexOf(Number(store.get(key('text-size'))));
    if (size !== -1) textSize = size;
    const theme = store.get(key('theme'));
    elements.theme.value = THEMES.includes(theme) ? theme : 'system';
    setSound(store.get(key('sound')) === 'on');
    const buttons = store.get(key('answer-buttons'));
    setAnswerButtons(buttons === null ? touch : buttons === 'on');
    applyTextSize();
    applyTheme();
  }

  function soundOn() {
    return elements.sound.getAttribute('aria-pressed') === 'true';
  }

  function setSound(on) {
    elements.sound.setAttribute('aria-pressed', String(on));
  }

  function toggleSound() {
    setSound(!soundOn());
    store.set(key('sound'), soundOn() ? 'on' : 'off');
  }

  function answerButtonsOn() {
    return elements.answerButtons.getAttribute('aria-pressed') === 'true';
  }

  function setAnswerButtons(on) {
    elements.answerButtons.setAttribute('aria-pressed', String(on));
    onAnswerButtons(on);
  }

  function toggleAnswerButtons() {
    setAnswerButtons(!answerButtonsOn());
    store.set(key('answer-buttons'), answerButtonsOn() ? 'on' : 'off');
  }

  function changeTextSize(step) {
    textSize = Math.min(TEXT_SIZES.length - 1, Math.max(0, textSize + step));
    store.set(key('text-size'), String(TEXT_SIZES[textSize]));
    applyTextSize();
  }

  function applyTextSize() {
    // The default is the stylesheet's own: a page that starts with it has
    // nothing to restyle.
    const style = document.documentElement.style;
    if (TEXT_SIZES[textSize] === DEFAULT_TEXT_SIZE) style.removeProperty('--text-size');
    else style.setProperty('--text-size', `${TEXT_SIZES[textSize]}rem`);
    onTextSize();
    elements.textSizeStep.textContent = `${Math.round(TEXT_SIZES[textSize] * 100)}%`;
    elements.smaller.disabled = textSize === 0;
    elements.larger.disabled = textSize === TEXT_SIZES.length - 1;
  }

  function chooseTheme() {
    store.set(key('theme'), elements.theme.value);
    applyTheme();
  }

  function applyTheme() {
    const theme = elements.theme.value;
    if (theme === 'system') delete document.documentElement.dataset.theme;
    else document.documentElement.dataset.theme = theme;
  }

  // The bell's sound, when the player has turned it on.
  function beep() {
    if (!soundOn()) return;
    audio ??= new AudioContext();
    if (audio.state === 'suspended') audio.resume();
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = BEEP_HERTZ;
    volume.gain.value = BEEP_VOLUME;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + BEEP_SECONDS);
  }

  return { load, toggleSound, toggleAnswerButtons, answerButtonsOn, changeTextSize, chooseTheme, beep };
}
