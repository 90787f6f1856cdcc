// The service worker: keeps one whole build of the game in Cache Storage so
// that it plays with no network. package_assets.py writes it into the site
// as sw.js, after a line that sets BUILD to the build's version.
//
// - Install: fetches the code, the page and the start set (the manifest's
//   "precache"), each checked against its SHA-256 in assets/manifest.json,
//   whose version must be BUILD. A file unchanged since the build the
//   browser already holds is copied from that build's cache instead.
// - Fetch: the page and every file of the build come from this build's
//   cache; a file not there yet is fetched, checked and kept (cache on first
//   use).
// - Activate: removes the caches of this site's older builds. A new build
//   waits until no page of the old one runs, or until a launching page that
//   is alone asks it to take over ("take-over"), so a page never mixes two.
// - "progress": tells the page which files of the build are still missing,
//   so it can fetch them when the game is idle.
// The site may live under any path: everything is relative to the scope.
// localStorage, where the game keeps progress, is never touched.

const SCOPE = self.registration.scope;
const PREFIX = 'brightpath ' + new URL(SCOPE).pathname + ' ';
const CACHE = PREFIX + BUILD;
const MANIFEST = 'assets/manifest.json';
const PAGE = 'index.html';
const PARALLEL_FETCHES = 4;

// The canonical address of a path inside the site: one spelling per file,
// however the page or the game encoded it.
function addressOf(path) {
  return new URL(path.split('/').map(encodeURIComponent).join('/'), SCOPE).href;
}

function pathOf(address) {
  const url = new URL(address);
  if (url.origin !== self.location.origin || !url.href.startsWith(SCOPE)) return null;
  try {
    return decodeURIComponent(url.pathname.slice(new URL(SCOPE).pathname.length));
  } catch (malformed) {
    return null;
  }
}

async function hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

function typeOf(response) {
  return response.headers.get('Content-Type') || 'application/octet-stream';
}

// A response of exactly this build's file, or an error naming what differs.
async function fetchChecked(entry) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(addressOf(entry.path), { cache: mode });
    if (!response.ok) throw new Error(entry.path + ': HTTP ' + response.status);
    const bytes = await response.arrayBuffer();
    if ((await hex(bytes)) === entry.sha256) {
      return new Response(bytes, { headers: { 'Content-Type': typeOf(response) } });
    }
  }
  throw new Error(entry.path + ' on the server is not the one of build ' + BUILD);
}

let manifestLoading = null;
function manifest() {
  if (!manifestLoading) {
    manifestLoading = caches.open(CACHE)
      .then((cache) => cache.match(addressOf(MANIFEST)))
      .then((response) => (response ? response.json() : null))
      .then((list) => {
        if (!list) throw new Error('build ' + BUILD + ' has no asset list in its cache');
        list.byPath = new Map(list.files.map((entry) => [entry.path, entry]));
        return list;
      });
    manifestLoading.catch(() => { manifestLoading = null; });
  }
  return manifestLoading;
}

async function olderBuilds() {
  const found = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const cache = await caches.open(name);
    const list = await cache.match(addressOf(MANIFEST)).then((r) => (r ? r.json() : null))
      .catch(() => null);
    if (list && Array.isArray(list.files)) {
      found.push({ cache, hashes: new Map(list.files.map((e) => [e.path, e.sha256])) });
    }
  }
  return found;
}

async function keep(cache, entry, older) {
  for (const build of older) {
    if (build.hashes.get(entry.path) !== entry.sha256) continue;
    const copy = await build.cache.match(addressOf(entry.path));
    if (copy) return cache.put(addressOf(entry.path), copy);
  }
  return cache.put(addressOf(entry.path), await fetchChecked(entry));
}

async function eachLimited(items, limit, work) {
  let next = 0;
  const workers = [];
  for (let i = 0; i < limit; ++i) {
    workers.push((async () => {
      while (next < items.length) await work(items[next++]);
    })());
  }
  await Promise.all(workers);
}

async function install() {
  const response = await fetch(addressOf(MANIFEST), { cache: 'no-cache' });
  if (!response.ok) throw new Error(MANIFEST + ': HTTP ' + response.status);
  const text = await response.text();
  const list = JSON.parse(text);
  if (list.version !== BUILD) {
    throw new Error('the server holds build ' + list.version + ', not ' + BUILD + ' (mid-update?)');
  }
  const byPath = new Map(list.files.map((entry) => [entry.path, entry]));
  const cache = await caches.open(CACHE);
  const older = await olderBuilds();
  await eachLimited(list.precache, PARALLEL_FETCHES, (path) => {
    const entry = byPath.get(path);
    if (!entry) throw new Error(path + ' is to be kept but is not in the file list');
    return keep(cache, entry, older);
  });
  // Last: a cache holding its asset list is a whole build.
  await cache.put(addressOf(MANIFEST),
    new Response(text, { headers: { 'Content-Type': 'application/json' } }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Files being fetched, by path: the game and the background download asking
// for the same file share one download.
const arriving = new Map();

function fetchAndKeep(cache, entry) {
  let pending = arriving.get(entry.path);
  if (!pending) {
    pending = fetchChecked(entry).then(async (response) => {
      await cache.put(addressOf(entry.path), response.clone());
      return response;
    });
    pending.then(() => arriving.delete(entry.path), () => arriving.delete(entry.path));
    arriving.set(entry.path, pending);
  }
  return pending.then((response) => response.clone());
}

async function fromCacheOrNetwork(request, path) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(addressOf(path));
  if (cached) return cached;
  const list = await manifest().catch(() => null);
  const entry = list && list.byPath.get(path);
  if (!entry) return fetch(request);
  try {
    return await fetchAndKeep(cache, entry);
  } catch (error) {
    // Offline, or the server already holds another build: this build's page
    // gets no file of another one.
    return new Response('', { status: 503, statusText: 'not available offline' });
  }
}

async function page(request) {
  const cached = await caches.open(CACHE).then((cache) => cache.match(addressOf(PAGE)));
  return cached || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = pathOf(request.url);
  if (path === null) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
  } else {
    event.respondWith(fromCacheOrNetwork(request, path));
  }
});

async function progress() {
  const list = await manifest();
  const cache = await caches.open(CACHE);
  const held = new Set((await cache.keys()).map((request) => request.url));
  const missing = list.files.filter((entry) => !held.has(addressOf(entry.path)));
  const total = list.files.reduce((sum, entry) => sum + entry.size, 0);
  const have = total - missing.reduce((sum, entry) => sum + entry.size, 0);
  return { build: BUILD, total, have, missing: missing.map((entry) => entry.path) };
}

async function takeOver() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  if (pages.length > 1) return { tookOver: false };
  await self.skipWaiting();
  return { tookOver: true };
}

self.addEventListener('message', (event) => {
  const port = event.ports && event.ports[0];
  if (!port || !event.data) return;
  const work = event.data.ask === 'progress' ? progress()
    : event.data.ask === 'take-over' ? takeOver()
    : Promise.reject(new Error('unknown question'));
  event.waitUntil(work.then((answer) => port.postMessage(answer),
    (error) => port.postMessage({ error: String(error.message || error) })));
});
