// Plays runs on the page: starts the game for one, and carries what the run
// (run.js) and the game say to the screen, the map and the pad.

import { gameFacts, NOT_LOADED, runGame, startGame } from './game.js';
import { savedGameKeeping } from './gameFile.js';
import { createRun } from './run.js';
import { createSaving } from './saving.js';
import { createRecall } from './typedLine.js';

// A promise of a later task of the page: whatever waits (a frame, a click,
// a timer) comes first.
export function nextTask() {
  return new Promise((resolve) => {
    setTimeout(resolve, 0);
  });
}

// elements: typing, field, ended, seed; screen, records, map, store: the
// page's; game: { version, fingerprint, compiled, facts } of
// the game this page plays, filled in as it loads; endings: endings.js's;
// ringBell(); startNew() begins a new game after one failed;
// onFirstQuestion() once; onAsk(question, restored) at each question the
// player is to answer (restored: the first after a saved game came back,
// with the room's first line); onAnswered() when the game takes a line;
// onEnd() once the program has ended.
export function createPlay(page) {
  const { elements, screen, map, records, store, game, startNew } = page;
  let current = null; // the run on the screen
  const saving = createSaving({
    store, records, mapKey: records.key('map'), mapDropped: map.dropped, notice: screen.notice,
    persist: () => navigator.storage?.persist?.(),
  });
  const recall = createRecall();
  const [hooksFor, view, showNewRun] = createShowing(page, (run) => current === run);

  // Typed lines go to the run on the screen; lines typed before the game has
  // loaded are cut to what counts once it has.
  function send(typed) {
    if (current === null) return;
    for (const line of current.send(typed)) recall.add(line);
  }

  // Starts the program with a fresh instance of the game. choose(instance,
  // isCurrent) picks the run to play once the game is loaded: a new one, or
  // a saved one with the lines to replay, its lock held; isCurrent() tells
  // it whether this start is still the tab's, so that it claims nothing for
  // a run already replaced.
  async function play(choose) {
    current?.retire();
    const run = createRun({ store, records, saving, clock: () => performance.now(), nextTask, view });
    current = run;
    showNewRun();

    let instance;
    try {
      instance = await startGame(hooksFor(run), game.compiled);
    } catch {
      screen.notice(NOT_LOADED);
      return;
    }
    if (current !== run) return;
    game.facts ??= gameFacts(instance);

    const chosen = await choose(instance, () => current === run);
    // null: the tab is leaving for another build of the page.
    if (current !== run || chosen === null) return;
    const restored = run.begin(chosen, savedGameKeeping(instance));
    if (restored === null) {
      failed(run, new Error('the saved game could not be read'));
      return;
    }
    screen.setQuiet(run.restoring);
    // Up brings back the lines of a restored run as well.
    for (const line of restored) recall.add(line);
    elements.seed.textContent = String(run.seed);
    runGame(instance, run.seed).catch((error) => {
      if (!(error instanceof WebAssembly.RuntimeError)) throw error;
      failed(run, error);
    });
  }

  // A game that stops working (a record it cannot replay, a fault of ours)
  // is never left as a blank, busy page: the player is told and a new game
  // begins. A run already replaced has nothing left to tell.
  function failed(run, error) {
    if (run !== current) return;
    const message = run.fail();
    if (message === null) return;
    console.warn('GRIMDELVE stopped:', error);
    screen.notice(message);
    startNew();
  }

  return {
    play, send,
    forget: (run) => run?.forget(),
    recall,
    // Where the run on the screen stands, for the map.
    place: () => (current === null ? {} : { runId: current.id, line: current.next }),
    get run() {
      return current;
    },
    // A game someone has typed into and not finished.
    inProgress: () => current !== null && !current.over && current.lines.length > 0,
    isFailing: saving.isFailing,
  };
}

// What the game and its run show: the hooks the game's instance calls (as
// Module.page) and the view the run tells (run.js). isCurrent(run): whether
// the run is the one on the screen; a run that has been replaced by a new
// one shows nothing and is never woken again. Gives [hooksFor(run), view,
// showNewRun()], the last to clear the page for a run that starts.
function createShowing({
  elements, screen, map, endings, ringBell, onFirstQuestion, onAsk, onAnswered, onEnd,
}, isCurrent) {
  // What the game asks now, as it tells the page (its JSON, parsed only when
  // the player is asked it), and the first line of the room the player
  // stands in, read from the game only when a reload says where it stands.
  let question = null;
  let roomLine = () => '';
  let askedOnce = false;

  function hooksFor(run) {
    return {
      showText(text, passages, bell) {
        if (!isCurrent(run)) return;
        if (run.show(text, bell)) ringBell();
        screen.write(text, passages);
      },
      expect: (asked) => {
        if (isCurrent(run)) question = asked;
      },
      clearScreen: () => isCurrent(run) && screen.clear(),
      lineNow: () => run.lineNow(),
      nextLine: () => run.nextLine(),
      mapStep: (step) => {
        if (!isCurrent(run)) return;
        roomLine = step.firstLine;
        map.step(step, { runId: run.id, line: run.next, restoring: run.restoring });
      },
      programEnded: () => isCurrent(run) && endProgram(run),
      // Only what is played here counts: not the replay of saved lines.
      endingReached: (name) => isCurrent(run) && !run.restoring && endings.reached(name),
      died: (cause) => isCurrent(run) && !run.restoring && endings.died(cause),
    };
  }

  function setWaiting(waiting, restored = false) {
    if (waiting) {
      screen.show();
      map.save();
      map.draw();
      onAsk(question === null ? null : JSON.parse(question), restored ? roomLine() : null);
    } else {
      onAnswered();
    }
    screen.setBusy(!waiting);
    if (waiting && !askedOnce) {
      askedOnce = true;
      performance.mark('grimdelve-first-question');
      onFirstQuestion();
    }
  }

  function endProgram(run) {
    run.end();
    screen.show();
    showTyping(false);
    map.save();
    map.draw();
    screen.setBusy(false);
    onEnd();
  }

  // The field while a game runs; the way to a new one once it has ended.
  function showTyping(typing) {
    elements.typing.hidden = !typing;
    elements.field.disabled = !typing;
    elements.ended.hidden = typing;
  }

  function showNewRun() {
    question = null;
    roomLine = () => '';
    screen.reset();
    showTyping(true);
    screen.setBusy(true);
  }

  const view = {
    echo: (line) => screen.echo(line),
    waiting: (restored) => setWaiting(true, restored),
    answered: () => setWaiting(false),
  };
  return [hooksFor, view, showNewRun];
}
