// A run is one start of the program: its seed and every line typed, which
// together replay it exactly. This file plays runs: it starts the game for
// one, feeds it lines, saves the run as it goes, and ends it.

import { gameFacts, NOT_LOADED, runGame, startGame, typedLine } from './game.js';
import { createSaving } from './saving.js';
import { createRecall } from './typedLine.js';

// A restored run's lines go to the game a slice of time at a time, with a
// turn of the page between slices, so that a long one never holds it.
const RESTORE_SLICE_MS = 50;

// A promise of a later task of the page: whatever waits (a frame, a click,
// a timer) comes first.
function nextTask() {
  return new Promise((resolve) => {
    setTimeout(resolve, 0);
  });
}

// lines[next] is the line the game reads next; transcript, everything shown,
// typed lines included, for "Save transcript". confirmed: false while the
// run plays before this tab's lock on it is confirmed (confirmation: the
// answer to come); its record is not touched until then. question: what the
// game asks now, as the game tells the page (its JSON); roomLine(): the
// first line of the room the player stands in, read from the game only when
// a reload says where the game stands.
function newRun() {
  return {
    id: null, seed: null, lines: [], next: 0, wake: null, question: null, roomLine: () => '',
    restoring: false, over: false, failed: false, transcript: [], saved: false, confirmed: true, instance: null,
    confirmation: null,
  };
}

// elements: typing, field, ended, seed; screen, records, map, store: the
// page's; game: { version, fingerprint, compiled, facts } of
// the game this page plays, filled in as it loads; endings: endings.js's;
// ringBell(); startNew() begins a new game after one failed;
// onFirstQuestion() once; onAsk(question, restored) at each question the
// player is to answer (restored: the first after a saved game came back,
// with the room's first line); onAnswered() when the game takes a line;
// onEnd() once the program has ended.
export function createPlay({
  elements, screen, records, map, store, game, endings, ringBell, startNew, onFirstQuestion, onAsk, onAnswered,
  onEnd,
}) {
  let current = null; // the run on the screen
  let askedOnce = false;
  const saving = createSaving({
    store, records, mapKey: records.key('map'), mapDropped: map.dropped, notice: screen.notice,
    persist: () => navigator.storage?.persist?.(),
  });
  const save = saving.save;
  const recall = createRecall();
  let sliceStart = 0; // when the game last had the page to itself

  // The hooks the game's instance calls (as Module.page). A run that has
  // been replaced by a new one shows nothing and is never woken again.
  function hooksFor(run) {
    const isCurrent = () => current === run;
    return {
      showText: (text, passages, bell) => isCurrent() && showText(run, text, passages, bell),
      // The question's JSON, parsed only when the player is asked it.
      expect: (question) => {
        if (isCurrent()) run.question = question;
      },
      clearScreen: () => isCurrent() && screen.clear(),
      nextLine: () => nextLine(run),
      mapStep: (step) => {
        if (!isCurrent()) return;
        run.roomLine = step.firstLine;
        map.step(step, placeIn(run));
      },
      programEnded: () => isCurrent() && endProgram(run),
      // Only what is played here counts: not the replay of saved lines.
      endingReached: (name) => isCurrent() && !run.restoring && endings.reached(name),
      died: (cause) => isCurrent() && !run.restoring && endings.died(cause),
    };
  }

  function placeIn(run) {
    return { runId: run.id, line: run.next, restoring: run.restoring };
  }

  function showText(run, text, passages, bell) {
    if (bell && !run.restoring) ringBell();
    run.transcript.push(text);
    screen.write(text, passages);
  }

  // The line the game reads next: at once when one is waiting (typed ahead,
  // pasted or restored), otherwise once the player sends one.
  function nextLine(run) {
    // A run replaced by another plays no further.
    if (current !== run) return new Promise(() => {});
    if (run.next < run.lines.length) {
      if (performance.now() - sliceStart < RESTORE_SLICE_MS) return Promise.resolve(takeLine(run));
      return nextTask().then(() => {
        sliceStart = performance.now();
        return takeLine(run);
      });
    }
    const restored = run.restoring;
    run.restoring = false;
    if (current === run) setWaiting(true, restored);
    return new Promise((resolve) => {
      run.wake = () => resolve(takeLine(run));
    });
  }

  function takeLine(run) {
    const line = run.lines[run.next];
    run.next += 1;
    if (current === run) {
      run.transcript.push(line, '\n');
      screen.echo(line);
    }
    return line;
  }

  function setWaiting(waiting, restored = false) {
    if (waiting) {
      screen.show();
      map.save();
      map.draw();
      onAsk(current.question === null ? null : JSON.parse(current.question), restored ? current.roomLine() : null);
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

  // Adds typed lines to the run, saves it and wakes the game if it waits.
  // Lines typed before the game has loaded are cut to what counts once it has.
  function send(typed) {
    const run = current;
    if (!run || run.over) return;
    for (const line of typed) {
      const kept = run.instance ? typedLine(run.instance, line) : line;
      run.lines.push(kept);
      recall.add(kept);
    }
    save(run);
    if (run.wake) {
      const wake = run.wake;
      run.wake = null;
      setWaiting(false);
      wake();
    }
  }

  function endProgram(run) {
    run.over = true;
    forget(run);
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

  function forget(run) {
    if (store.usable && run.confirmed && run.id !== null) records.forget(run.id);
  }

  // Starts the program with a fresh instance of the game. choose(instance,
  // isCurrent) picks the run to play once the game is loaded: a new one, or
  // a saved one with the lines to replay; isCurrent() tells it whether this
  // start is still the tab's, so that it claims nothing for a run already
  // replaced. A run chosen before its lock was confirmed carries the answer
  // to come (confirmation) and the choice to make if it is no (instead).
  async function play(choose) {
    const run = newRun();
    current = run;
    screen.reset();
    showTyping(true);
    screen.setBusy(true);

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
    run.id = chosen.id;
    run.seed = chosen.seed;
    // Lines typed while the game was loading follow the replayed ones.
    run.lines = chosen.lines.concat(run.lines.map((line) => typedLine(instance, line)));
    run.instance = instance;
    run.restoring = chosen.lines.length > 0;
    screen.setQuiet(run.restoring);
    // A game opened from a file has no record yet, a reloaded one has its own.
    run.saved = store.usable && records.stored(run.id);
    run.confirmation = chosen.confirmation ?? null;
    run.confirmed = run.confirmation === null;
    // Up brings back the lines of a restored run as well.
    for (const line of chosen.lines) recall.add(line);
    elements.seed.textContent = String(run.seed);
    save(run);
    run.confirmation?.then((mine) => {
      if (!mine) {
        if (current === run) play((again, stillCurrent) => chosen.instead(stillCurrent));
        return;
      }
      run.confirmed = true;
      // A run that failed is put aside by failed(), never forgotten.
      if (run.failed) return;
      if (run.over) forget(run);
      else save(run);
    });
    runGame(instance, run.seed).catch((error) => {
      if (!(error instanceof WebAssembly.RuntimeError)) throw error;
      failed(run, error);
    });
  }

  // A game that stops working (a record it cannot replay, a fault of ours)
  // is never left as a blank, busy page: the player is told and a new game
  // begins. A run already replaced has nothing left to tell. A run that
  // plays before its lock is confirmed waits for the answer: only then is
  // its record this tab's to put aside (if not, play goes on with the run it
  // would have chosen instead).
  function failed(run, error) {
    if (run !== current || run.over) return;
    console.warn('GRIMDELVE stopped:', error);
    run.over = true;
    run.failed = true;
    const message = run.restoring
      ? 'Your saved game could not be brought back and has been put aside. A new game begins.'
      : 'The game stopped working. A new game begins.';
    Promise.resolve(run.confirmation ?? true).then((mine) => {
      if (!mine || current !== run) return;
      screen.notice(message);
      if (store.usable && run.id !== null) records.putAside(run.id);
      startNew();
    });
  }

  return {
    play, send, forget,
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
