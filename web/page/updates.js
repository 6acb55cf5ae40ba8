// Updates. The service worker keeps the page for playing offline. A new
// version is fetched in the background and waits; the page offers it and
// never reloads by itself, and a game in progress that the new version
// cannot go on with is never ended without asking.

// elements: update, confirmUpdate, keepVersion; fingerprint and recordFormat:
// this page's game's, as its saved games name it; served: false for the offline copy, which has no worker (its own
// policy would refuse one); inProgress() whether a game is being played; notice(text);
// askDialog(dialog, safeButton).
export function createUpdates({ elements, fingerprint, recordFormat, served, inProgress, notice, askDialog }) {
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
    navigator.serviceWorker.addEventListener('controllerchange', async () => {
      if (requested) {
        location.reload();
      } else if (controlled) {
        const changed = inProgress() && !(await sameGame(navigator.serviceWorker.controller));
        notice('A new version of GRIMDELVE took over in another tab. This game goes on here; ' +
          (changed
            ? 'it plays a changed game, so this one is kept, and after a reload the page offers ' +
              'to finish it in this version.'
            : 'a reload starts the new version.'));
      }
      controlled = true;
    });
    if (registration.waiting && controlled) offer(registration.waiting);
    // A build that cannot keep every file (one missing from the host) never
    // takes over; the page says so rather than leave offline play in doubt.
    if (registration.installing) watchInstall(registration.installing);
    registration.addEventListener('updatefound', () => watchInstall(registration.installing));
  }

  function watchInstall(worker) {
    let installed = false;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') installed = true;
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
      if (worker.state === 'redundant' && !installed) {
        notice('A file of this page could not be fetched whole, so this version is not kept for ' +
          'playing offline. The game plays on while the host answers; a reload tries again.');
      }
    });
  }

  function offer(worker) {
    waiting = worker;
    elements.update.hidden = false;
  }

  async function use() {
    const worker = waiting;
    if (!worker) return;
    if (inProgress() && !(await sameGame(worker))) {
      if ((await askDialog(elements.confirmUpdate, elements.keepVersion)) !== 'switch') return;
    }
    requested = true;
    worker.postMessage('take-over');
  }

  // Whether a worker's build plays this game, records and all: one that
  // does not answer is taken for another game.
  async function sameGame(worker) {
    const theirs = worker ? await ask(worker, 'describe').catch(() => null) : null;
    return theirs?.fingerprint === fingerprint && theirs?.recordFormat === recordFormat;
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
