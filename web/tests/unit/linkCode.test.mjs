import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import jsQR from 'jsqr';

import { LARGEST_CODE, linkCode } from '../../page/linkCode.js';

const ORIGIN = 'https://grimdelve.example/play/';
const QUIET_ZONE = 4;
const PIXELS_A_MODULE = 3;

// The code as a camera sees it on a light screen: dark modules, light
// quiet zone, read back by a decoder that shares no code with the drawing.
function readBack(code) {
  const side = (code.size + 2 * QUIET_ZONE) * PIXELS_A_MODULE;
  const pixels = new Uint8ClampedArray(side * side * 4).fill(255);
  for (let y = 0; y < side; y += 1) {
    for (let x = 0; x < side; x += 1) {
      const dark = code.get(Math.floor(x / PIXELS_A_MODULE) - QUIET_ZONE, Math.floor(y / PIXELS_A_MODULE) - QUIET_ZONE);
      if (dark) pixels.fill(0, (y * side + x) * 4, (y * side + x) * 4 + 3);
    }
  }
  return jsQR(pixels, side, side)?.data ?? null;
}

test('a link up to the largest easy code is drawn, and reads back as itself', () => {
  const CASES = [
    ['a new game', `${ORIGIN}#play=eJwFwQEBAAAIwyDZP6kB`],
    ['a game of a few hundred turns', `${ORIGIN}#play=${'eJx_-0aZ'.repeat(60)}`],
    ['just within the largest code', `${ORIGIN}#play=${'x1_Y-'.repeat(170)}`],
  ];
  for (const [why, href] of CASES) {
    const code = linkCode(href);
    assert.ok(code !== null, why);
    assert.ok(code.size <= LARGEST_CODE, why);
    assert.equal(readBack(code), href, why);
  }
});

test('a link too long for an easy code gets none', () => {
  const CASES = [
    ['past the largest easy code', `${ORIGIN}#play=${'x1_Y-'.repeat(200)}`],
    ['past what any code holds', `${ORIGIN}#play=${'x1_Y-'.repeat(1000)}`],
  ];
  for (const [why, href] of CASES) assert.equal(linkCode(href), null, why);
});

test('the drawing code kept with the page is the pinned package, byte for byte', () => {
  const require = createRequire(import.meta.url);
  const published = require.resolve('lean-qr/nano');
  assert.equal(readFileSync(new URL('../../vendor/lean-qr-nano.mjs', import.meta.url), 'utf8'),
    readFileSync(published, 'utf8'));
});
