// The instance side of the boundary between the game and the page: loading
// the game, making an instance of it with the one object of hooks through
// which it talks to the page, running it, and handing strings and bytes in
// and out of it. The game itself is the glue (game.js of the build, whose
// createGrimdelve is on the global object) and its .wasm: the same C++ as
// the terminal's. The hooks' contracts are written in web/pageBoundary.cpp,
// beside the exports.

// What the player is told when the game cannot start.
export const NOT_LOADED = 'The game could not be loaded. Reload the page to try again.';

// The served page names its game's .wasm by its content; the page's preload
// of it says which. The offline copy carries its .wasm inside, and has none.
export function wasmPreload() {
  return document.querySelector('link[rel="preload"][href$=".wasm"]');
}

function locateFile(name) {
  const preload = wasmPreload();
  return name.endsWith('.wasm') && preload ? preload.href : name;
}

// The served page's .wasm is fetched and compiled by the page's head
// (early.js), so that it compiles while the page waits for its script, and
// only once: every new game starts from the same module. The fetch takes
// over the request of the page's preload. The module is read whole and
// compiled and instantiated at once, on this thread: a module this
// small is quick to compile (Chromium checks it and compiles each function
// when it is first called), while streaming it would cost the browser
// several tasks more, between which a frame or other work slips in before
// the game can start. The type it is served under does not matter. Null for
// the offline copy.
export function compileGame() {
  const preload = wasmPreload();
  if (!preload) return null;
  return fetch(preload.href, { credentials: 'same-origin' }).then(async (response) => {
    if (!response.ok) throw new Error(`the game's .wasm: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    return atOnceOr(() => new WebAssembly.Module(bytes), () => WebAssembly.compile(bytes));
  });
}

// Browsers of a few years ago refuse to compile or instantiate all but the
// smallest modules on the page's own thread (a RangeError): they get the
// asynchronous way.
function atOnceOr(atOnce, later) {
  try {
    return atOnce();
  } catch (error) {
    if (error instanceof RangeError) return later();
    throw error;
  }
}

// Every hook, silent: a game that is watched or judged names only the hooks
// it uses. nextLine's promise never settles: the game waits for good.
const SILENT_HOOKS = {
  showText() {},
  expect() {},
  clearScreen() {},
  lineNow: () => null,
  nextLine: () => new Promise(() => {}),
  mapStep() {},
  endingReached() {},
  died() {},
  programEnded() {},
};

// A fresh instance of the game calling these hooks (the others silent),
// from the compiled module where there is one; a module that could not be
// made fails the start.
export function startGame(hooks, compiled) {
  const options = { page: { ...SILENT_HOOKS, ...hooks }, locateFile };
  if (compiled === null) return globalThis.createGrimdelve(options);
  return new Promise((resolve, reject) => {
    options.instantiateWasm = (imports, receive) => {
      compiled.then(async (module) => {
        const instance = await atOnceOr(
          () => new WebAssembly.Instance(module, imports),
          () => WebAssembly.instantiate(module, imports),
        );
        receive(instance, module);
      }).catch(reject);
      return {};
    };
    globalThis.createGrimdelve(options).then(resolve, reject);
  });
}

// Plays the whole program of the seed on an instance of the game. Resolves
// once the program has ended, and fails with the fault (a
// WebAssembly.RuntimeError) if the game faults at any point of its run,
// after any number of questions: so each fault is charged to the instance
// that made it, never to another game on the page.
export function runGame(game, seed) {
  return runToEnd(game, game._playGrimdelveInPage, seed);
}

// Calls an export that may suspend at a read (Asyncify): a promise of its
// end, failed with its fault. A call that suspended has left the glue's
// Asyncify with data to rewind, and the glue settles the promise it is
// asked for when the rewound call returns.
function runToEnd(game, exported, ...args) {
  try {
    exported(...args);
    return game.Asyncify.currData ? game.Asyncify.whenDone() : Promise.resolve();
  } catch (error) {
    return Promise.reject(error);
  }
}

// Judges a saved game's file on a fresh instance of the game, by the
// terminal's own judgement: { verdict, version } ('goes on', 'over', 'lines
// past end' or 'unreadable'; this game's version), with the file's own
// version as otherVersion where it names another, the terminal's sentence
// as problem for any but a game that goes on, and { seed, lines } for one
// that goes on or is over. nextPiece() gives a promise of the
// file's next piece (a Uint8Array, empty at its end); the game waits for
// each, so the page goes on between them. Fails with the fault if the game
// faults.
export async function judgeFile(compiled, fileName, nextPiece) {
  let judged;
  const judgement = new Promise((resolve) => {
    judged = (json) => resolve(JSON.parse(json));
  });
  const game = await startGame({ nextPiece, judged }, compiled);
  const run = withBytes(game, new TextEncoder().encode(fileName),
    (at, length) => runToEnd(game, game._grimdelveJudgeSavedGame, at, length));
  // A game that goes on waits for good once judged: its run never ends.
  return Promise.race([judgement, run.then(() => judgement)]);
}

// What the page must know of the game and takes from it rather than saying
// again: its version, the words of the ways, the names of its endings and
// of its ways of dying.
export function gameFacts(game) {
  const facts = JSON.parse(answer(game, game._grimdelveFacts()));
  return { version: facts.version, wayWords: facts.directions, endingNames: facts.endings, deathCauses: facts.deaths };
}

// The seed a text names, by the game's own rule for --seed; null for none.
export function seedOf(game, text) {
  return withBytes(game, new TextEncoder().encode(text), (at, length) => {
    const seed = game._grimdelveSeed(at, length);
    return seed < 0 ? null : seed;
  });
}

// What the game keeps of a typed line: the page's string of what its
// console reads of it (what follows the last Esc, cut to its length).
export function typedLine(game, line) {
  return withUnits(game, [line], (at) => JSON.parse(answer(game, game._grimdelveTypedLine(at, line.length))));
}

// The text that an export of the game answered with, at `at`.
export function answer(game, at) {
  return game.UTF8ToString(at, game._grimdelveAnswerLength());
}

// Room on the game's heap for the length of one call; a heap that has none
// fails the call.
function withRoom(game, size, call) {
  const at = game._malloc(Math.max(size, 1));
  if (at === 0) throw new Error('the game has no room left for what the page hands it');
  try {
    return call(at);
  } finally {
    game._free(at);
  }
}

// Bytes (a Uint8Array) on the game's heap for one call: call(at, length).
export function withBytes(game, bytes, call) {
  return withRoom(game, bytes.length, (at) => {
    game.HEAPU8.set(bytes, at);
    return call(at, bytes.length);
  });
}

// Strings as the UTF-16 code units that the page's strings are, one after
// another on the game's heap, for one call: call(at, lengths), where lengths
// is the address of each string's count of units, as 32-bit numbers.
export function withUnits(game, strings, call) {
  const units = strings.reduce((sum, text) => sum + text.length, 0);
  return withRoom(game, 2 * units, (at) => withRoom(game, 4 * strings.length, (lengths) => {
    let unit = at >> 1;
    strings.forEach((text, index) => {
      game.HEAPU32[(lengths >> 2) + index] = text.length;
      for (let i = 0; i < text.length; i += 1) game.HEAPU16[unit + i] = text.charCodeAt(i);
      unit += text.length;
    });
    return call(at, lengths, strings.length);
  }));
}
