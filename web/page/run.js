// A run is one start of the program: its seed and every line typed, which
// together replay it exactly. This module holds a run's rules: the lines it
// hands the game (the restored ones first, a slice of time at a time), what
// it keeps for "Save transcript", and its record as it goes. Touches no DOM:
// the clock, the page's turns and what the player sees come as parameters.

// A restored run's lines go to the game a slice of time at a time, with a
// turn of the page between slices, so that a long one never holds it.
export const RESTORE_SLICE_MS = 50;
// Within a slice the clock is read once every so many lines: a line given
// at once costs less than reading it.
export const LINES_BETWEEN_CLOCKS = 32;

export const NOT_RESTORED = 'Your saved game could not be brought back and has been put aside. A new game begins.';
export const STOPPED = 'The game stopped working. A new game begins.';

// store, records, saving: storage.js's, records.js's and saving.js's;
// clock() in milliseconds; nextTask() a promise of a later task of the page;
// view: echo(line) as the game takes a typed line, waiting(restored) when
// the game waits for the player (restored: the first wait after a saved
// game came back), answered() when a line wakes it; sliceMs and
// linesBetweenClocks, the slice of time (createSlice) when not the page's.
export function createRun(options) {
  const { store, records, saving } = options;
  let keeping = null; // how the game keeps a typed line and its saved game, once it has loaded
  const slice = createSlice(options);

  // lines[next] is the line the game reads next; transcript, everything
  // shown, typed lines included; text: the run as the saved game's file
  // text, its record's, once the game has loaded; saved: a record of it is
  // stored.
  const run = {
    id: null, seed: null, lines: [], next: 0, restoring: false, over: false, failed: false, transcript: [],
    text: null, saved: false,

    // The run chosen once the game has loaded: { id, seed } with its typed
    // lines, a saved run's text as game (see records.js), or both, and keeping,
    // the game's rules (gameFile.js's savedGameKeeping): cut(line), what it
    // keeps of a typed line; text(seed, lines), the saved game's text;
    // moreText(lines), what that text grows by for more lines; and
    // linesOf(text), the typed lines of a text it wrote, or null for one it
    // cannot read. Lines typed while it loaded follow the restored ones, cut
    // to what counts now. Gives the lines it restores, or null when a saved
    // run's text cannot be read.
    begin(chosen, gameKeeping) {
      keeping = gameKeeping;
      run.id = chosen.id;
      run.seed = chosen.seed;
      const restored = chosen.lines ?? keeping.linesOf(chosen.game);
      if (restored === null) {
        run.restoring = true;
        return null;
      }
      const early = run.lines.map(keeping.cut);
      run.lines = restored.concat(early);
      run.text = (chosen.game ?? keeping.text(run.seed, restored)) + (early.length > 0 ? keeping.moreText(early) : '');
      run.restoring = restored.length > 0;
      // A game opened from a file has no record yet, a reloaded one has its own.
      run.saved = store.usable && records.stored(run.id);
      slice.begin();
      saving.save(run);
      return restored;
    },

    // The game's text, kept for the transcript; true when its bell is to
    // ring: not for what a restored run says again.
    show(text, bell) {
      run.transcript.push(text);
      return bell && !run.restoring;
    },

    // The program has ended: a finished game's record goes.
    end() {
      run.over = true;
      run.forget();
    },

    forget() {
      if (store.usable && run.id !== null) records.forget(run.id);
    },

    // The game stopped working: its record is put aside, never forgotten.
    // Gives what the player is told, or null for a run already over.
    fail() {
      if (run.over) return null;
      run.over = true;
      run.failed = true;
      if (store.usable && run.id !== null) records.putAside(run.id);
      return run.restoring ? NOT_RESTORED : STOPPED;
    },
  };

  // Typed lines, cut to what the game keeps of them once it has loaded (kept
  // whole before), join the run's lines and its saved game's text.
  return handLines(run, options, slice, (typed) => {
    const kept = keeping ? typed.map(keeping.cut) : typed;
    run.lines.push(...kept);
    if (run.text !== null) run.text += keeping.moreText(kept);
    return kept;
  });
}

// Hands the run's lines to the game, and takes the player's: gives the run
// lineNow(), nextLine(), send(typed) and retire(). keep(typed) adds typed
// lines to the run and gives them as kept.
function handLines(run, { saving, nextTask, view }, slice, keep) {
  let wake = null; // wakes the game waiting for the player's next line
  let retired = false; // replaced by another run: it plays no further

  function takeLine() {
    const line = run.lines[run.next];
    run.next += 1;
    run.transcript.push(line, '\n');
    view.echo(line);
    return line;
  }

  return Object.assign(run, {
    // The next line at once, while one waits and the slice of time lasts:
    // the game reads it without leaving its turn. Null otherwise.
    lineNow() {
      if (retired || run.next >= run.lines.length || !slice.lasts()) return null;
      return takeLine();
    },

    // A promise of the next line: after a turn of the page when one waits
    // (typed ahead, pasted or restored), otherwise once the player sends one.
    nextLine() {
      if (retired) return new Promise(() => {});
      if (run.next < run.lines.length) {
        return nextTask().then(() => {
          slice.begin();
          return retired ? new Promise(() => {}) : takeLine();
        });
      }
      const restored = run.restoring;
      run.restoring = false;
      view.waiting(restored);
      return new Promise((resolve) => {
        wake = () => resolve(takeLine());
      });
    },

    // Adds typed lines, saves the run and wakes the game if it waits. Gives
    // the lines as kept.
    send(typed) {
      if (run.over || retired) return [];
      const kept = keep(typed);
      saving.save(run);
      if (wake) {
        const woken = wake;
        wake = null;
        view.answered();
        woken();
      }
      return kept;
    },

    // Another run takes the screen: this one is never woken again.
    retire() {
      retired = true;
      wake = null;
    },
  });
}

// The slice of time the game has the page to itself: begun at a turn of the
// page, it lasts sliceMs, its clock read every linesBetweenClocks lines.
function createSlice({ clock, sliceMs = RESTORE_SLICE_MS, linesBetweenClocks = LINES_BETWEEN_CLOCKS }) {
  let start = 0;
  let unclocked = 0; // lines since the clock was read
  return {
    begin() {
      start = clock();
      unclocked = 0;
    },
    lasts() {
      unclocked += 1;
      if (unclocked < linesBetweenClocks) return true;
      unclocked = 0;
      return clock() - start < sliceMs;
    },
  };
}
