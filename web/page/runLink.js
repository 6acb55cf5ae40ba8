// A run carried in an address's fragment, which the browser never sends to
// a server. A run outside the game has one form, the saved game's file text
// that the game writes and judges; a link holds that text compressed by
// zlib's deflate (whose check catches a link cut short or mistyped) and
// written in base64url. The fragment's name says what the link is for:
// watching the game, or playing on with it.
//
// Links made before carried their own packing of the seed and lines (see
// watchLink.js); they begin with that packing's format byte, 1, where every
// zlib stream begins with 0x78, so the two are told apart by their first
// byte and the old ones still open.
//
// The page fetches this module for an address with a fragment, or when a
// player makes a link: most visits do neither. So it imports nothing that
// the page's script holds.

import { fromBase64Url, toBase64Url } from './base64url.js';

const LINK_KINDS = Object.freeze({ watch: '#watch=', play: '#play=' });

// The longest fragment taken, in characters: far more than a long game
// needs, and short enough to paste anywhere a link is pasted.
export const LONGEST_LINK = 65536;
// The most text a link may unpack to: as much as the largest file the page
// opens (gameFile.js's LARGEST_FILE, held equal by a unit test). Deflate
// packs a megabyte of one repeated answer into a few thousand characters; a
// link that unpacks past this is refused before it is held whole.
export const LARGEST_LINKED_TEXT = 1 << 20;

const ZLIB_FIRST_BYTE = 0x78;
const OLD_LINK_FORMAT = 1;

// The link's kind and its payload for an address's hash, or null when the
// hash holds no link.
export function runLinkIn(hash) {
  for (const [kind, fragment] of Object.entries(LINK_KINDS)) {
    if (hash.startsWith(fragment)) return { kind, payload: hash.slice(fragment.length) };
  }
  return null;
}

// The whole hash ('#play=...') for a saved game's file text (a string or
// UTF-8 bytes).
export async function encodeRunLink(kind, fileText) {
  if (!Object.hasOwn(LINK_KINDS, kind)) throw new RangeError(`no kind of link: ${kind}`);
  const bytes = typeof fileText === 'string' ? new TextEncoder().encode(fileText) : fileText;
  const packed = await readAll(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate')), Infinity);
  return LINK_KINDS[kind] + toBase64Url(packed);
}

// The address here (a URL or its text) with a link of this kind to the file
// text, or null for a game too long to go in a link. The search goes: the
// link says all there is of the game.
export async function linkAddress(kind, fileText, here) {
  const hash = await encodeRunLink(kind, fileText);
  if (hash.length - LINK_KINDS[kind].length > LONGEST_LINK) return null;
  const address = new URL(here);
  address.search = '';
  address.hash = hash;
  return address.href;
}

// What a payload holds: { text } (the file text's bytes, for the game to
// judge), { old } (an old link's { version, seed, lines }), or { problem }:
// 'too long', 'damaged' or 'another format'.
export async function decodeRunLink(payload) {
  if (payload.length > LONGEST_LINK) return { problem: 'too long' };
  const bytes = fromBase64Url(payload);
  if (bytes === null || bytes.length === 0) return { problem: 'damaged' };
  if (bytes[0] === OLD_LINK_FORMAT) {
    const { decodeWatchBytes } = await import('./watchLink.js');
    const old = decodeWatchBytes(bytes);
    return old.problem === undefined ? { old } : old;
  }
  if (bytes[0] !== ZLIB_FIRST_BYTE) return { problem: 'another format' };
  let text = null;
  try {
    text = await readAll(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')),
      LARGEST_LINKED_TEXT);
  } catch {
    // A stream that is no deflate, fails its check or stops short: browsers
    // say so with a TypeError, Node with zlib's own errors.
    return { problem: 'damaged' };
  }
  return text === null ? { problem: 'too long' } : { text };
}

// Every byte of a stream, or null past limit bytes (the stream cancelled).
async function readAll(stream, limit) {
  const reader = stream.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      await reader.cancel();
      return null;
    }
    chunks.push(value);
  }
  const all = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// What a link in the address holds, for what it is for: { game } ({ seed,
// lines, and version for an old link, which the watch checks }) or
// { problem }, the sentence that refuses it. judge(bytes) judges a file's
// text as the game judges a saved game's file (game.js's judgeFile): a
// game to watch may be over, a game to play on with must go on.
export async function readRunLink({ kind, payload }, judge) {
  const link = await decodeRunLink(payload);
  if (link.problem !== undefined) return { problem: linkProblem(kind, link.problem) };
  // Old links were only ever made to watch.
  if (link.old !== undefined) return kind === 'watch' ? { game: link.old } : { problem: linkProblem(kind, 'damaged') };
  const judged = await judge(link.text);
  if (judged.otherVersion !== undefined) {
    return { problem: linkProblem(kind, 'another version', { linkVersion: judged.otherVersion, version: judged.version }) };
  }
  if (judged.verdict === 'goes on' || (kind === 'watch' && judged.verdict === 'over')) {
    return { game: { seed: judged.seed, lines: judged.lines } };
  }
  return { problem: linkProblem(kind, judged.verdict === 'over' ? 'over' : 'damaged') };
}

// The sentence for a link of this kind refused for this problem: 'too
// long', 'damaged', 'another format', 'over' (a game to play on with that
// has ended), or 'another version' of the game (linkVersion) than this
// (version).
export function linkProblem(kind, problem, { linkVersion, version } = {}) {
  const nothing = kind === 'watch' ? 'nothing to watch' : 'nothing to play on with';
  switch (problem) {
    case 'too long':
      return `The link is too long to hold a game of GRIMDELVE, so there is ${nothing}.`;
    case 'another format':
      return 'The link was made by another version of GRIMDELVE, which this one cannot play back.';
    case 'another version':
      return `The link holds a game of GRIMDELVE ${linkVersion}, and only that version can play it back; ` +
        `this is ${version}.`;
    case 'over':
      return `The game in the link is over, so there is ${nothing}.`;
    default:
      return `The link is damaged: the game in it cannot be read, so there is ${nothing}.`;
  }
}
