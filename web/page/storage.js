// The browser's storage as the page uses it: calls that never throw. A
// storage that refuses to work at all (a private window's, an offline copy's
// on some browsers) is reported once through onUnusable, and then reads as
// empty; a full one refuses a write with false, and the caller decides what
// gives way.

function isQuotaError(error) {
  return error?.name === 'QuotaExceededError' || error?.name === 'NS_ERROR_DOM_QUOTA_REACHED';
}

// backing: a Storage (localStorage) or anything with its calls; null where
// the browser would not hand one over, which fails at its first use.
export function createStore(backing, { onUnusable = () => {} } = {}) {
  const store = {
    usable: true, // until a call fails for any reason but a full storage
    get(key) {
      return attempt(() => backing.getItem(key), null);
    },
    set(key, value) {
      if (!store.usable) return false;
      try {
        backing.setItem(key, value);
        return true;
      } catch (error) {
        if (!isQuotaError(error)) unusable();
        return false;
      }
    },
    remove(key) {
      attempt(() => backing.removeItem(key), undefined);
    },
    keys() {
      return attempt(() => Array.from({ length: backing.length }, (_, index) => backing.key(index)), []);
    },
  };

  function attempt(call, fallback) {
    if (!store.usable) return fallback;
    try {
      return call();
    } catch {
      unusable();
      return fallback;
    }
  }

  function unusable() {
    if (!store.usable) return;
    store.usable = false;
    onUnusable();
  }

  return store;
}
