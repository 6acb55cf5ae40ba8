// Serves the built page on this machine as a careful static host would: the
// regular files of build/web/site and nothing else, each with its type and
// length, text compressed, the files named by their content hash cached for a
// year and everything else revalidated on every load, so that a new page and
// a new service worker are always seen.
//
//   node web/serve.mjs [PORT]     (8080 unless given; 0 picks a free port)
//
// The browser tests start it on a free port of their own.

import { createHash } from 'node:crypto';
import { constants as FS } from 'node:fs';
// Called through the module object, so that a test can make an open fail.
import fsp from 'node:fs/promises';
import { STATUS_CODES, createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
// Called through the module object, so that a test can count the compressions.
import zlib from 'node:zlib';

export const SITE_DIR = path.resolve(import.meta.dirname, '../build/web/site');

const DEFAULT_PORT = 8080;
const ALLOW = 'GET, HEAD';

// The type and compression of each kind of file, and the cache rules below:
// the server's one table of them, which its test reads too. Text compresses
// well, and so does WebAssembly; PNG is compressed already.
export const TYPES = {
  '.html': { type: 'text/html; charset=utf-8', compress: true },
  '.css': { type: 'text/css; charset=utf-8', compress: true },
  '.js': { type: 'text/javascript; charset=utf-8', compress: true },
  '.mjs': { type: 'text/javascript; charset=utf-8', compress: true },
  '.wasm': { type: 'application/wasm', compress: true },
  '.json': { type: 'application/json', compress: true },
  '.webmanifest': { type: 'application/manifest+json', compress: true },
  '.svg': { type: 'image/svg+xml', compress: true },
  '.txt': { type: 'text/plain; charset=utf-8', compress: true },
  '.png': { type: 'image/png', compress: false },
  '.ico': { type: 'image/x-icon', compress: false },
};
export const UNKNOWN_TYPE = { type: 'application/octet-stream', compress: false };

// name.<content hash>.ext: the bytes under such a name never change.
const HASHED_NAME = /^.+\.[0-9a-f]{8,}\.[^.]+$/i;
export const FOR_A_YEAR = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';

// Brotli is tried first: it packs text a little tighter than gzip.
const ENCODERS = {
  br: (body, done) =>
    zlib.brotliCompress(body, { params: { [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }, done),
  gzip: (body, done) => zlib.gzip(body, { level: 9 }, done),
};

// What the client can read, from the errors Node's parser reports before
// there is any request to answer.
const PARSE_ERROR_STATUS = {
  HPE_HEADER_OVERFLOW: 431,
  HPE_CHUNK_EXTENSIONS_OVERFLOW: 413,
  ERR_HTTP_REQUEST_TIMEOUT: 408,
};

// The errors that mean the name leads to no file. Any other failure to open
// one (no descriptors left, no permission, a disk error) says nothing about
// whether it exists, and a 404 would make a client drop a file it still needs.
const NOT_FOUND_CODES = new Set(['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG']);
const RETRY_AFTER_SECONDS = 5;

// The decoded path a request asks for, or null when it cannot be read: an
// HTTP/1.1 request without Host, any request with two, a target that is
// neither a path nor an http address, bad percent-encoding or a NUL. A path
// ending in "/" asks for its folder's index.html.
function requestedPath(request) {
  if (request.httpVersion === '1.1' && request.headers.host === undefined) return null;
  // Node keeps the first of two Host lines; two hosts are no address at all.
  if (request.headersDistinct.host?.length > 1) return null;
  const target = request.url;
  const originForm = target.startsWith('/');
  let url;
  try {
    // Prefixed rather than resolved against a base, so that "//x/y" stays a path.
    url = new URL(originForm ? `http://site${target}` : target);
    if (!originForm && url.protocol !== 'http:' && url.protocol !== 'https:') return null;
    const name = decodeURIComponent(url.pathname);
    if (name.includes('\0')) return null;
    return name.endsWith('/') ? `${name}index.html` : name;
  } catch {
    return null;
  }
}

// Opens name in the site if it is a regular file whose real path, every
// link resolved, lies inside the site's own real folder; otherwise null. The
// real path is opened without following a link, so the file read is the
// file checked. Throws when the file could not be opened for another reason
// than its absence.
async function openSiteFile(root, name) {
  let handle;
  try {
    const site = await fsp.realpath(root);
    const real = await fsp.realpath(path.join(site, name));
    if (!real.startsWith(site.endsWith(path.sep) ? site : site + path.sep)) return null;
    handle = await fsp.open(real, FS.O_RDONLY | (FS.O_NOFOLLOW ?? 0));
    const stats = await handle.stat({ bigint: true });
    if (stats.isFile()) return { handle, real, stats };
  } catch (error) {
    await handle?.close();
    if (NOT_FOUND_CODES.has(error.code)) return null;
    throw error;
  }
  await handle.close();
  return null;
}

// The coding to send a compressible file in: Brotli if the client takes it,
// else gzip, else none. "q=0" refuses a coding; "*" stands for those not named.
function chooseEncoding(acceptEncoding = '') {
  const weights = new Map();
  for (const entry of acceptEncoding.split(',')) {
    const [coding, ...params] = entry.split(';').map((part) => part.replace(/\s/g, '').toLowerCase());
    const q = params.find((param) => param.startsWith('q='));
    if (coding) weights.set(coding, q === undefined ? 1 : Number(q.slice(2)));
  }
  return Object.keys(ENCODERS).find((coding) => (weights.get(coding) ?? weights.get('*') ?? 0) > 0);
}

// Each version of a file is read for its tag once, and compressed once per
// coding; a pending hash or compression is shared by the requests that wait.
// A version is known by its inode and its size and times, the time of change
// included: a rebuild that writes the same bytes count and sets the old
// modification time back still moves that one.
const versions = new Map();

function versionKey({ dev, ino, size, mtimeNs, ctimeNs }) {
  return `${dev}:${ino}:${size}:${mtimeNs}:${ctimeNs}`;
}

function fileVersion(file, content) {
  const key = versionKey(file.stats);
  let entry = versions.get(file.real);
  if (entry?.key !== key) {
    entry = { key, tag: content().then(entityTag), bodies: {} };
    versions.set(file.real, entry);
    // A failure is not kept: the next request tries again.
    entry.tag.catch(() => versions.get(file.real) === entry && versions.delete(file.real));
  }
  return entry;
}

function compressedBody(entry, coding, content) {
  if (!entry.bodies[coding]) {
    entry.bodies[coding] = content().then((body) => encode(coding, body));
    entry.bodies[coding].catch(() => delete entry.bodies[coding]);
  }
  return entry.bodies[coding];
}

function encode(coding, body) {
  return new Promise((resolve, reject) => {
    ENCODERS[coding](body, (error, packed) => (error ? reject(error) : resolve(packed)));
  });
}

// A hash of the bytes, so that new bytes always get a new tag however the
// file's times fell; weak, since the same bytes are sent in several codings.
function entityTag(body) {
  return `W/"${createHash('sha256').update(body).digest('base64url')}"`;
}

function opaqueTag(tag) {
  return tag.trim().replace(/^W\//, '');
}

// If-None-Match, when sent, decides alone; If-Modified-Since is to the second,
// and a date still to come is no date the file could have been seen at, so
// it is ignored: a client's clock running fast must not pin an old copy.
function notModified(request, tag, mtimeMs) {
  const tags = request.headers['if-none-match'];
  if (tags !== undefined) {
    return tags.trim() === '*' || tags.split(',').some((each) => opaqueTag(each) === opaqueTag(tag));
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return since <= Date.now() && since >= Math.floor(mtimeMs / 1000) * 1000;
}

function refusalBody(status) {
  return `${status} ${STATUS_CODES[status]}\n`;
}

function refuse(response, status, headers = {}) {
  const body = refusalBody(status);
  response.writeHead(status, {
    'content-type': 'text/plain; charset=utf-8',
    'content-length': Buffer.byteLength(body),
    'x-content-type-options': 'nosniff',
    ...headers,
  });
  response.end(body);
}

// For what Node's parser hands over as a bare socket: a request it could not
// parse, or a CONNECT. The connection closes after the answer.
function refuseOnSocket(socket, status, extraHeaders = '') {
  if (!socket.writable) {
    socket.destroy();
    return;
  }
  const body = refusalBody(status);
  socket.end(
    `HTTP/1.1 ${status} ${STATUS_CODES[status]}\r\n` +
      'Content-Type: text/plain; charset=utf-8\r\n' +
      `Content-Length: ${Buffer.byteLength(body)}\r\n` +
      'X-Content-Type-Options: nosniff\r\n' +
      extraHeaders +
      'Connection: close\r\n\r\n' +
      body,
  );
}

async function sendFile(request, response, name, file) {
  const kind = TYPES[path.extname(name).toLowerCase()] ?? UNKNOWN_TYPE;
  const mtimeMs = Number(file.stats.mtimeMs);
  // The file is read at most once per request, and only when needed.
  let read;
  const content = () => (read ??= file.handle.readFile());
  const version = fileVersion(file, content);
  const tag = await version.tag;
  // The name asked for decides, not the file a link leads to: only the
  // hashed name promises bytes that never change.
  const headers = {
    'cache-control': HASHED_NAME.test(path.basename(name)) ? FOR_A_YEAR : REVALIDATE,
    etag: tag,
    'last-modified': new Date(mtimeMs).toUTCString(),
    'x-content-type-options': 'nosniff',
    ...(kind.compress && { vary: 'Accept-Encoding' }),
  };
  if (notModified(request, tag, mtimeMs)) {
    response.writeHead(304, headers).end();
    return;
  }
  const coding = kind.compress ? chooseEncoding(request.headers['accept-encoding']) : undefined;
  const body = coding ? await compressedBody(version, coding, content) : await content();
  response.writeHead(200, {
    ...headers,
    'content-type': kind.type,
    'content-length': body.length,
    ...(coding && { 'content-encoding': coding }),
  });
  response.end(body);
}

async function answer(request, response, root) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    refuse(response, 405, { allow: ALLOW });
    return;
  }
  const name = requestedPath(request);
  if (name === null) {
    refuse(response, 400);
    return;
  }
  let file;
  try {
    file = await openSiteFile(root, name);
  } catch {
    refuse(response, 503, { 'retry-after': String(RETRY_AFTER_SECONDS) });
    return;
  }
  if (!file) {
    refuse(response, 404);
    return;
  }
  try {
    await sendFile(request, response, name, file);
  } finally {
    await file.handle.close();
  }
}

// Nothing a client sends may end the server: a failure answers 500, or cuts
// the one connection when the answer has begun.
function handleRequest(root) {
  return (request, response) => {
    answer(request, response, root).catch(() => {
      if (response.headersSent) response.destroy();
      else refuse(response, 500);
    });
  };
}

// Serves dir on 127.0.0.1 at port (0 picks a free one); resolves to its
// address and a close() that stops it.
export async function serveSite(dir = SITE_DIR, port = 0) {
  const root = path.resolve(dir);
  // The Host check is ours, so that its 400 carries the same headers as any other.
  const server = createServer({ requireHostHeader: false }, handleRequest(root));
  server.on('clientError', (error, socket) => {
    if (error.code === 'ECONNRESET') socket.destroy();
    else refuseOnSocket(socket, PARSE_ERROR_STATUS[error.code] ?? 400);
  });
  server.on('connect', (request, socket) => refuseOnSocket(socket, 405, `Allow: ${ALLOW}\r\n`));
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve();
    });
  });
  server.on('error', (error) => console.error(`serve.mjs: ${error.message}`));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((resolve) => server.close(resolve)) };
}

// The port argument: a whole number from 0 to 65535, or null.
function parsePort(text) {
  if (text === undefined) return DEFAULT_PORT;
  return /^[0-9]{1,5}$/.test(text) && Number(text) <= 65535 ? Number(text) : null;
}

async function main(args) {
  const port = args.length <= 1 ? parsePort(args[0]) : null;
  if (port === null) {
    const fault = args.length > 1 ? 'one argument at most' : `"${args[0]}" is not a port from 0 to 65535`;
    console.error(`serve.mjs: ${fault}; usage: node web/serve.mjs [PORT]`);
    process.exitCode = 2;
    return;
  }
  try {
    const { url } = await serveSite(SITE_DIR, port);
    console.log(`GRIMDELVE is served at ${url} (Ctrl-C stops it)`);
  } catch (error) {
    const cause = error.code === 'EADDRINUSE' ? 'the port is in use' : error.message;
    console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${cause}`);
    process.exitCode = 1;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  await main(process.argv.slice(2));
}
