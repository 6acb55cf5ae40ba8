// The one rule for a tab's first run: what the saved runs, the locks other
// tabs hold, the tab's session storage and a link's seed make of it, with
// the records of the pages before taken over and the builds of other games
// that no saved run needs let go. The page and the tests of saving call
// this same rule; the questions it asks the player come as parameters.
// Touches no DOM.

import { gameOf } from './builds.js';
import { RECORD_FORMAT } from './records.js';

// records, claims, builds: records.js's, claims.js's and builds.js's; game:
// { fingerprint, version } of the game this page plays, its version known
// once the game has loaded; newId() makes a run's id; keptBuildPage: this
// page is a build kept for a game of its own (./?build=), which leaves the
// builds to the page of the build in charge.
export function createFirstRun({ records, claims, builds, game, newId, keptBuildPage = false }) {
  // Asked for the moment the page starts, while the game compiles: the
  // saved runs read once, and the locks of the likeliest asked for.
  function whileLoading() {
    return claims.whileLoading(records.savedRuns(), { format: RECORD_FORMAT, fingerprint: game.fingerprint });
  }

  // The run the tab plays, once the game has loaded (its version known) and
  // the lock on the run is held; null when the tab leaves for another build
  // or this start is no longer the tab's. See claims.chooseFirstRun for the
  // asks. The saved runs are read again only when the page holds a new one.
  async function choose({ first, wanted, askLink, forgetLink, finishElsewhere, newSeed, current }) {
    const runs = records.takeOverLegacy(newId())
      ? records.savedRuns()
      : first.saved.map((run) => ({ ...run, playable: records.playable(run) }));
    const chosen = await claims.chooseFirstRun({
      first, runs, wanted, askLink, forgetLink, finishElsewhere, newSeed, current,
    });
    if (!keptBuildPage) builds.prune(runs, gameOf({ fingerprint: game.fingerprint, format: RECORD_FORMAT }));
    return chosen;
  }

  return { whileLoading, choose };
}
