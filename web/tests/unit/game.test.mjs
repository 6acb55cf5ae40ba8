import assert from 'node:assert/strict';
import { test } from 'node:test';

import { withBytes, withUnits } from '../../page/game.js';

// A game's heap and allocator, as far as the page uses them; room: how many
// bytes it will still give.
function fakeGame(room = 1 << 16) {
  const buffer = new ArrayBuffer(1 << 16);
  let top = 8;
  let left = room;
  const freed = [];
  return {
    HEAPU8: new Uint8Array(buffer),
    HEAPU16: new Uint16Array(buffer),
    HEAPU32: new Uint32Array(buffer),
    _malloc(size) {
      if (size > left) return 0;
      left -= size;
      const at = top;
      top += (size + 7) & ~7;
      return at;
    },
    _free: (at) => freed.push(at),
    freed,
  };
}

test('strings go to the game as their UTF-16 code units with their counts, zeros and lone surrogates too', () => {
  const game = fakeGame();
  const lines = ['2\0', '', 'caf\u00e9 \u{1F409}', '\uDCFF'];
  const got = withUnits(game, lines, (at, lengths, count) => {
    const counts = [...game.HEAPU32.subarray(lengths >> 2, (lengths >> 2) + count)];
    const units = game.HEAPU16.subarray(at >> 1, (at >> 1) + counts.reduce((a, b) => a + b, 0));
    return { counts, text: String.fromCharCode(...units) };
  });
  assert.deepEqual(got, { counts: [2, 0, 7, 1], text: lines.join('') });
  assert.equal(game.freed.length, 2, 'both pieces are freed after the call');
});

test('bytes go to the game as they are, and a game with no room fails the call before it is made', () => {
  const game = fakeGame();
  const bytes = Uint8Array.from([0, 255, 10]);
  assert.deepEqual(withBytes(game, bytes, (at, length) => [...game.HEAPU8.subarray(at, at + length)]), [0, 255, 10]);

  const full = fakeGame(4);
  let called = false;
  assert.throws(() => withBytes(full, new Uint8Array(5), () => {
    called = true;
  }), /no room/);
  assert.throws(() => withUnits(full, ['abc'], () => {
    called = true;
  }), /no room/);
  assert.equal(called, false);
  assert.deepEqual(full.freed, [], 'nothing to free that was never given');
});
