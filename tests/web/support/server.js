// A static file server for the web build's folder, on a free loopback port,
// for the length of a test file. Only files inside the folder are served.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
  '.css': 'text/css',
  '.webmanifest': 'application/manifest+json',
  '.pdf': 'application/pdf',
};

function siteFolder() {
  const folder = process.env.BRIGHTPATH_WEB_SITE ||
    path.resolve(__dirname, '..', '..', '..', 'build-web', 'site');
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no web build in ${folder}: run make web-build first`);
  }
  return folder;
}

// Resolves to {url, close(), requests, overrides, stalled, root}: requests
// lists every path asked for with the bytes sent; overrides maps a path to a
// body served in place of the file (a test's own config.json, say); a path in
// stalled (as the page names it, e.g. '/assets/a b.mp3') is never answered,
// its connection held open until close(); root, the folder
// served, may be changed (a new build). With `base` ('/games/brightpath/')
// the site lives under that path and nothing else is served.
function decodedOrAsIs(address) {
  try {
    return decodeURIComponent(address);
  } catch {
    return address;
  }
}

function startServer(root = siteFolder(), { base = '/' } = {}) {
  const requests = [];
  const overrides = {};
  const stalled = new Set();
  const state = { root };
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://localhost').pathname;
    if (!address.startsWith(base)) {
      requests.push({ path: request.url, status: 404, bytes: 0 });
      response.writeHead(404).end();
      return;
    }
    if (stalled.size > 0 && stalled.has(decodedOrAsIs(address))) {
      requests.push({ path: request.url, status: 0, bytes: 0 });
      return;
    }
    const override = overrides[address];
    if (override !== undefined) {
      requests.push({ path: request.url, status: 200, bytes: override.length });
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(request.url)] || 'text/plain' });
      response.end(override);
      return;
    }
    const root = state.root;
    let file;
    try {
      const pathname = '/' + decodeURIComponent(address.slice(base.length));
      file = path.join(root, pathname.endsWith('/') ? pathname + 'index.html' : pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        requests.push({ path: request.url, status: 404, bytes: 0 });
        response.writeHead(404).end();
        return;
      }
      requests.push({ path: request.url, status: 200, bytes: data.length });
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length,
        'Cache-Control': 'no-cache',
      });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}${base}`,
        requests,
        overrides,
        stalled,
        get root() { return state.root; },
        set root(folder) { state.root = folder; },
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

module.exports = { startServer, siteFolder };
