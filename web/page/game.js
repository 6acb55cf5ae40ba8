// Loading the game and the one object of hooks through which it talks to the
// page. The game itself is the glue (game.js of the build, whose
// createGrimdelve is on the global object) and its .wasm: the same C++ as
// the terminal's. It calls the hooks given as `page` to write, to say what
// it asks, to clear, for the next typed line, of the map's steps, of endings
// and deaths, and at its end.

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

// The served page's .wasm is fetched and compiled the moment the page's
// script runs, so that it compiles while the page sets itself up and asks
// for its locks, and only once: every new game starts from the same module.
// The page's preload has nearly always brought it by then, so it is read
// whole and compiled and instantiated at once, on this thread: a module this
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

// A fresh instance of the game calling these hooks, from the compiled module
// where there is one; a module that could not be made fails the start.
export function startGame(hooks, compiled) {
  const options = { page: hooks, locateFile };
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

// What the page must know of the game and takes from it rather than saying
// again: its version, the rule for typed lines, the words of the ways, the
// names of its endings and of its ways of dying.
export function gameFacts(game) {
  const facts = JSON.parse(game.UTF8ToString(game._grimdelveFacts()));
  return {
    version: facts.version,
    typedLine: { escape: String.fromCharCode(facts.escape), maxBytes: facts.maxTypedLine },
    wayWords: facts.directions,
    endingNames: facts.endings,
    deathCauses: facts.deaths,
  };
}

// The seed a text names, by the game's own rule for --seed; null for none.
export function seedOf(game, text) {
  const bytes = game.allocateUTF8(text);
  try {
    const seed = game._grimdelveSeed(bytes);
    return seed < 0 ? null : seed;
  } finally {
    game._free(bytes);
  }
}
