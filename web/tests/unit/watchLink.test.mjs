import assert from 'node:assert/strict';
import { test } from 'node:test';

import { decodeRunLink, LONGEST_LINK } from '../../page/runLink.js';
import { encodeWatchBytes } from '../../page/watchLink.js';

// The links that earlier pages made, read as the page reads every link.
const encodeWatchLink = (game) => Buffer.from(encodeWatchBytes(game)).toString('base64url');
async function decodeWatchLink(text) {
  const decoded = await decodeRunLink(text);
  return decoded.old ?? decoded;
}

const GAME = { version: '2.00', seed: 42, lines: ['n', 'i', 'l'] };

test('a link gives back its seed and every typed line exactly, odd ones too', async () => {
  const CASES = [
    ['no lines at all', { ...GAME, lines: [] }],
    ['the answers of most turns', GAME],
    ['empty lines', { ...GAME, lines: ['', 'n', '', ''] }],
    ['control characters', { ...GAME, lines: ['\x00', '\x01\x02', '\t', '\x7f', 'a\x1fb', ' '] }],
    ['an Esc, alone and in a line', { ...GAME, lines: ['\x1b', 'north\x1bs'] }],
    ['backslashes, quotes and percent signs', { ...GAME, lines: ['\\', 'a\\\\b\\x41', '"\'', '%41', '#watch='] }],
    ['255 bytes, in ASCII and in three-byte characters', { ...GAME, lines: ['x'.repeat(255), '€'.repeat(85), 'é'.repeat(255)] }],
    ['characters past the BMP and right-to-left', { ...GAME, lines: ['\u{1F409}', '\u202Eevil', 'דרקון'] }],
    ['line ends, which the game never reads but a link still carries', { ...GAME, lines: ['a\nb', '\r'] }],
    ['the smallest seed and the greatest', { version: '2.00', seed: 0, lines: ['y'] }],
    ['the greatest seed', { version: '10.25-beta', seed: 4294967295, lines: ['y'] }],
    ['a long game', { ...GAME, lines: Array.from({ length: 5000 }, (_, i) => ['n', 's', 'go east', ''][i % 4]) }],
  ];
  for (const [why, game] of CASES) {
    const text = encodeWatchLink(game);
    assert.match(text, /^[A-Za-z0-9_-]+$/, why);
    assert.deepEqual(await decodeWatchLink(text), game, why);
  }
});

test('a game of one-letter answers costs little more than a byte a turn', () => {
  const lines = Array.from({ length: 300 }, (_, i) => 'nsewudgtil'[i % 10]);
  assert.ok(encodeWatchLink({ ...GAME, lines }).length < 300 * 1.34 + 24);
});

test('a damaged, too long or other link is refused, and says why', async () => {
  const good = encodeWatchLink(GAME);
  const flip = (text, at) => text.slice(0, at) + (text[at] === 'A' ? 'B' : 'A') + text.slice(at + 1);
  const withFormat = (format) => {
    const bytes = Buffer.from(good, 'base64url');
    bytes[0] = format;
    return bytes.toString('base64url');
  };
  const CASES = [
    ['', 'damaged', 'nothing'],
    ['!!!!', 'damaged', 'no base64url'],
    [`${good.slice(0, 5)}+${good.slice(6)}`, 'damaged', "base64's + where base64url has -"],
    [`${good}==`, 'damaged', 'padding'],
    [good.slice(0, -1), 'damaged', 'one character short'],
    [good.slice(0, -3), 'damaged', 'cut at a byte'],
    [good.slice(0, 12), 'damaged', 'cut in the middle'],
    [good + 'AA', 'damaged', 'bytes after the check'],
    [flip(good, 10), 'damaged', 'a character mistyped in the seed'],
    [flip(good, good.length - 6), 'damaged', 'a character mistyped in the lines'],
    [withFormat(2), 'another format', 'a later format'],
    [withFormat(0), 'another format', 'no format'],
    ['A'.repeat(LONGEST_LINK + 1), 'too long', 'too long to be a game'],
  ];
  for (const [text, problem, why] of CASES) assert.deepEqual(await decodeWatchLink(text), { problem }, why);
  // A game whose lines the check does not hold, with a correct check.
  const noUtf8 = encodeWatchLink({ ...GAME, lines: ['\u00e9'] });
  const bytes = Buffer.from(noUtf8, 'base64url');
  const at = bytes.indexOf(0xc3);
  bytes[at] = 0xff;
  let [high, low] = [0, 0];
  for (const byte of bytes.subarray(0, -2)) {
    low = (low + byte) % 255;
    high = (high + low) % 255;
  }
  bytes[bytes.length - 2] = high;
  bytes[bytes.length - 1] = low;
  assert.deepEqual(await decodeWatchLink(bytes.toString('base64url')), { problem: 'damaged' }, 'a line of no UTF-8');
});
