import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { test } from 'node:test';

import {
  decodeRunLink, encodeRunLink, LARGEST_LINKED_TEXT, linkAddress, linkProblem, LONGEST_LINK, readRunLink, runLinkIn,
} from '../../page/runLink.js';
import { LARGEST_FILE } from '../../page/gameFile.js';
import { encodeWatchBytes } from '../../page/watchLink.js';

// The text of a link that earlier pages made.
const encodeWatchLink = (game) => Buffer.from(encodeWatchBytes(game)).toString('base64url');
// Texts as the game writes a saved game's file; the link never looks inside.
const header = (seed) => `GRIMDELVE saved game, format 1\nversion 2.00\nseed ${seed}\n`;
const fileOf = (seed, lines) => header(seed) + lines.map((line) => `${line}\n`).join('');
const bytesOf = (text) => new TextEncoder().encode(text);
const payloadOf = (hash) => runLinkIn(hash).payload;

test('a link gives back its file text byte for byte, for watching and for playing on', async () => {
  const CASES = [
    ['a new game', bytesOf(header(0))],
    ['the answers of most turns', bytesOf(fileOf(42, ['n', 'i', 'l', 'g', 'y']))],
    ['escaped bytes and characters past the BMP', bytesOf(fileOf(4294967295, ['\\x00\\x1B', '\\\\', '\u{1F409}', 'דרקון']))],
    ['bytes of no UTF-8, which a hand-made file may hold', Uint8Array.of(...bytesOf(header(7)), 0xff, 0xc3, 0x0a)],
    ['a long game', bytesOf(fileOf(9, Array.from({ length: 5000 }, (_, i) => ['n', 's', 'go east', ''][i % 4])))],
  ];
  for (const [why, text] of CASES) {
    for (const kind of ['watch', 'play']) {
      const hash = await encodeRunLink(kind, text);
      assert.match(hash, /^#(watch|play)=[A-Za-z0-9_-]+$/, why);
      assert.equal(runLinkIn(hash).kind, kind, why);
      assert.deepEqual(await decodeRunLink(payloadOf(hash)), { text }, why);
    }
  }
});

test('only a watch or a play fragment holds a link', () => {
  const CASES = [
    ['#watch=abc', { kind: 'watch', payload: 'abc' }],
    ['#play=abc', { kind: 'play', payload: 'abc' }],
    ['#play=', { kind: 'play', payload: '' }],
    ['', null],
    ['#seed=3', null],
    ['#Play=abc', null],
    ['#watching=abc', null],
  ];
  for (const [hash, link] of CASES) assert.deepEqual(runLinkIn(hash), link, hash);
});

test('a long game of common answers makes a far shorter link than its turns', async () => {
  const lines = Array.from({ length: 5000 }, (_, i) => 'nsewudgtil'[(i * 7) % 10]);
  const payload = payloadOf(await encodeRunLink('play', fileOf(3, lines)));
  assert.ok(payload.length < 5000 / 2, `${payload.length} characters`);
});

test('a damaged, cut, padded, too long or foreign link is refused, and says why', async () => {
  const good = payloadOf(await encodeRunLink('watch', fileOf(42, ['n', 'i', 'look around', 'y'])));
  const flip = (text, at) => text.slice(0, at) + (text[at] === 'A' ? 'B' : 'A') + text.slice(at + 1);
  const withFirstByte = (byte) => {
    const bytes = Buffer.from(good, 'base64url');
    bytes[0] = byte;
    return bytes.toString('base64url');
  };
  const CASES = [
    ['empty', '', 'damaged'],
    ['a character out of base64url', `${good.slice(0, 5)}+${good.slice(6)}`, 'damaged'],
    ['padded as plain base64 is', `${good}==`, 'damaged'],
    ['padded with a space', `${good} `, 'damaged'],
    ['cut short', good.slice(0, -6), 'damaged'],
    ['cut to its first bytes', good.slice(0, 4), 'damaged'],
    ['a character changed in its middle', flip(good, Math.floor(good.length / 2)), 'damaged'],
    ['a character changed near its end', flip(good, good.length - 3), 'damaged'],
    ['a length no base64 has', `${good}A`.slice(0, good.length + (good.length % 4 === 0 ? 1 : 5 - (good.length % 4))), 'damaged'],
    ['of a format to come', withFirstByte(0x02), 'another format'],
    ['longer than any link taken', 'A'.repeat(LONGEST_LINK + 1), 'too long'],
  ];
  for (const [why, payload, problem] of CASES) assert.deepEqual(await decodeRunLink(payload), { problem }, why);
});

test('a link that would unpack past the largest text is refused before it is held', async () => {
  assert.equal(LARGEST_LINKED_TEXT, LARGEST_FILE, 'a link holds as much as the largest file the page opens');
  const bomb = payloadOf(await encodeRunLink('watch', new Uint8Array(LARGEST_LINKED_TEXT + 1).fill(0x6e)));
  assert.ok(bomb.length < LONGEST_LINK, 'small enough to be taken');
  assert.deepEqual(await decodeRunLink(bomb), { problem: 'too long' });
  const largest = payloadOf(await encodeRunLink('watch', new Uint8Array(LARGEST_LINKED_TEXT).fill(0x6e)));
  assert.equal((await decodeRunLink(largest)).text.length, LARGEST_LINKED_TEXT);
});

test('a link made by earlier pages still opens, as the game it packed', async () => {
  const game = { version: '2.00', seed: 42, lines: ['n', '', 'go east', '\x1b'] };
  assert.deepEqual(await decodeRunLink(encodeWatchLink(game)), { old: game });
  const damaged = encodeWatchLink(game).slice(0, -2);
  assert.deepEqual(await decodeRunLink(damaged), { problem: 'damaged' });
});

test('each refusal is one plain sentence, for watching or playing on', () => {
  assert.equal(linkProblem('play', 'another version', { linkVersion: '2.10', version: '2.00' }),
    'The link holds a game of GRIMDELVE 2.10, and only that version can play it back; this is 2.00.');
  assert.equal(linkProblem('watch', 'damaged'),
    'The link is damaged: the game in it cannot be read, so there is nothing to watch.');
  assert.equal(linkProblem('play', 'over'), 'The game in the link is over, so there is nothing to play on with.');
  for (const kind of ['watch', 'play']) {
    for (const problem of ['too long', 'another format', 'damaged', 'over']) {
      assert.match(linkProblem(kind, problem), /^The (link|game in the link) [^.]*\.$/, `${kind} ${problem}`);
    }
  }
});

test('a link is judged as the game judges a file: watched when over, played on only while it goes on', async () => {
  const text = bytesOf(fileOf(5, ['n', 'y']));
  const watch = { kind: 'watch', payload: payloadOf(await encodeRunLink('watch', text)) };
  const play = { kind: 'play', payload: payloadOf(await encodeRunLink('play', text)) };
  const judging = (judged) => async (bytes) => {
    assert.deepEqual(bytes, text, 'the judge is handed the file text');
    return { version: '2.00', ...judged };
  };
  const game = { seed: 5, lines: ['n', 'y'] };
  const CASES = [
    ['a game that goes on, to watch', watch, { verdict: 'goes on', ...game }, { game }],
    ['a game that goes on, to play on with', play, { verdict: 'goes on', ...game }, { game }],
    ['a game that is over, to watch', watch, { verdict: 'over', problem: 'x', ...game }, { game }],
    ['a game that is over, to play on with', play, { verdict: 'over', problem: 'x', ...game },
      { problem: linkProblem('play', 'over') }],
    ['lines past the end', play, { verdict: 'lines past end', problem: 'x' }, { problem: linkProblem('play', 'damaged') }],
    ['a text the game cannot read', watch, { verdict: 'unreadable', problem: 'x' }, { problem: linkProblem('watch', 'damaged') }],
    ['a game of another version', play, { verdict: 'unreadable', problem: 'x', otherVersion: '1.00' },
      { problem: linkProblem('play', 'another version', { linkVersion: '1.00', version: '2.00' }) }],
  ];
  for (const [why, link, judged, read] of CASES) assert.deepEqual(await readRunLink(link, judging(judged)), read, why);
  const notJudged = () => assert.fail('a link that cannot be unpacked is never judged');
  const garbled = Buffer.from([0x78, 0x9c, 1, 2, 3, 4]).toString('base64url');
  assert.deepEqual(await readRunLink({ kind: 'play', payload: garbled }, notJudged), { problem: linkProblem('play', 'damaged') });
  const old = { version: '2.00', seed: 42, lines: ['n'] };
  assert.deepEqual(await readRunLink({ kind: 'watch', payload: encodeWatchLink(old) }, notJudged), { game: old });
  assert.deepEqual(await readRunLink({ kind: 'play', payload: encodeWatchLink(old) }, notJudged),
    { problem: linkProblem('play', 'damaged') });
});

test('a link is this page\'s address with the game in its fragment, and none for a game too long', async () => {
  const text = fileOf(8, ['n']);
  const href = await linkAddress('play', text, 'https://host.example/grimdelve/?seed=3#watch=old');
  assert.match(href, /^https:\/\/host\.example\/grimdelve\/#play=[A-Za-z0-9_-]+$/);
  assert.deepEqual(await decodeRunLink(runLinkIn(new URL(href).hash).payload), { text: bytesOf(text) });
  // Random bytes do not pack: past the longest link once written out.
  const noise = randomBytes(LONGEST_LINK);
  assert.equal(await linkAddress('watch', noise, 'https://host.example/'), null);
});
