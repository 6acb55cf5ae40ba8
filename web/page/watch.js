// Watching a game from a link: the game plays its seed and answers its own
// questions with the link's lines, one turn at a time, on the screen. A
// watched game is the sharer's, not the viewer's: nothing of it is saved,
// drawn on the map or counted among the endings, and the page writes nothing
// to the browser's storage while it plays.

//
// The page fetches this module only when a link to watch is opened: it
// imports nothing, and is given what it needs of the page's other modules.

// elements: watching (the bar), watchText, watchPlay, watchNext, watchSpeed,
// watchOwn, watchPlayOn, seed, typing, ended, field, and shownWhilePlaying
// (the controls that act on a game of the player's own, hidden while
// watching); screen: the page's; game: see main.js; playSeed(seed) leaves
// to play that seed, playOn({ seed, lines }) to play the watched game on;
// startGame, runGame, gameFacts: game.js's; linkProblem: runLink.js's.
export function createWatch({
  elements, screen, game, playSeed, playOn, startGame, runGame, gameFacts, linkProblem,
}) {
  const playback = createPlayback(elements, screen, playSeed, playOn);
  const title = document.title;

  // Shows the page as a place for watching, not playing.
  function enter() {
    document.title = `${title}: watching a shared game`;
    elements.watching.hidden = false;
    elements.typing.hidden = true;
    elements.field.disabled = true;
    elements.ended.hidden = true;
    for (const element of elements.shownWhilePlaying) element.hidden = true;
  }

  function leave() {
    document.title = title;
    elements.watching.hidden = true;
    elements.typing.hidden = false;
    for (const element of elements.shownWhilePlaying) element.hidden = false;
  }

  // Plays the link's game, once loaded, if it is of this version of the
  // game; otherwise the page goes back to its usual state and the sentence
  // that says why is the answer. link: runLink.js's game, whose version is
  // named only by an old link (a new one was judged by this game already).
  async function watch(link) {
    enter();
    playback.start(link);
    screen.reset();
    screen.setBusy(true);
    const instance = await startGame({
      showText: screen.write,
      clearScreen: screen.clear,
      nextLine: playback.nextLine,
      programEnded: () => playback.end('The shared game is over.'),
    }, game.compiled);
    game.facts ??= gameFacts(instance);
    if (link.version !== undefined && link.version !== game.version) {
      leave();
      return linkProblem('watch', 'another version', { linkVersion: link.version, version: game.version });
    }
    screen.keepEndInView();
    runGame(instance, link.seed).catch((error) => {
      if (!(error instanceof WebAssembly.RuntimeError)) throw error;
      console.warn('GRIMDELVE stopped:', error);
      playback.end('The shared game stopped working here.');
    });
    return null;
  }

  return { wire: playback.wire, watch };
}

// The link's lines given to the game a turn at a time, as the player or the
// clock says, and the bar that tells how far the game has come and, at its
// end, where the viewer may go from there.
function createPlayback(elements, screen, playSeed, playOn) {
  let lines = [];
  let turn = 0;
  let playing = true;
  let waiting = null; // gives the game its next line
  let timer = 0;
  let seed = null;

  function start(link) {
    ({ seed, lines } = link);
    elements.seed.textContent = String(seed);
    showTurn();
  }

  function setPlaying(on) {
    playing = on;
    elements.watchPlay.textContent = on ? 'Pause' : 'Play';
    schedule();
  }

  function schedule() {
    clearTimeout(timer);
    if (playing && waiting) timer = setTimeout(nextTurn, Number(elements.watchSpeed.value));
  }

  function nextTurn() {
    if (!waiting) return;
    const give = waiting;
    waiting = null;
    clearTimeout(timer);
    const line = lines[turn];
    turn += 1;
    screen.echo(line);
    screen.setBusy(true);
    showTurn();
    give(line);
  }

  function showTurn() {
    elements.watchText.textContent =
      `Watching a shared game of seed ${seed}: turn ${turn} of ${lines.length}.`;
  }

  // The game asks: the next turn comes when the player or the clock says.
  function nextLine() {
    screen.show();
    screen.setBusy(false);
    if (turn >= lines.length) {
      reachEnd('The shared game stops here, at its last question.', { goesOn: true });
      return new Promise(() => {});
    }
    return new Promise((resolve) => {
      waiting = resolve;
      schedule();
    });
  }

  // A game that stops at a question can be played on from there, as the
  // viewer's own; one that is over, only begun again from its seed.
  function reachEnd(text, { goesOn = false } = {}) {
    clearTimeout(timer);
    screen.show();
    screen.setBusy(false);
    elements.watchText.textContent = `${text} You watched a game of seed ${seed}.`;
    elements.watchPlay.disabled = true;
    elements.watchNext.disabled = true;
    elements.watchOwn.hidden = false;
    elements.watchPlayOn.hidden = !goesOn;
    (goesOn ? elements.watchPlayOn : elements.watchOwn).focus();
  }

  function wire() {
    elements.watchPlay.addEventListener('click', () => setPlaying(!playing));
    elements.watchNext.addEventListener('click', nextTurn);
    elements.watchSpeed.addEventListener('change', schedule);
    elements.watchOwn.addEventListener('click', () => playSeed(seed));
    elements.watchPlayOn.addEventListener('click', () => playOn({ seed, lines }));
  }

  return { start, nextLine, end: reachEnd, wire };
}
