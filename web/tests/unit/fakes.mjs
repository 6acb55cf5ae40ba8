// Stand-ins for what the browser hands the page's rules: a Storage that can
// fill up, and Web Locks shared by the tabs of one browser.

// A Storage (localStorage, sessionStorage) holding at most `quota` UTF-16
// units of keys and values, as browsers count them.
export class FakeStorage {
  constructor({ quota = Infinity, items = {} } = {}) {
    this.quota = quota;
    this.items = new Map(Object.entries(items));
  }

  get length() {
    return this.items.size;
  }

  key(index) {
    return [...this.items.keys()][index] ?? null;
  }

  getItem(key) {
    return this.items.get(key) ?? null;
  }

  setItem(key, value) {
    const others = [...this.items].filter(([name]) => name !== key);
    const used = others.reduce((sum, [name, text]) => sum + name.length + text.length, 0);
    if (used + key.length + String(value).length > this.quota) {
      throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
    }
    this.items.set(key, String(value));
  }

  removeItem(key) {
    this.items.delete(key);
  }

  // A copy, as a duplicated tab's session storage is.
  copy() {
    return new FakeStorage({ quota: this.quota, items: Object.fromEntries(this.items) });
  }
}

// A browser's lock manager; forTab() is one tab's navigator.locks, and
// close() lets go of everything that tab holds, as closing it does.
export class FakeLockManager {
  held = new Map(); // name -> the tab holding it

  forTab() {
    const manager = this;
    const mine = new Map(); // name -> release
    return {
      async request(name, { ifAvailable }, callback) {
        if (!ifAvailable) throw new Error('the page only ever asks ifAvailable');
        if (manager.held.has(name)) return callback(null);
        manager.held.set(name, this);
        let release;
        const released = new Promise((resolve) => {
          release = resolve;
        });
        mine.set(name, release);
        const held = callback({ name });
        await Promise.race([held, released]);
        manager.held.delete(name);
        mine.delete(name);
        return undefined;
      },
      async query() {
        return { held: [...manager.held.keys()].map((name) => ({ name })) };
      },
      close() {
        for (const release of mine.values()) release();
      },
    };
  }
}

// Lets pending promise callbacks run.
export const settle = () => new Promise((resolve) => setImmediate(resolve));

// The saved game's text that the game writes for typed lines holding
// nothing it escapes, as the records hold it.
export function plainText(seed, lines, version = '2.00') {
  return `GRIMDELVE saved game, format 1\nversion ${version}\nseed ${seed}\n${lines.map((line) => `${line}\n`).join('')}`;
}

// How the game keeps a run's saved game (gameFile.js's savedGameKeeping), for
// lines it keeps as typed and writes unescaped.
export const PLAIN_KEEPING = {
  cut: (line) => line,
  text: (seed, lines) => plainText(seed, lines),
  moreText: (lines) => lines.map((line) => `${line}\n`).join(''),
  linesOf: (text) => text.split('\n').slice(3, -1),
};

// The typed lines a stored record of the page holds.
export function recordLines(stored) {
  return JSON.parse(stored).game.split('\n').slice(3, -1);
}
