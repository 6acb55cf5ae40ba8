// The Endings dialog: how many of the game's endings the player has found,
// the found ones by name with the day each was first reached, the others as
// blanks that give nothing away, and the ways the player has died.

const BLANK = '_'.repeat(16);

// Fetched only when the player asks for the dialog, as few visits do.
// elements: endings (the dialog), endingsCount, endingsList, deathsList,
// noDeaths, closeEndings; endings: endings.js's; facts: the game's facts
// (game.js's gameFacts), null until it has loaded.
export function showEndings({ elements, endings, facts }) {
  if (facts === null) return;
  const summary = endings.summary({ endings: facts.endingNames, deaths: facts.deathCauses });
  elements.endingsCount.textContent = `${summary.found} of ${summary.total} found`;
  elements.endingsList.replaceChildren(...summary.endings.map(endingItem));
  elements.deathsList.replaceChildren(...summary.deaths.map(({ cause, first }) => item(cause, first)));
  elements.deathsList.hidden = summary.deaths.length === 0;
  elements.noDeaths.hidden = summary.deaths.length > 0;
  elements.endings.showModal();
  elements.closeEndings.focus();
}

function endingItem({ name, first }) {
  if (first !== null) return item(name, first);
  const blank = document.createElement('li');
  blank.className = 'blank';
  const drawn = document.createElement('span');
  drawn.setAttribute('aria-hidden', 'true');
  drawn.textContent = BLANK;
  const read = document.createElement('span');
  read.className = 'visually-hidden';
  read.textContent = 'Not found yet';
  blank.append(drawn, read);
  return blank;
}

function item(name, first) {
  const entry = document.createElement('li');
  const when = document.createElement('span');
  when.className = 'when';
  when.textContent = `first on ${new Date(first).toLocaleDateString(undefined, { dateStyle: 'long' })}`;
  entry.append(`${name}, `, when);
  return entry;
}
