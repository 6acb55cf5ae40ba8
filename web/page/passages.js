// The passages the game marks in what it writes: whole lines of prose that it
// broke only to fit its 80 columns. A narrower screen lets them flow as
// paragraphs; the text itself, as the transcript and the scrollback keep it,
// never changes. A passage is { start, end }: offsets into its text, end just
// past its last line's line end.

// The passages of two texts written one after the other, as of their joined
// text.
export function joinPassages(first, firstLength, second) {
  return first.concat(second.map(({ start, end }) => ({ start: start + firstLength, end: end + firstLength })));
}

// The bell: the page rings or flashes it, and it draws nothing.
export const BELL = '\x07';

// The text with every `char` taken out (the bell draws nothing), and its
// passages moved to match.
export function withoutChar(text, passages, char) {
  if (!text.includes(char)) return { text, passages };
  const removedBefore = [];
  let removed = 0;
  for (let i = 0; i <= text.length; i += 1) {
    removedBefore.push(removed);
    if (text[i] === char) removed += 1;
  }
  return {
    text: text.replaceAll(char, ''),
    passages: passages.map(({ start, end }) => ({ start: start - removedBefore[start], end: end - removedBefore[end] })),
  };
}

// The text from `from` on, with the passages that lie wholly in it; one the
// cut goes through is no longer whole and reads as lines.
export function textFrom(text, passages, from) {
  return {
    text: text.slice(from),
    passages: passages.filter(({ start }) => start >= from).map(({ start, end }) => ({ start: start - from, end: end - from })),
  };
}

// The text in pieces, in order: the passages ({ text, passage: true }), each
// without its last line end, and what lies between them ({ text, passage:
// false }), which takes those line ends. Joined, the pieces are the text.
export function piecesOf(text, passages) {
  const pieces = [];
  let from = 0;
  for (const { start, end } of passages) {
    if (start < from || end > text.length || end <= start) continue; // none the game would send
    if (start > from) pieces.push({ text: text.slice(from, start), passage: false });
    const last = text[end - 1] === '\n' ? end - 1 : end;
    pieces.push({ text: text.slice(start, last), passage: true });
    from = last;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), passage: false });
  return pieces.reduce((joined, piece) => {
    const previous = joined.at(-1);
    if (previous && !previous.passage && !piece.passage) previous.text += piece.text;
    else joined.push({ ...piece });
    return joined;
  }, []);
}
