// The screen: a log of one <pre> per screen. A clear starts a new one below
// the last, as a terminal's clear scrolls the old screen up, and the earlier
// ones stay above it within the scrollback (scrollback.js: what waits to be
// shown, and how much is kept). A screen is filled before it joins the log,
// so that a screen reader hears it whole, once.

import { piecesOf } from './passages.js';
import { countLines, createScrollback, echoText, nthLineEnd, questionOf } from './scrollback.js';

const FLASH_MS = 150;

// log: the screen's element; question: the field's name, the question it
// answers; notices: the region of the page's own messages; dismiss: the
// button that clears them, shown while there are any.
export function createScreen({ log, question, notices, dismiss }) {
  const scrollback = createScrollback();
  let atEnd = true;
  let flashTimer = 0;

  function reset() {
    log.replaceChildren();
    scrollback.reset();
  }

  // Lays out what waits, at a question or at the program's end.
  function show() {
    const { items, dropAll, asked } = scrollback.take();
    if (dropAll) log.replaceChildren();
    const fresh = layOut(log, items);
    const page = log.lastElementChild;
    trimScreen(log, scrollback);
    const named = asked === null ? null : questionOf(asked);
    if (named !== null) question.textContent = named;
    // A screen shown whole (the welcome, the story, the help) that does not
    // fit opens at its top; its question is a scroll away.
    const shownWhole = fresh.includes(page) && page.querySelector('kbd') === null;
    if (shownWhole && page.offsetHeight > log.clientHeight + 1) scrollToTopOf(page);
    else scrollToEnd();
  }

  function scrollToTopOf(page) {
    log.scrollTop += page.getBoundingClientRect().top - log.getBoundingClientRect().top;
    atEnd = false;
  }

  function scrollToEnd() {
    // An empty screen has nowhere to scroll, and asking would lay the page
    // out while it starts.
    if (log.firstChild !== null) log.scrollTop = log.scrollHeight;
    atEnd = true;
  }

  // Whenever the screen's box changes (a phone's keyboard, a turned phone, a
  // smaller window, a new text size), the newest line stays in view unless
  // the player had scrolled back to read.
  function keepEndInView() {
    let lastHeight = null; // the observer's first call, with the page laid out
    log.addEventListener('scroll', () => {
      if (log.clientHeight !== lastHeight) return; // a resize, not the player
      atEnd = log.scrollHeight - log.scrollTop - log.clientHeight < 4;
    });
    new ResizeObserver(() => {
      lastHeight = log.clientHeight;
      if (atEnd) log.scrollTop = log.scrollHeight;
    }).observe(log);
  }

  function flash() {
    log.classList.remove('bell');
    void log.offsetWidth; // restart the flash when bells come close together
    log.classList.add('bell');
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => log.classList.remove('bell'), FLASH_MS);
  }

  function setBusy(busy) {
    log.setAttribute('aria-busy', String(busy));
  }

  // A restored game is laid out without a word: its log is quiet until the
  // player has it back.
  function setQuiet(quiet) {
    log.setAttribute('aria-live', quiet ? 'off' : 'polite');
  }

  return {
    reset,
    write: (text, passages = []) => scrollback.add({ text, passages }),
    clear: () => scrollback.add({ clear: true }),
    echo: (line) => scrollback.add({ echo: line }),
    show,
    scrollToEnd,
    keepEndInView,
    flash,
    ...createNotices({ notices, dismiss }),
    setBusy,
    setQuiet,
    latest: () => latestOf(log),
    question: () => question.textContent,
    get atEnd() {
      return atEnd;
    },
  };
}

// Lays out the items that waited on the screen, each clear on a new page
// (a <pre>) that joins the log whole, once filled: the pages that are new.
function layOut(log, items) {
  const fresh = [];
  let page = log.lastElementChild;
  const newPage = () => {
    page = document.createElement('pre');
    fresh.push(page);
  };
  if (page === null) newPage();
  for (const item of items) {
    if (item.clear) {
      newPage();
    } else if (item.echo !== undefined) {
      page.append(echoElement(item.echo), '\n');
    } else {
      appendText(page, item.text, item.passages);
    }
  }
  log.append(...fresh);
  return fresh;
}

// Removes the oldest lines once the screen holds more than its scrollback.
function trimScreen(log, scrollback) {
  let excess = scrollback.excess();
  while (excess > 0 && log.childElementCount > 1) {
    const oldest = log.firstElementChild;
    const count = countLines(oldest.textContent);
    if (count > excess) break;
    oldest.remove();
    excess -= count;
    scrollback.dropped(count);
  }
  const page = log.firstElementChild;
  while (excess > 0 && page.firstChild) {
    const node = page.firstChild;
    const count = countLines(node.textContent);
    if (node.nodeType === Node.TEXT_NODE && count > excess) {
      node.deleteData(0, nthLineEnd(node.data, excess) + 1);
      scrollback.dropped(excess);
      excess = 0;
    } else {
      node.remove();
      excess -= count;
      scrollback.dropped(count);
    }
  }
}

// What the newest answer brought, as a reader hears it: the newest screen
// after the last line typed on it, the tombstone by its words.
function latestOf(log) {
  const page = log.lastElementChild;
  if (page === null) return '';
  const nodes = [...page.childNodes];
  const echo = nodes.findLastIndex((node) => node.nodeName === 'KBD');
  return nodes.slice(echo + 1)
    .map((node) => (node.classList?.contains('stone') ? `${node.getAttribute('aria-label')}\n` : node.textContent))
    .join('').replace(/\s+/g, ' ').trim();
}

// The page's own messages, in notices, and the button that dismisses them,
// shown while there are any.
function createNotices({ notices, dismiss }) {
  // A message of the page's own is shown once. Said again (the storage full
  // a second time, a second transcript saved), it moves to the end, where it
  // is heard again and read as the latest word.
  function notice(text) {
    [...notices.children].find((shown) => shown.textContent === text)?.remove();
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    notices.append(paragraph);
    dismiss.hidden = false;
  }

  function dismissNotices() {
    notices.replaceChildren();
    dismiss.hidden = true;
  }

  return { notice, dismissNotices };
}

// Text goes in as it is. Its passages are marked, for a narrow screen to
// let them flow (the stylesheet's rule); a drawing (the tombstone) stays as
// one figure, named by the words the game gives it.
function appendText(page, text, passages) {
  for (const piece of piecesOf(text, passages)) {
    if (piece.drawing !== undefined) {
      page.append(drawingElement(piece.text, piece.drawing));
    } else if (piece.passage) {
      const passage = document.createElement('span');
      passage.className = 'passage';
      passage.textContent = piece.text;
      page.append(passage);
    } else {
      page.append(piece.text);
    }
  }
}

function drawingElement(lines, words) {
  const stone = document.createElement('span');
  stone.className = 'stone';
  stone.setAttribute('role', 'img');
  stone.setAttribute('aria-label', words);
  const columns = Math.max(...lines.split('\n').map((line) => line.length));
  stone.style.setProperty('--columns', String(columns));
  stone.textContent = lines;
  return stone;
}

// The typed line after its question, isolated from the text around it and
// shown as echoText shows it.
function echoElement(line) {
  const typed = document.createElement('kbd');
  // A reader hears whose line it is; the eye sees it by its colour.
  const whose = document.createElement('span');
  whose.className = 'visually-hidden';
  whose.textContent = 'You: ';
  typed.append(whose, echoText(line));
  return typed;
}
