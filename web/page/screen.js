// The screen: a log of one <pre> per screen. A clear starts a new one below
// the last, as a terminal's clear scrolls the old screen up, and the earlier
// ones stay above it within the scrollback. What the game writes between two
// questions waits in `pending` and reaches the page in one go when it next
// asks: a restored run of a hundred thousand lines lays out only the end of
// its screen, once. A screen is filled before it joins the log, so that a
// screen reader hears it whole, once.

import { joinPassages, piecesOf, textFrom } from './passages.js';

// The screen keeps at least this many lines, as a terminal's scrollback does,
// and trims back to it once it has this many more.
const SCROLLBACK_LINES = 2000;
const SCROLLBACK_SLACK = 500;
const FLASH_MS = 150;

// log: the screen's element; question: the field's name, the question it
// answers; notices: the region of the page's own messages; dismiss: the
// button that clears them, shown while there are any.
export function createScreen({ log, question, notices, dismiss }) {
  let pending = [];
  let pendingLines = 0;
  let dropAll = false;
  let lines = 0;
  let atEnd = true;
  let flashTimer = 0;

  function reset() {
    log.replaceChildren();
    pending = [];
    pendingLines = 0;
    dropAll = false;
    lines = 0;
  }

  function add(item) {
    const last = pending.at(-1);
    if (item.text !== undefined && last?.text !== undefined) {
      last.passages = joinPassages(last.passages, last.text.length, item.passages);
      last.text += item.text;
    } else {
      pending.push(item);
    }
    pendingLines += linesOf(item);
    if (pendingLines > SCROLLBACK_LINES + SCROLLBACK_SLACK) trimPending();
  }

  // More waits than the scrollback holds: what is on the page and the oldest
  // of what waits will never be seen, so only the newest lines are kept.
  function trimPending() {
    dropAll = true;
    while (pendingLines > SCROLLBACK_LINES) {
      const first = pending[0];
      const excess = pendingLines - SCROLLBACK_LINES;
      const count = linesOf(first);
      if (first.text !== undefined && count > excess) {
        Object.assign(first, textFrom(first.text, first.passages, nthLineEnd(first.text, excess) + 1));
        pendingLines -= excess;
      } else {
        pending.shift();
        pendingLines -= count;
      }
    }
  }

  // Lays out what waits, at a question or at the program's end.
  function show() {
    if (dropAll) {
      log.replaceChildren();
      lines = 0;
      dropAll = false;
    }
    const fresh = [];
    let page = log.lastElementChild;
    const newPage = () => {
      page = document.createElement('pre');
      fresh.push(page);
    };
    if (page === null) newPage();
    let asked = null;
    for (const item of pending) {
      asked = item.text ?? null;
      if (item.clear) {
        newPage();
      } else if (item.echo !== undefined) {
        page.append(echoElement(item.echo), '\n');
      } else {
        appendText(page, item.text, item.passages);
      }
      lines += linesOf(item);
    }
    log.append(...fresh);
    pending = [];
    pendingLines = 0;
    trimScreen();
    if (asked !== null) nameQuestion(asked);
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

  // Removes the oldest lines once the screen holds more than its scrollback.
  function trimScreen() {
    if (lines <= SCROLLBACK_LINES + SCROLLBACK_SLACK) return;
    let excess = lines - SCROLLBACK_LINES;
    while (excess > 0 && log.childElementCount > 1) {
      const oldest = log.firstElementChild;
      const count = countLines(oldest.textContent);
      if (count > excess) break;
      oldest.remove();
      excess -= count;
      lines -= count;
    }
    const page = log.firstElementChild;
    while (excess > 0 && page.firstChild) {
      const node = page.firstChild;
      const count = countLines(node.textContent);
      if (node.nodeType === Node.TEXT_NODE && count > excess) {
        node.deleteData(0, nthLineEnd(node.data, excess) + 1);
        lines -= excess;
        excess = 0;
      } else {
        node.remove();
        excess -= count;
        lines -= count;
      }
    }
  }

  // The field is named by the question it answers: the last line the game
  // wrote before it asked, even when that ends with a line end.
  function nameQuestion(text) {
    const asked = text.split('\n').map((line) => line.trim()).findLast((line) => line !== '');
    if (asked !== undefined) question.textContent = asked;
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

  function setBusy(busy) {
    log.setAttribute('aria-busy', String(busy));
  }

  // A restored game is laid out without a word: its log is quiet until the
  // player has it back.
  function setQuiet(quiet) {
    log.setAttribute('aria-live', quiet ? 'off' : 'polite');
  }

  // What the newest answer brought, as a reader hears it: the newest screen
  // after the last line typed on it, the tombstone by its words.
  function latest() {
    const page = log.lastElementChild;
    if (page === null) return '';
    const nodes = [...page.childNodes];
    const echo = nodes.findLastIndex((node) => node.nodeName === 'KBD');
    return nodes.slice(echo + 1)
      .map((node) => (node.classList?.contains('stone') ? `${node.getAttribute('aria-label')}\n` : node.textContent))
      .join('').replace(/\s+/g, ' ').trim();
  }

  return {
    reset,
    write: (text, passages = []) => add({ text, passages }),
    clear: () => add({ clear: true }),
    echo: (line) => add({ echo: line }),
    show,
    scrollToEnd,
    keepEndInView,
    flash,
    notice,
    dismissNotices,
    setBusy,
    setQuiet,
    latest,
    question: () => question.textContent,
    get atEnd() {
      return atEnd;
    },
  };
}

function linesOf(item) {
  if (item.echo !== undefined) return 1;
  return item.text === undefined ? 0 : countLines(item.text);
}

function countLines(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count += 1;
  return count;
}

function nthLineEnd(text, n) {
  let at = -1;
  for (let i = 0; i < n; i += 1) at = text.indexOf('\n', at + 1);
  return at;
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

// The typed line after its question. Nothing typed can hide or reverse an
// echo: it is isolated from the text around it, control characters show in
// caret notation as a terminal shows them, and invisible or format
// characters (a right-to-left override, a zero-width space, a line
// separator) as their code.
function echoElement(line) {
  const typed = document.createElement('kbd');
  // A reader hears whose line it is; the eye sees it by its colour.
  const whose = document.createElement('span');
  whose.className = 'visually-hidden';
  whose.textContent = 'You: ';
  typed.append(whose, line.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, visibleMarker));
  return typed;
}

function visibleMarker(c) {
  const code = c.codePointAt(0);
  if (code < 0x20) return '^' + String.fromCharCode(code + 64);
  if (code === 0x7f) return '^?';
  return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
}
