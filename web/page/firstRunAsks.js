// What the page asks the player on the way to a tab's first run
// (firstRun.js): whether a link's game replaces the saved one, and whether
// to finish a game of another build where that build is kept.

import { seedFromAddress, setAddressSeed } from './address.js';
import { gameOf } from './builds.js';
import { askDialog, linkReplacesSaved } from './dialogs.js';
import { played, unplayed } from './records.js';

export function createFirstRunAsks({ elements, builds, screen }) {
  // A game begun in another build of the page is finished there, where that
  // build is still kept; otherwise the player is told, and its record stays.
  // True when the tab is leaving for that build.
  async function finishElsewhere(others) {
    const toFinish = others.filter((run) => gameOf(run) !== null && !unplayed(run));
    for (const run of toFinish) {
      const build = await builds.buildFor(run);
      if (build === null) continue;
      elements.otherVersionText.textContent =
        `Your game of seed ${run.seed} was begun in another version of GRIMDELVE, which cannot go on ` +
        'with it here. It is kept: finish it in the version that began it, or start a new game here ' +
        'and finish it later.';
      if ((await askDialog(elements.confirmOtherVersion, elements.finishThere)) !== 'finish') return false;
      location.assign(build.address);
      return true;
    }
    const named = toFinish.find(played);
    screen.notice(`A game saved by another version of GRIMDELVE${named ? ` (seed ${named.seed})` : ''} is kept for that version; ` +
      'this one cannot go on with it, so a new game begins.');
    return false;
  }

  return {
    // The seed the address asks for, read by the loaded game.
    wanted: (instance) => seedFromAddress(instance, screen.notice),
    askLink: (wanted, saved) => linkReplacesSaved(elements, wanted, saved),
    forgetLink: () => setAddressSeed(null),
    finishElsewhere,
  };
}
