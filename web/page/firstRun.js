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
    return claims.whileLoading(records.savedRuns(), { fingerprint: game.fingerprint });
  }

  // The run the tab plays, once the game has loaded (its version known);
  // null when the tab leaves for another build or this start is no longer
  // the tab's. The saved runs are read again only when the page holds a new
  // one.
  async function choose(asks) {
    const runs = records.takeOverLegacy(newId())
      ? records.savedRuns()
      : asks.first.saved.map((run) => ({ ...run, playable: records.playable(run) }));
    const chosen = await chooseAmong(runs, asks);
    if (!keptBuildPage) builds.prune(runs, gameOf({ fingerprint: game.fingerprint, format: RECORD_FORMAT }));
    return chosen;
  }

  // The first run of this visit: this tab's own, if a reload brought it
  // back, else the newest game that no open tab plays, else a new one; a
  // link's seed for another game asks first. It waits for the locks asked
  // for while the game loaded, so the run it gives is this tab's for good:
  // nothing plays a run before its lock is held.
  //   runs: every saved run, with playable; first: whileLoading()'s answer;
  //   wanted: the seed a link asks for, or null; askLink(wanted, saved)
  //   resolves true to play the link's game instead of the saved one;
  //   forgetLink() takes the link's seed off the address; finishElsewhere(
  //   others) offers the games of other builds and resolves true when the
  //   tab leaves to finish one; newSeed(); current() tells whether this start
  //   is still the tab's.
  async function chooseAmong(runs, { first, wanted, askLink, forgetLink, finishElsewhere, newSeed, current }) {
    // A lock taken since the answer is refused by claim().
    const { held, claimed } = await first.settled;
    // With held unknown, a run another tab holds is refused by claim().
    const free = claims.ownRunFirst(runs.filter((run) => run.playable && !held?.has(records.recordKey(run.id))));
    let saved = free.find((run) => run.id === claimed) ?? null;
    for (const run of saved ? [] : free) {
      if (!current()) return null;
      if (await claims.claim(run.id)) {
        saved = run;
        break;
      }
    }
    const keepSaved = saved !== null && (wanted === null || wanted === saved.seed || !(await askLink(wanted, saved)));
    const chosen = keepSaved ? saved : null;
    const others = runs.filter((run) => !run.playable);
    claims.pruneAbandoned(free.filter((run) => run !== chosen), held, others);
    if (keepSaved) {
      if (wanted !== null && wanted !== saved.seed) forgetLink();
      return saved;
    }
    // Games of another build are never this page's to drop, but for one
    // nobody typed in: it offers to finish one in its own build, and null
    // means the tab is on its way there.
    const toFinish = others.filter((run) => !records.unplayed(run));
    if (!saved && toFinish.length > 0 && (await finishElsewhere(toFinish))) return null;
    return current() ? claims.claimNew(wanted ?? newSeed()) : null;
  }

  return { whileLoading, choose };
}
