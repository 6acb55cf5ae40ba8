// The first run of a visit, as claims.chooseFirstRun decides it, with what
// the page brings to the choice: the address's seed, the question a link
// asks, and the builds kept for games begun in another version.

import { newId, randomSeed, seedFromAddress, setAddressSeed } from './address.js';
import { gameOf } from './builds.js';
import { askDialog, linkReplacesSaved } from './dialogs.js';
import { RECORD_FORMAT } from './records.js';

// keptBuildPage: this page is a build kept for a game of its own (./?build=),
// which leaves the builds to the page of the build in charge.
export function createFirstRun({ elements, game, records, claims, builds, screen, keptBuildPage }) {
  // The first run of the visit: see claims.chooseFirstRun. The saved runs are
  // read again only when the page holds a new one; the version is known now.
  async function chooseFirstRun(instance, first, isCurrent) {
    const wanted = seedFromAddress(instance, screen.notice);
    const runs = records.takeOverLegacy(newId())
      ? records.savedRuns()
      : first.saved.map((run) => ({ ...run, playable: records.playable(run) }));
    const chosen = await claims.chooseFirstRun({
      first, runs, wanted, current: isCurrent,
      askLink: (wanted, saved) => linkReplacesSaved(elements, wanted, saved),
      forgetLink: () => setAddressSeed(null),
      finishElsewhere,
      newSeed: randomSeed,
    });
    if (!keptBuildPage) builds.prune(runs, gameOf({ fingerprint: game.fingerprint, format: RECORD_FORMAT }));
    return chosen;
  }

  // A game begun in another build of the page is finished there, where that
  // build is still kept; otherwise the player is told, and its record stays.
  // True when the tab is leaving for that build.
  async function finishElsewhere(others) {
    const played = others.filter((run) => gameOf(run) !== null && Array.isArray(run.lines) && run.lines.length > 0);
    for (const run of played) {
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
    const named = played.length > 0 ? ` (seed ${played[0].seed})` : '';
    screen.notice(`A game saved by another version of GRIMDELVE${named} is kept for that version; ` +
      'this one cannot go on with it, so a new game begins.');
    return false;
  }

  return { chooseFirstRun };
}
