// node makeSite.mjs --source web --icons icons --built <game.js, game.wasm>
//                   --single-glue <the offline copy's game.js> --site site
//                   [--esbuild esbuild]
//
// Lays out the whole site afresh: the page's own files and the game under
// names that carry their content's hash (so that a host may cache them for a
// year), the icons and the manifest, the page in both its forms, and the
// service worker that keeps exactly these files for playing offline.
// The page's modules (web/page/) are joined into one script by esbuild, which
// refuses an import that names nothing.

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { RECORD_FORMAT } from '../page/records.js';

const ICON_FILES = ['grimdelve.svg', 'grimdelve-192.png', 'grimdelve-512.png', 'grimdelve-maskable-512.png',
  'apple-touch-icon.png'];
// What both forms of the page forbid: plugins, a <base>, sending a form anywhere.
const FORBIDDEN = "object-src 'none'; base-uri 'none'; form-action 'none'";

const sha256 = (data) => createHash('sha256').update(data);
const hexDigest = (data, length) => sha256(data).digest('hex').slice(0, length);
const cspHash = (text) => `'sha256-${sha256(text).digest('base64')}'`;

// The page's modules as one classic script's body: the bundle runs inside a
// function of its own, strict as a module is. It is minified, as the glue
// is: the page is read in web/page/, and every kilobyte is felt on a phone's
// first visit.
function wrapBundle(bundle) {
  return `(() => {\n'use strict';\n${bundle}\n})();\n`;
}

// The offline copy's page: every module in the one script, those the page
// imports only when asked for among them, since a file opened from the disk
// can load no other.
function bundlePage(entry, esbuild = 'esbuild') {
  const bundle = execFileSync(esbuild, [entry, '--bundle', '--format=esm', '--minify', '--charset=utf8',
    '--log-level=warning'], {
    encoding: 'utf8',
  });
  return wrapBundle(bundle);
}

// The served page's: what a page imports only when asked for (the code a
// phone's camera reads, the reading of old links) stays out of the first
// visit, each in a module file of its own, fetched by import() relative to
// the script. Such a module must import nothing that the page's script
// holds: esbuild would put what the two share in a third file, which the
// classic script could not import. { script, chunks: [{ name, text }] }.
function bundleServedPage(entry, esbuild = 'esbuild') {
  const outdir = mkdtempSync(path.join(tmpdir(), 'grimdelve-page-'));
  try {
    execFileSync(esbuild, [entry, '--bundle', '--format=esm', '--splitting', '--minify', '--charset=utf8',
      `--outdir=${outdir}`, '--entry-names=page', '--chunk-names=[name].[hash]', '--log-level=warning']);
    let script = readFileSync(path.join(outdir, 'page.js'), 'utf8');
    if (/(^|[;}])(import|export)\b[^(]/.test(script)) {
      throw new Error('the page imports a module statically: a module imported on demand shares code with it');
    }
    const files = readdirSync(outdir).filter((name) => name !== 'page.js');
    const texts = Object.fromEntries(files.map((file) => [file, readFileSync(path.join(outdir, file), 'utf8')]));
    const named = (text, file) => text.includes(`"./${file}"`);
    // Named by its content like the site's other files, so that a host may
    // cache it for a year; a module that another fetches on demand (the
    // reading of old links, by the reading of links) is named first, and
    // its name is part of the other's content.
    const names = {};
    const nameOf = (file) => {
      if (names[file] === undefined) {
        for (const other of files) {
          if (other !== file && named(texts[file], other)) {
            texts[file] = texts[file].replaceAll(`"./${other}"`, `"./${nameOf(other)}"`);
          }
        }
        names[file] = `${file.split('.')[0]}.${hexDigest(texts[file], 12)}.js`;
      }
      return names[file];
    };
    for (const file of files) {
      if (/(^|[;}])import\b[^(]/.test(texts[file])) throw new Error(`${file} imports another module`);
      if (!named(script, file) && !files.some((other) => named(texts[other], file))) {
        throw new Error(`neither the page nor a module it fetches names ${file}`);
      }
    }
    const chunks = files.map((file) => ({ name: nameOf(file), file }));
    for (const { name, file } of chunks) script = script.replaceAll(`"./${file}"`, `"./${name}"`);
    return { script: wrapBundle(script), chunks: chunks.map(({ name, file }) => ({ name, text: texts[file] })) };
  } finally {
    rmSync(outdir, { recursive: true, force: true });
  }
}

// The served page's head: a few lines of its own, inline, that run the
// moment the parser reaches them (early.js), long before the page's script
// has arrived. Nothing they import may run on its own: only what they use is
// kept.
function bundleHead(entry, esbuild = 'esbuild') {
  return execFileSync(esbuild, [entry, '--bundle', '--format=iife', '--minify', '--charset=utf8',
    '--log-level=warning'], { encoding: 'utf8' }).trim();
}

// The stylesheet, minified as the script is: its comments are for its
// readers in web/, not for a phone's first visit.
function minifyStyle(text, esbuild = 'esbuild') {
  return execFileSync(esbuild, ['--loader=css', '--minify', '--log-level=warning'], { input: text, encoding: 'utf8' });
}

// A classic script minified whole: names inside its functions are
// shortened, and its top-level names, which are global, are kept. The
// game's glue comes from emscripten with its whitespace taken out but its
// names whole, and none of its code is made from strings at run time
// (-sDYNAMIC_EXECUTION=0), so that renaming holds.
function minifyScript(text, esbuild = 'esbuild') {
  return execFileSync(esbuild, ['--minify', '--charset=utf8', '--log-level=warning'], {
    input: text,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
}

// The glue's last lines hand its factory to a CommonJS or AMD loader; the
// page runs it as a classic script, which finds the factory on the global
// object, so they are left out.
const LOADER_EXPORTS = `if (typeof exports === 'object' && typeof module === 'object')
  module.exports = createGrimdelve;
else if (typeof define === 'function' && define['amd'])
  define([], function() { return createGrimdelve; });
else if (typeof exports === 'object')
  exports["createGrimdelve"] = createGrimdelve;
`;

function pageGlue(glue) {
  if (!glue.endsWith(LOADER_EXPORTS)) throw new Error("the game's glue does not end as it did: see LOADER_EXPORTS");
  return glue.slice(0, -LOADER_EXPORTS.length);
}

// Each form of the page runs one script, the game's glue and then the page's
// code: one request and one task fewer before the game can start. It is a
// classic script, so that it can run before the end of the document's
// parsing (see the served page's placeholders); the page's code finds the
// glue's factory on the global object. V8 compiles each function when it is
// first called: asked to compile them all while the script streamed in, it
// kept a first visit waiting for that, with the script already come, longer
// than the calls' own compiling took.
function joinScript(glue, page) {
  return `${glue}\n${page}`;
}

// The template with its @NAME@ placeholders filled in. Only the template's
// own placeholders are replaced: what they bring in is left as it is.
function fillTemplate(template, values) {
  return template.replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!Object.hasOwn(values, name)) throw new Error(`the template's ${whole} has no value`);
    return values[name];
  });
}

// Inside <style> and <script> only their own end tag ends them, and the
// map's layout goes into a <script> block of data.
function checkInlinable(name, text) {
  if (/<\/(style|script)/i.test(text)) throw new Error(`the ${name} holds an end tag and cannot be inlined`);
}

// The map's layout as the page reads it: each room's [column, row], in the
// order of the rooms' numbers, which run from 1 with none left out (the
// file names them, for its readers in web/).
function roomCells(mapLayout) {
  const { rooms } = JSON.parse(mapLayout);
  const cells = Object.keys(rooms).map((id, index) => {
    if (id !== String(index + 1)) throw new Error(`the map's layout has room ${id} where ${index + 1} belongs`);
    return rooms[id];
  });
  return JSON.stringify(cells);
}

// The two forms of the page. The served page holds its stylesheet, and links
// its script, the .wasm, icons and manifest under the names the site gives
// them: a linked stylesheet held the head's lines and the first frame back
// for a second round of requests. The single file, made to be downloaded and
// opened from the disk, holds its stylesheet, its script (the game's glue
// with its .wasm inside, and the page's code) and its icon inline, and has
// no link to itself. Each gets the strictest Content-Security-Policy it runs
// under: the served page's own files, and each form's own inline pieces,
// named by their hashes.
function pageForms({ template, mapLayout, fingerprint, style, served, single }) {
  checkInlinable("map's layout", mapLayout);
  checkInlinable("head's script", served.head);
  checkInlinable('stylesheet', style);
  const common = { GAME_FINGERPRINT: fingerprint, MAP_LAYOUT: roomCells(mapLayout) };
  const styleText = `\n${style}`;
  const servedPage = fillTemplate(template, {
    ...common,
    // The head's own lines and the stylesheet are allowed by their hashes alone.
    CONTENT_SECURITY_POLICY: `default-src 'self'; script-src 'self' ${cspHash(served.head)} 'wasm-unsafe-eval'; ` +
      `style-src ${cspHash(styleText)}; connect-src 'self'; ${FORBIDDEN}`,
    ICONS: '<link rel="icon" href="icons/grimdelve.svg" type="image/svg+xml">\n' +
      '<link rel="apple-touch-icon" href="icons/apple-touch-icon.png">\n' +
      '<link rel="manifest" href="grimdelve.webmanifest">',
    // The .wasm is asked for before the parser reaches the stylesheet.
    STYLESHEET: `<link rel="preload" href="${served.wasm}" as="fetch" type="application/wasm" crossorigin>\n` +
      `<style>${styleText}</style>`,
    SCRIPTS: `<script>${served.head}</script>`,
    // The script comes last in the body and the parser waits for it: every
    // element is in place when it runs, and it runs before the end of the
    // document's parsing, which brings a full update of the page's style (on
    // a first visit, with its fonts, tens of milliseconds) that would
    // otherwise come between it and the game's start. The head's expect link
    // holds the first frame until the parser has passed the script (to
    // #page-end): a frame of the page without its game, drawn while the
    // script is on its way, costs that full update once more, and the script
    // then waits for the frame to end.
    SCRIPTS_LAST: `<script src="${served.script}"></script>`,
    OFFLINE_COPY_LINK: '  <div role="group" aria-labelledby="menu-offline">\n    <h2 id="menu-offline">Offline</h2>\n' +
      '    <a id="download" href="grimdelve.html" download>Download to play offline</a>\n  </div>',
  });

  checkInlinable('script', single.script);
  const scriptText = `\n${single.script}`;
  const iconData = [...single.icon].map((byte) => `%${byte.toString(16).padStart(2, '0')}`).join('');
  const singlePage = fillTemplate(template, {
    ...common,
    // The game's glue fetches the .wasm it carries from its data: address.
    CONTENT_SECURITY_POLICY: `default-src 'none'; script-src ${cspHash(scriptText)} 'wasm-unsafe-eval'; ` +
      `style-src ${cspHash(styleText)}; img-src data:; connect-src data:; ${FORBIDDEN}`,
    ICONS: `<link rel="icon" href="data:image/svg+xml,${iconData}" type="image/svg+xml">`,
    STYLESHEET: `<style>${styleText}</style>`,
    SCRIPTS: '',
    SCRIPTS_LAST: `<script>${scriptText}</script>`,
    OFFLINE_COPY_LINK: '',
  });
  return { servedPage, singlePage };
}

function main() {
  const { values } = parseArgs({
    options: {
      source: { type: 'string' },
      icons: { type: 'string' },
      built: { type: 'string' },
      'single-glue': { type: 'string' },
      site: { type: 'string' },
      esbuild: { type: 'string', default: 'esbuild' },
    },
  });
  for (const name of ['source', 'icons', 'built', 'single-glue', 'site']) {
    if (!values[name]) throw new Error(`--${name} is needed`);
  }
  const source = (name) => path.join(values.source, name);
  const built = (name) => path.join(values.built, name);
  const site = values.site;

  rmSync(site, { recursive: true, force: true });
  mkdirSync(path.join(site, 'icons'), { recursive: true });

  // name.<hash>.ext in the site.
  const placeHashed = (name, data) => {
    const extension = path.extname(name);
    const hashed = `${path.basename(name, extension)}.${hexDigest(data, 12)}${extension}`;
    writeFileSync(path.join(site, hashed), data);
    return hashed;
  };

  const wasm = readFileSync(built('game.wasm'));
  // The game's fingerprint: a saved game is replayed only into the game that
  // made it, and the compiled game is the whole of its rules.
  const fingerprint = hexDigest(wasm, 16);
  const style = minifyStyle(readFileSync(source('grimdelve.css'), 'utf8'), values.esbuild);
  const page = bundlePage(source('page/main.js'), values.esbuild);
  const servedBundle = bundleServedPage(source('page/main.js'), values.esbuild);
  for (const chunk of servedBundle.chunks) writeFileSync(path.join(site, chunk.name), chunk.text);
  const servedNames = {
    wasm: placeHashed('game.wasm', wasm),
    script: placeHashed('grimdelve.js', joinScript(minifyScript(pageGlue(readFileSync(built('game.js'), 'utf8')), values.esbuild),
      servedBundle.script)),
    head: bundleHead(source('page/early.js'), values.esbuild),
  };
  for (const icon of ICON_FILES) copyFileSync(path.join(values.icons, icon), path.join(site, 'icons', icon));
  copyFileSync(source('grimdelve.webmanifest'), path.join(site, 'grimdelve.webmanifest'));

  const { servedPage, singlePage } = pageForms({
    // The template's indenting is for its readers in web/; the page holds
    // no <pre> or <textarea> whose text it would change.
    template: readFileSync(source('page.html.in'), 'utf8').replace(/\n[ \t]+/g, '\n'),
    mapLayout: readFileSync(source('mapLayout.json'), 'utf8'),
    fingerprint,
    style,
    served: servedNames,
    single: {
      script: joinScript(minifyScript(pageGlue(readFileSync(values['single-glue'], 'utf8')), values.esbuild), page),
      icon: readFileSync(path.join(values.icons, 'grimdelve.svg')),
    },
  });
  writeFileSync(path.join(site, 'index.html'), servedPage);
  writeFileSync(path.join(site, 'grimdelve.html'), singlePage);

  // The service worker keeps what a visit loads; the offline copy is a
  // download of its own and stays out. The build is named by all of them and
  // by the worker's own code: a new worker under the name of the one in
  // charge would delete that one's cache if its install failed.
  const precached = ['index.html', servedNames.script, servedNames.wasm,
    ...servedBundle.chunks.map((chunk) => chunk.name), 'grimdelve.webmanifest', ...ICON_FILES.map((icon) => `icons/${icon}`)];
  const workerCode = readFileSync(source('sw.js.in'), 'utf8');
  const contents = precached.map((file) => `${file} ${hexDigest(readFileSync(path.join(site, file)))}\n`).join('') +
    `sw.js.in ${hexDigest(workerCode)}\n`;
  const workerValues = [
    `const FILES = ${JSON.stringify(precached)};`,
    `const GAME_FINGERPRINT = '${fingerprint}';`,
    `const RECORD_FORMAT = ${RECORD_FORMAT};`,
    `const BUILD = '${hexDigest(contents, 12)}';`,
  ].join('\n');
  writeFileSync(path.join(site, 'sw.js'), `${workerValues}\n${minifyScript(workerCode, values.esbuild)}`);
}

if (process.argv[1] === import.meta.filename) main();
