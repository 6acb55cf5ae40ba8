// Serves the built page on this machine, as any static file server would:
// the files of build/web/site and nothing else, no special headers.
//
//   node web/serve.mjs [PORT]     (8080 unless given; 0 picks a free port)
//
// The browser tests start it on a free port of their own.

import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const SITE_DIR = path.resolve(import.meta.dirname, '../build/web/site');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Only files inside the folder are served: a path that climbs out of it is
// not found, like any other.
async function readSiteFile(root, address) {
  const { pathname } = new URL(address, 'http://127.0.0.1');
  let name;
  try {
    name = decodeURIComponent(pathname === '/' ? '/index.html' : pathname);
  } catch {
    return null;
  }
  const file = path.resolve(root, '.' + name);
  if (!file.startsWith(root + path.sep)) return null;
  try {
    if (!(await stat(file)).isFile()) return null;
    return { body: await readFile(file), type: TYPES[path.extname(file)] ?? 'application/octet-stream' };
  } catch {
    return null;
  }
}

export async function serveSite(dir = SITE_DIR, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (request, response) => {
    const found = await readSiteFile(root, request.url);
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': found.type });
    response.end(found.body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((resolve) => server.close(resolve)) };
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const port = Number(process.argv[2] ?? 8080);
  const { url } = await serveSite(SITE_DIR, port);
  console.log(`GRIMDELVE is served at ${url} (Ctrl-C stops it)`);
}
