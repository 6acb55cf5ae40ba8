// What the page says to a screen reader that the screen does not show as it
// says it: where a restored game stands, the newest screen read again. Each
// saying is a new paragraph of a polite region, so the same words said twice
// are heard twice.

export function createAnnouncer(region) {
  function say(text) {
    if (text === '') return;
    const said = document.createElement('p');
    said.textContent = text;
    region.replaceChildren(said);
  }

  return { say };
}
