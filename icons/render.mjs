// node icons/render.mjs: draws the PNG icons and the Windows .ico from the
// two SVG emblems beside this file, in Debian's Chromium, with the page's own
// playwright-core (npm ci in web/ first). The outputs are committed, so that
// no build needs a browser; run this again after changing an emblem.

import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const HERE = import.meta.dirname;

// name, emblem, size in pixels
const PNGS = [
  ['grimdelve-192.png', 'grimdelve.svg', 192],
  ['grimdelve-512.png', 'grimdelve.svg', 512],
  ['grimdelve-maskable-512.png', 'grimdelve-maskable.svg', 512],
  ['apple-touch-icon.png', 'grimdelve-maskable.svg', 180],
];
// The sizes a Windows shell asks an .ico for, from the title bar up.
const ICO_SIZES = [16, 24, 32, 48, 64, 256];

async function draw(page, emblem, size) {
  const svg = readFileSync(path.join(HERE, emblem), 'utf8');
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(
    `<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`,
  );
  return page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width: size, height: size } });
}

// An .ico of PNG images: a 6-byte header, a 16-byte entry for each image,
// then the images. Windows Vista and later read PNG entries of every size.
function ico(images) {
  const header = Buffer.alloc(6);
  header.writeUInt16LE(0, 0); // reserved
  header.writeUInt16LE(1, 2); // an icon, not a cursor
  header.writeUInt16LE(images.length, 4);
  let offset = 6 + 16 * images.length;
  const entries = images.map(({ size, png }) => {
    const entry = Buffer.alloc(16);
    entry.writeUInt8(size >= 256 ? 0 : size, 0); // 0 stands for 256
    entry.writeUInt8(size >= 256 ? 0 : size, 1);
    entry.writeUInt16LE(1, 4); // colour planes
    entry.writeUInt16LE(32, 6); // bits per pixel
    entry.writeUInt32LE(png.length, 8);
    entry.writeUInt32LE(offset, 12);
    offset += png.length;
    return entry;
  });
  return Buffer.concat([header, ...entries, ...images.map(({ png }) => png)]);
}

const browser = await chromium.launch({
  executablePath: process.env.GRIMDELVE_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});
try {
  const page = await browser.newPage();
  for (const [name, emblem, size] of PNGS) {
    writeFileSync(path.join(HERE, name), await draw(page, emblem, size));
  }
  const images = [];
  for (const size of ICO_SIZES) images.push({ size, png: await draw(page, 'grimdelve.svg', size) });
  writeFileSync(path.join(HERE, 'grimdelve.ico'), ico(images));
} finally {
  await browser.close();
}
