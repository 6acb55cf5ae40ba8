// The marks the game sets in what it writes. A passage is whole lines of
// prose that it broke only to fit its 80 columns: a narrower screen lets them
// flow as paragraphs. A drawing (the tombstone) keeps its columns as one
// figure, and is heard by its words. The text itself, as the transcript and
// the scrollback keep it, never changes. A passage is { start, end }, end
// just past its last line's line end; a drawing { start, end, drawing }, end
// just before it, drawing its words; both offsets into their text.

// Adds to the marks of a first text those of a second written after it, as
// of their joined text; in place, as a long restore joins thousands.
export function appendPassages(first, firstLength, second) {
  for (const mark of second) first.push({ ...mark, start: mark.start + firstLength, end: mark.end + firstLength });
  return first;
}

// The text from `from` on, with the marks that lie wholly in it; one the cut
// goes through is no longer whole and reads as lines.
export function textFrom(text, passages, from) {
  return {
    text: text.slice(from),
    passages: passages.filter(({ start }) => start >= from).map((mark) => ({ ...mark, start: mark.start - from, end: mark.end - from })),
  };
}

// The text in pieces, in order: the passages ({ text, passage: true }), each
// without its last line end, the drawings ({ text, drawing }), and what lies
// between them ({ text, passage: false }), which takes those line ends.
// Joined, the pieces are the text.
export function piecesOf(text, passages) {
  const pieces = [];
  let from = 0;
  for (const { start, end, drawing } of passages) {
    if (start < from || end > text.length || end <= start) continue; // none the game would send
    if (start > from) pieces.push({ text: text.slice(from, start), passage: false });
    if (drawing !== undefined) {
      pieces.push({ text: text.slice(start, end), passage: false, drawing });
      from = end;
      continue;
    }
    const last = text[end - 1] === '\n' ? end - 1 : end;
    pieces.push({ text: text.slice(start, last), passage: true });
    from = last;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), passage: false });
  return pieces.reduce((joined, piece) => {
    const previous = joined.at(-1);
    const lines = (p) => p && !p.passage && p.drawing === undefined;
    if (lines(previous) && lines(piece)) previous.text += piece.text;
    else joined.push({ ...piece });
    return joined;
  }, []);
}
