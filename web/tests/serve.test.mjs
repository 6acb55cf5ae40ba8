// The static server, web/serve.mjs, on a fixture site of its own: every
// answer's type, length, compression and cache headers, conditional requests,
// and hostile requests refused while the server goes on answering.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, symlinkSync, utimesSync, writeFileSync,
} from 'node:fs';
import fsp from 'node:fs/promises';
import { request } from 'node:http';
import { createServer as createNetServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { FOR_A_YEAR, REVALIDATE, serveSite, TYPES, UNKNOWN_TYPE } from '../serve.mjs';

const SERVE = path.resolve(import.meta.dirname, '../serve.mjs');
const BROWSER_ENCODINGS = 'gzip, deflate, br, zstd';
const YEAR = FOR_A_YEAR;

// Text long enough that compression shows, different for every file.
function text(name) {
  return `${name}: You are in a maze of twisty little passages, all alike.\n`.repeat(40);
}

// The site, the files and folder outside it that its links lead to, and the
// site reached through a link of its own, so the root's real path counts.
let base;
let site;
let server;

function sitePath(name) {
  return path.join(site, name);
}

function writeFixtures() {
  base = mkdtempSync(path.join(tmpdir(), 'grimdelve-serve-'));
  site = path.join(base, 'site');
  mkdirSync(path.join(site, 'sub'), { recursive: true });
  mkdirSync(path.join(base, 'outside'));
  for (const name of [
    'index.html', 'grimdelve.css', 'grimdelve.js', 'module.mjs', 'sw.js', 'data.json',
    'grimdelve.webmanifest', 'icon.svg', 'notes.txt', 'game.3f9a1c2e.wasm', 'style.0123ABCDEF.css',
    'style.abc1234.css', 'sub/index.html',
  ]) {
    writeFileSync(sitePath(name), text(name));
  }
  writeFileSync(sitePath('icon-192.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]));
  writeFileSync(sitePath('favicon.ico'), Buffer.from([0, 0, 1, 0, 1, 0, 16, 16]));
  writeFileSync(sitePath('data.bin'), Buffer.from([0, 1, 2, 255]));
  writeFileSync(path.join(base, 'secret.txt'), 'the secret outside the site\n');
  writeFileSync(path.join(base, 'outside/index.html'), 'a page outside the site\n');
  writeFileSync(path.join(base, 'outside/secret.txt'), 'a secret in a folder outside the site\n');
  symlinkSync('../secret.txt', sitePath('out.txt'));
  symlinkSync(path.join(base, 'secret.txt'), sitePath('absolute.txt'));
  symlinkSync('../outside', sitePath('linked'));
  symlinkSync('sub', sitePath('inner'));
  symlinkSync('game.3f9a1c2e.wasm', sitePath('latest.wasm'));
  symlinkSync('site', path.join(base, 'root'));
}

before(async () => {
  writeFixtures();
  server = await serveSite(path.join(base, 'root'));
});

after(async () => {
  await server?.close();
  if (base) rmSync(base, { recursive: true, force: true });
});

// One request by an HTTP client, its body as sent (never decompressed).
function fetchRaw(address, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const outgoing = request(new URL(address, server.url), { method, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({
        status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks),
      }));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

function decode(response) {
  switch (response.headers['content-encoding']) {
    case 'br': return zlib.brotliDecompressSync(response.body);
    case 'gzip': return zlib.gunzipSync(response.body);
    case undefined: return response.body;
    default: throw new Error(`unexpected coding ${response.headers['content-encoding']}`);
  }
}

// Sends bytes no HTTP client would send and reads the answer to the end of
// the connection: the status, the headers by lower-case name and the body.
function sendRaw(bytes) {
  return new Promise((resolve, reject) => {
    const socket = connect(new URL(server.url).port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(5000, () => socket.destroy(new Error('no answer within 5 s')));
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      if (split < 0) return reject(new Error(`no response head in ${JSON.stringify(all.toString('latin1'))}`));
      const [statusLine, ...fields] = all.subarray(0, split).toString('latin1').split('\r\n');
      const headers = Object.fromEntries(fields.map((field) => {
        const colon = field.indexOf(':');
        return [field.slice(0, colon).toLowerCase(), field.slice(colon + 1).trim()];
      }));
      resolve({ status: Number(statusLine.split(' ')[1]), headers, body: all.subarray(split + 4) });
    });
    // Written, not ended: the request's own Connection: close ends it.
    socket.write(bytes);
  });
}

function rawRequest(line, fields = ['Host: 127.0.0.1']) {
  return `${line}\r\n${[...fields, 'Connection: close'].map((field) => `${field}\r\n`).join('')}\r\n`;
}

function assertHasLengthAndNosniff(response) {
  assert.equal(response.headers['x-content-type-options'], 'nosniff');
  assert.equal(Number(response.headers['content-length']), response.body.length);
}

async function assertStillServing() {
  const response = await fetchRaw('/');
  assert.equal(response.status, 200, 'the server stopped answering');
}

describe('every file is served with its type, length, compression and cache header', () => {
  const BR = 'br';
  const NONE = undefined;
  const CASES = [
    // address, file, type, coding for a browser's Accept-Encoding, Cache-Control
    ['/', 'index.html', TYPES['.html'].type, BR, REVALIDATE],
    ['/index.html', 'index.html', TYPES['.html'].type, BR, REVALIDATE],
    ['/sub/', 'sub/index.html', TYPES['.html'].type, BR, REVALIDATE],
    ['/grimdelve.css', 'grimdelve.css', TYPES['.css'].type, BR, REVALIDATE],
    ['/grimdelve.js', 'grimdelve.js', TYPES['.js'].type, BR, REVALIDATE],
    ['/module.mjs', 'module.mjs', TYPES['.js'].type, BR, REVALIDATE],
    ['/sw.js', 'sw.js', TYPES['.js'].type, BR, REVALIDATE],
    ['/data.json', 'data.json', TYPES['.json'].type, BR, REVALIDATE],
    ['/grimdelve.webmanifest', 'grimdelve.webmanifest', TYPES['.webmanifest'].type, BR, REVALIDATE],
    ['/icon.svg', 'icon.svg', TYPES['.svg'].type, BR, REVALIDATE],
    ['/notes.txt', 'notes.txt', TYPES['.txt'].type, BR, REVALIDATE],
    ['/icon-192.png', 'icon-192.png', TYPES['.png'].type, NONE, REVALIDATE],
    ['/favicon.ico', 'favicon.ico', TYPES['.ico'].type, NONE, REVALIDATE],
    ['/data.bin', 'data.bin', UNKNOWN_TYPE.type, NONE, REVALIDATE],
    ['/game.3f9a1c2e.wasm', 'game.3f9a1c2e.wasm', TYPES['.wasm'].type, BR, YEAR],
    // upper-case hex and a longer hash are a content hash too; seven digits are not
    ['/style.0123ABCDEF.css', 'style.0123ABCDEF.css', TYPES['.css'].type, BR, YEAR],
    ['/style.abc1234.css', 'style.abc1234.css', TYPES['.css'].type, BR, REVALIDATE],
    // a link inside the site is served, but its own name makes no promise
    ['/latest.wasm', 'game.3f9a1c2e.wasm', TYPES['.wasm'].type, BR, REVALIDATE],
    // the query is not part of the file's name
    ['/notes.txt?seed=42', 'notes.txt', TYPES['.txt'].type, BR, REVALIDATE],
    // and an encoded letter is the letter
    ['/no%74es.txt', 'notes.txt', TYPES['.txt'].type, BR, REVALIDATE],
  ];

  for (const [address, file, type, coding, cacheControl] of CASES) {
    test(address, async () => {
      const response = await fetchRaw(address, { headers: { 'accept-encoding': BROWSER_ENCODINGS } });
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-type'], type);
      assert.equal(response.headers['content-encoding'], coding);
      assert.equal(response.headers['cache-control'], cacheControl);
      assert.equal(response.headers.vary, coding && 'Accept-Encoding');
      assert.match(response.headers.etag, /^W\/"[A-Za-z0-9_-]{43}"$/);
      assert.ok(!Number.isNaN(Date.parse(response.headers['last-modified'])));
      assertHasLengthAndNosniff(response);
      assert.deepEqual(decode(response), readFileSync(sitePath(file)));
    });
  }
});

describe('compression follows the Accept-Encoding the client sends', () => {
  const CASES = [
    // Accept-Encoding, the coding sent
    [undefined, undefined],
    ['', undefined],
    ['identity', undefined],
    ['gzip', 'gzip'],
    ['br', 'br'],
    ['gzip, br', 'br'],
    ['gzip, br;q=0', 'gzip'],
    ['gzip, br; q=0.000', 'gzip'],
    ['GZIP;Q=1, BR;Q=0', 'gzip'],
    ['br;q=0, gzip;q=0', undefined],
    ['br;q=0.1, gzip', 'br'],
    ['deflate, compress', undefined],
    ['*', 'br'],
    ['br;q=0, *', 'gzip'],
    ['*;q=0', undefined],
  ];

  for (const [acceptEncoding, coding] of CASES) {
    test(`${JSON.stringify(acceptEncoding)} gets ${coding ?? 'no coding'}`, async () => {
      const headers = acceptEncoding === undefined ? {} : { 'accept-encoding': acceptEncoding };
      const response = await fetchRaw('/grimdelve.css', { headers });
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-encoding'], coding);
      assert.equal(response.headers.vary, 'Accept-Encoding');
      assertHasLengthAndNosniff(response);
      assert.deepEqual(decode(response), readFileSync(sitePath('grimdelve.css')));
    });
  }

  test('a compressed body is smaller than the file', async () => {
    const response = await fetchRaw('/index.html', { headers: { 'accept-encoding': 'gzip' } });
    assert.ok(response.body.length < readFileSync(sitePath('index.html')).length / 4);
  });

  test('HEAD sends the headers of GET and no body', async () => {
    for (const acceptEncoding of ['br', 'gzip', 'identity']) {
      const headers = { 'accept-encoding': acceptEncoding };
      const got = await fetchRaw('/game.3f9a1c2e.wasm', { headers });
      const head = await fetchRaw('/game.3f9a1c2e.wasm', { method: 'HEAD', headers });
      assert.equal(head.status, 200);
      assert.equal(head.body.length, 0);
      for (const name of ['content-type', 'content-length', 'content-encoding', 'cache-control', 'etag', 'vary']) {
        assert.equal(head.headers[name], got.headers[name], `${acceptEncoding}: ${name}`);
      }
    }
  });

  test('a file is compressed once per coding, however many ask at the same time', async (t) => {
    writeFileSync(sitePath('asked-often.json'), text('asked-often.json'));
    const brotli = t.mock.method(zlib, 'brotliCompress');
    const gzip = t.mock.method(zlib, 'gzip');
    const ask = (coding) => fetchRaw('/asked-often.json', { headers: { 'accept-encoding': coding } });
    const answers = await Promise.all([ask('br'), ask('br'), ask('br'), ask('gzip'), ask('gzip')]);
    answers.push(await ask('br'), await ask('gzip'));
    assert.equal(brotli.mock.callCount(), 1);
    assert.equal(gzip.mock.callCount(), 1);
    for (const response of answers) assert.deepEqual(decode(response), readFileSync(sitePath('asked-often.json')));
  });
});

describe('the page is revalidated with its ETag', () => {
  test('If-None-Match with the current tag gets 304 with the cache headers and no body', async () => {
    const first = await fetchRaw('/sw.js');
    const tag = first.headers.etag;
    for (const ifNoneMatch of [tag, tag.slice(2), `"other", ${tag}`, '*']) {
      const again = await fetchRaw('/sw.js', { headers: { 'if-none-match': ifNoneMatch } });
      assert.equal(again.status, 304, ifNoneMatch);
      assert.equal(again.body.length, 0);
      assert.equal(again.headers.etag, tag);
      assert.equal(again.headers['cache-control'], 'no-cache');
      assert.equal(again.headers.vary, 'Accept-Encoding');
      assert.equal(again.headers['x-content-type-options'], 'nosniff');
    }
  });

  test('another tag, or If-Modified-Since before the change, gets the file', async () => {
    const first = await fetchRaw('/sw.js');
    const other = await fetchRaw('/sw.js', { headers: { 'if-none-match': '"1-2", W/"3-4"' } });
    assert.equal(other.status, 200);
    assert.deepEqual(other.body, first.body);

    const lastModified = Date.parse(first.headers['last-modified']);
    const unchanged = await fetchRaw('/sw.js', { headers: { 'if-modified-since': first.headers['last-modified'] } });
    assert.equal(unchanged.status, 304);
    const earlier = new Date(lastModified - 1000).toUTCString();
    const changed = await fetchRaw('/sw.js', { headers: { 'if-modified-since': earlier } });
    assert.equal(changed.status, 200);
    // If-None-Match decides when both are sent
    const both = await fetchRaw('/sw.js', {
      headers: { 'if-none-match': '"other"', 'if-modified-since': first.headers['last-modified'] },
    });
    assert.equal(both.status, 200);
  });

  test('an If-Modified-Since still to come is ignored, so the file is sent', async () => {
    const first = await fetchRaw('/sw.js');
    for (const ahead of [60_000, 100 * 365 * 24 * 3600_000]) {
      const since = new Date(Date.now() + ahead).toUTCString();
      const response = await fetchRaw('/sw.js', { headers: { 'if-modified-since': since } });
      assert.equal(response.status, 200, since);
      assert.deepEqual(response.body, first.body);
    }
  });

  // A rebuild that writes other bytes of the same length in place and sets the
  // old time back, as a copy keeping times does. It is rewritten until the
  // filesystem's time of change moves, which a coarse clock may take a tick to do.
  test('new bytes of the same size and time get a new tag and are sent', async () => {
    const file = sitePath('index.html');
    const ask = (headers = {}) => fetchRaw('/index.html', { headers: { 'accept-encoding': 'br', ...headers } });
    const then = new Date('2024-05-01T12:00:00Z');
    utimesSync(file, then, then);
    const before = await ask();
    const changedAt = statSync(file, { bigint: true }).ctimeNs;
    const rebuilt = text('INDEX.HTML');
    assert.equal(rebuilt.length, readFileSync(file).length);
    do {
      writeFileSync(file, rebuilt);
      utimesSync(file, then, then);
    } while (statSync(file, { bigint: true }).ctimeNs === changedAt);

    const after = await ask({ 'if-none-match': before.headers.etag });
    assert.equal(after.status, 200);
    assert.notEqual(after.headers.etag, before.headers.etag);
    assert.equal(after.headers['last-modified'], before.headers['last-modified']);
    assert.equal(decode(after).toString(), rebuilt);
    const again = await ask({ 'if-none-match': after.headers.etag });
    assert.equal(again.status, 304);
  });

  // Rewritten the way a rebuild does, once with a new size and once with the
  // same size and only a new time: each time the new bytes are sent.
  test('a changed file gets a new tag and is compressed anew', async () => {
    const file = sitePath('grimdelve.js');
    const ask = (headers = {}) => fetchRaw('/grimdelve.js', { headers: { 'accept-encoding': 'br', ...headers } });
    const before = await ask();

    writeFileSync(file, text('a new grimdelve.js, longer'));
    const longer = await ask({ 'if-none-match': before.headers.etag });
    assert.equal(longer.status, 200);
    assert.notEqual(longer.headers.etag, before.headers.etag);
    assert.deepEqual(decode(longer), readFileSync(file));

    const sameLength = text('a new grimdelve.js, LONGER');
    writeFileSync(file, sameLength);
    const future = new Date(Date.now() + 60_000);
    utimesSync(file, future, future);
    const rewritten = await ask({ 'if-none-match': longer.headers.etag });
    assert.equal(rewritten.status, 200);
    assert.equal(rewritten.headers['content-length'], String(rewritten.body.length));
    assert.deepEqual(decode(rewritten).toString(), sameLength);
  });
});

describe('hostile requests are refused and the server goes on answering', () => {
  const CASES = [
    // what is sent, the status it gets
    // targets that cannot be parsed
    [rawRequest('GET http://[ HTTP/1.1'), 400],
    [rawRequest('GET http:// HTTP/1.1'), 400],
    [rawRequest('GET http://:99999/ HTTP/1.1'), 400],
    [rawRequest('GET http://%zz/ HTTP/1.1'), 400],
    [rawRequest('GET ftp://127.0.0.1/notes.txt HTTP/1.1'), 400],
    [rawRequest('GET notes.txt HTTP/1.1'), 400],
    [rawRequest('GET * HTTP/1.1'), 400],
    [rawRequest('GET /%zz HTTP/1.1'), 400],
    [rawRequest('GET /notes%2 HTTP/1.1'), 400],
    [rawRequest('GET /%C3%28.txt HTTP/1.1'), 400],
    [rawRequest('GET /notes.txt%00.png HTTP/1.1'), 400],
    [rawRequest('GET /notes\0.txt HTTP/1.1'), 400],
    [rawRequest('GET /notes.txt HTTP/1.1', []), 400],
    // two hosts, in any case and in HTTP/1.0 too
    [rawRequest('GET /notes.txt HTTP/1.1', ['Host: 127.0.0.1', 'Host: 127.0.0.1']), 400],
    [rawRequest('GET /notes.txt HTTP/1.1', ['Host: 127.0.0.1', 'host: elsewhere.example']), 400],
    [rawRequest('GET /notes.txt HTTP/1.0', ['Host: 127.0.0.1', 'Host: elsewhere.example']), 400],
    [rawRequest('HELLO'), 400],
    [rawRequest('GET /notes.txt HTTP/1.1', ['Host: 127.0.0.1', `X-Long: ${'x'.repeat(20_000)}`]), 431],
    // an address in absolute form that parses is served, as any server must
    [rawRequest('GET http://127.0.0.1/notes.txt HTTP/1.1'), 200],
    // climbing out of the site, in every spelling
    [rawRequest('GET /../secret.txt HTTP/1.1'), 404],
    [rawRequest('GET /%2e%2e/secret.txt HTTP/1.1'), 404],
    [rawRequest('GET /..%2fsecret.txt HTTP/1.1'), 404],
    [rawRequest('GET /sub/..%2F..%2Fsecret.txt HTTP/1.1'), 404],
    [rawRequest('GET /..\\secret.txt HTTP/1.1'), 404],
    [rawRequest('GET //secret.txt HTTP/1.1'), 404],
    [rawRequest(`GET /${'a/'.repeat(3000)} HTTP/1.1`), 404],
    // links out of the site, and folders
    [rawRequest('GET /out.txt HTTP/1.1'), 404],
    [rawRequest('GET /absolute.txt HTTP/1.1'), 404],
    [rawRequest('GET /linked/secret.txt HTTP/1.1'), 404],
    [rawRequest('GET /linked/ HTTP/1.1'), 404],
    [rawRequest('GET /linked HTTP/1.1'), 404],
    [rawRequest('GET /inner HTTP/1.1'), 404],
    [rawRequest('GET /sub HTTP/1.1'), 404],
    // other methods
    ...['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE'].map((method) =>
      [rawRequest(`${method} /notes.txt HTTP/1.1`, ['Host: 127.0.0.1', 'Content-Length: 0']), 405]),
    [rawRequest('POST /notes.txt HTTP/1.1', ['Host: 127.0.0.1', 'Content-Length: 5']) + 'hello', 405],
    [rawRequest('OPTIONS * HTTP/1.1'), 405],
    [rawRequest('CONNECT 127.0.0.1:22 HTTP/1.1'), 405],
    [rawRequest('BREW /notes.txt HTTP/1.1'), 400],
  ];

  for (const [sent, status] of CASES) {
    const name = sent.split('\r\n')[0].slice(0, 60);
    test(`${JSON.stringify(name)} gets ${status}`, async () => {
      const response = await sendRaw(sent);
      assert.equal(response.status, status);
      assertHasLengthAndNosniff(response);
      if (status === 405) assert.equal(response.headers.allow, 'GET, HEAD');
      if (status === 404) assert.doesNotMatch(response.body.toString(), /secret|outside/);
      await assertStillServing();
    });
  }

  test('many hostile requests at once leave it serving', async () => {
    const requests = CASES.map(([sent]) => sendRaw(sent).catch(() => null));
    const answers = await Promise.all(requests);
    assert.equal(answers.filter(Boolean).length, CASES.length);
    await assertStillServing();
  });
});

// A file that cannot be opened for any reason but its absence is no 404: a
// client told so would drop a file it still needs. Out of descriptors it
// comes back shortly; the open is made to fail as it would.
describe('a file that exists but cannot be opened gets 503', () => {
  const realOpen = fsp.open;
  const CASES = [
    // the open's error, the status
    ['EMFILE', 503],
    ['ENFILE', 503],
    ['EACCES', 503],
    ['EIO', 503],
    // removed between finding it and opening it: gone after all
    ['ENOENT', 404],
  ];

  for (const [code, status] of CASES) {
    test(`${code} gets ${status}`, async (t) => {
      t.mock.method(fsp, 'open', async (file, ...rest) => {
        if (path.basename(String(file)) === 'notes.txt') {
          throw Object.assign(new Error(`${code}: the open failed`), { code });
        }
        return realOpen(file, ...rest);
      });
      const response = await fetchRaw('/notes.txt');
      assert.equal(response.status, status);
      assert.equal(response.headers['retry-after'], status === 503 ? '5' : undefined);
      assertHasLengthAndNosniff(response);
      await assertStillServing();
      t.mock.restoreAll();
      assert.equal((await fetchRaw('/notes.txt')).status, 200);
    });
  }
});

describe('node web/serve.mjs [PORT]', () => {
  function run(args) {
    return new Promise((resolve) => {
      const child = spawn(process.execPath, [SERVE, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
      let stdout = '';
      let stderr = '';
      child.stdout.on('data', (chunk) => {
        stdout += chunk;
        // A server that started is stopped once it has said where it is.
        if (stdout.includes('\n')) child.kill();
      });
      child.stderr.on('data', (chunk) => (stderr += chunk));
      child.on('close', (code, signal) => resolve({ code, signal, stdout, stderr }));
    });
  }

  for (const bad of ['abc', '-1', '65536', '99999999', '80.5', '1e3', '0x50', ' 80', '']) {
    test(`refuses the port ${JSON.stringify(bad)} in one line with status 2`, async () => {
      const { code, stdout, stderr } = await run([bad]);
      assert.equal(code, 2);
      assert.equal(stdout, '');
      assert.match(stderr, /^serve\.mjs: .*usage: node web\/serve\.mjs \[PORT\]\n$/);
    });
  }

  test('refuses a second argument in one line with status 2', async () => {
    const { code, stderr } = await run(['8080', '8081']);
    assert.equal(code, 2);
    assert.match(stderr, /^serve\.mjs: [^\n]*\n$/);
  });

  test('a port in use is refused in one line with status 1', async () => {
    const holder = createNetServer();
    await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
    const { port } = holder.address();
    try {
      const { code, stderr } = await run([String(port)]);
      assert.equal(code, 1);
      assert.equal(stderr, `serve.mjs: cannot serve on 127.0.0.1:${port}: the port is in use\n`);
    } finally {
      holder.close();
    }
  });

  test('port 0 serves on a free port and says where', async () => {
    const { signal, stdout, stderr } = await run(['0']);
    assert.equal(signal, 'SIGTERM');
    assert.equal(stderr, '');
    assert.match(stdout, /^GRIMDELVE is served at http:\/\/127\.0\.0\.1:[1-9][0-9]*\/ \(Ctrl-C stops it\)\n$/);
  });
});
