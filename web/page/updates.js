// Updates. The service worker keeps the page for playing offline. A new
// version is fetched in the background and waits; the page offers it and
// never reloads by itself, and a game in progress that the new version
// cannot go on with is never ended without asking.

// elements: update, confirmUpdate, keepVersion; fingerprint: this page's
// game's; served: false for the offline copy, which has no worker (its own
// policy would refuse one); inProgress() whether a game is being played; notice(text);
// askDialog(dialog, safeButton).
export function createUpdates({ elements, fingerprint, served, inProgress, notice, askDialog }) {
  let waiting = null; // a new version waiting to take over
  let requested = false;

  async function watch() {
    if (!served || location.protocol === 'file:' || !('serviceWorker' in navigator)) return;
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch {
      return; // a browser that keeps no workers here: the page plays online only
    }
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (requested) {
        location.reload();
      } else if (controlled) {
        notice('A new version of GRIMDELVE took over in another tab. This game goes on here; ' +
          'a reload starts the new version.');
      }
      controlled = true;
    });
    if (registration.waiting && controlled) offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
      });
    });
  }

  function offer(worker) {
    waiting = worker;
    elements.update.hidden = false;
  }

  async function use() {
    const worker = waiting;
    if (!worker) return;
    const theirs = await ask(worker, 'describe').then((answer) => answer?.fingerprint, () => null);
    if (theirs !== fingerprint && inProgress()) {
      if ((await askDialog(elements.confirmUpdate, elements.keepVersion)) !== 'switch') return;
    }
    requested = true;
    worker.postMessage('take-over');
  }

  return { watch, use };
}

// A question to a service worker, answered on a channel of its own.
function ask(worker, question) {
  return new Promise((resolve, reject) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => reject(new Error('no answer')), 2000);
    channel.port1.onmessage = (event) => {
      clearTimeout(timer);
      resolve(event.data);
    };
    worker.postMessage(question, [channel.port2]);
  });
}
