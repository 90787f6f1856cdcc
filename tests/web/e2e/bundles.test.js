// The screens' bundles, where the asset build says which screen loads which
// file (assets/atlas/screens.tsv): only the splash's files come before the
// first frame, the home screen's while the splash shows, and the game waits
// on the splash rather than meet a home screen whose pictures are not in.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { after, before, test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { copySite, PACKAGER, restamp } = require('../support/offline');
const { home, splash } = require('../support/screens');
const { siteFolder, startServer } = require('../support/server');

// A site whose splash needs only its logo and the font, and whose home
// screen needs every atlas page and particle definition.
function siteWithBundles() {
  const folder = copySite(siteFolder());
  const assets = path.join(folder, 'assets');
  const pages = fs.readdirSync(path.join(assets, 'atlas')).filter((f) => /^page_\d+\.png$/.test(f));
  const particles = fs.readdirSync(assets).filter((f) => f.endsWith('.plist'));
  const rows = ['screen\tfile', 'SplashScreen\tatlas/vantrel_splashscren.qoi'];
  rows.push(...pages.map((f) => 'Main_screen\tatlas/' + f), ...particles.map((f) => 'Main_screen\t' + f));
  fs.writeFileSync(path.join(assets, 'atlas', 'screens.tsv'), rows.join('\n') + '\n');
  restamp(folder);
  return { folder, pages: pages.map((f) => '/assets/atlas/' + f) };
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('only the start set comes before the first frame; the splash waits for the home bundle',
  async () => {
    const site = siteWithBundles();
    const listed = JSON.parse(fs.readFileSync(path.join(site.folder, 'assets', 'manifest.json')));
    assert.deepEqual(listed.bundles.map((b) => b.screen), ['Main_screen']);
    assert.ok(!listed.preload.some((e) => e.name.startsWith('atlas/page_')));
    const server = await startServer(site.folder);
    const game = await GamePage.open(browser);
    try {
      // The atlas pages come slowly: none before 4 s after the first is asked for.
      const held = [];
      await game.page.route('**/assets/atlas/page_*.png', async (route) => {
        held.push(Date.now());
        await new Promise((resolve) => setTimeout(resolve, held[0] + 4000 - Date.now()));
        await route.continue();
      });
      await game.start(server.url);
      await game.waitFrames(1);
      const beforeFirstFrame = server.requests.map((r) => r.path);
      assert.ok(!beforeFirstFrame.some((p) => site.pages.includes(p)), beforeFirstFrame.join(' '));
      await game.waitForScene(splash.name);
      // The splash would give way at 2 s; its next screen's pictures are not in.
      await game.play(3000);
      assert.equal((await game.status()).scene, splash.name);
      await game.waitForScene(home.name, 15000);
      assert.ok(held.length > 0, 'the home screen\'s pages were fetched after the first frame');
      assert.deepEqual(game.console.filter((l) => /missing|not loaded/.test(l)), []);
      await game.play(home.busyMs);
      await game.screenshot('55_home_after_its_bundle');
    } finally {
      await game.close();
      await server.close();
    }
  });

// The page's own list of the start set, as the packager wrote it.
function pageStartSet(folder) {
  const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  const content = /<meta name="brightpath-start" content="([^"]*)">/.exec(page)[1]
    .replace(/&amp;/g, '&').replace(/&quot;/g, '"').replace(/&#x27;/g, '\'');
  return content.split('\n').map((line) => {
    const at = line.lastIndexOf(' ');
    return { name: line.slice(0, at), size: Number(line.slice(at + 1)) };
  });
}

test('the page lists the start set, which is fetched without waiting for the manifest',
  async () => {
    const site = siteWithBundles();
    const listed = JSON.parse(fs.readFileSync(path.join(site.folder, 'assets', 'manifest.json')));
    assert.deepEqual(pageStartSet(site.folder), listed.preload);
    const server = await startServer(site.folder);
    const game = await GamePage.open(browser);
    try {
      const asked = [];
      await game.page.route('**/assets/manifest.json', async (route) => {
        // Held until every file the page lists has been asked for.
        const wanted = listed.preload.map((e) => '/assets/' + e.name.split('/')
          .map(encodeURIComponent).join('/'));
        const until = Date.now() + 10000;
        while (!wanted.every((p) => server.requests.some((r) => r.path === p)) &&
          Date.now() < until) {
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        asked.push(...wanted.filter((p) => server.requests.some((r) => r.path === p)));
        await route.continue();
      });
      await game.start(server.url);
      await game.waitFrames(1);
      assert.equal(asked.length, listed.preload.length, asked.join(' '));
      assert.deepEqual(game.console.filter((l) => /missing|not loaded/.test(l)), []);
    } finally {
      await game.close();
      await server.close();
    }
  });

test('a start set the page does not list comes once the manifest is in', async () => {
  const site = siteWithBundles();
  const page = path.join(site.folder, 'index.html');
  // A page that lists only part of the start set (another build's page).
  const listed = JSON.parse(fs.readFileSync(path.join(site.folder, 'assets', 'manifest.json')));
  const first = listed.preload[0];
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace(
    /<meta name="brightpath-start" content="[^"]*">/,
    `<meta name="brightpath-start" content="${first.name} ${first.size}">`));
  for (const copy of ['.br', '.gz']) fs.rmSync(page + copy, { force: true });
  const server = await startServer(site.folder);
  const game = await GamePage.open(browser);
  try {
    await game.start(server.url);
    await game.waitForScene(splash.name);
    for (const entry of listed.preload) {
      const wanted = '/assets/' + entry.name.split('/').map(encodeURIComponent).join('/');
      assert.equal(server.requests.filter((r) => r.path === wanted).length, 1, wanted);
    }
    assert.deepEqual(game.console.filter((l) => /missing|not loaded/.test(l)), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a packager without brotli removes the brotli copy of a changed file, which would be stale',
  () => {
    const folder = copySite(siteFolder());
    const file = path.join(folder, 'loader.js');
    const earlier = new Date(Date.now() - 100000);
    fs.writeFileSync(file + '.br', 'an earlier build\'s copy');
    for (const copy of ['.br', '.gz']) fs.utimesSync(file + copy, earlier, earlier);
    fs.appendFileSync(file, '\n// changed\n');
    // -S: without the site packages, where Debian's brotli module is.
    const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
    const run = spawnSync(python, ['-S', PACKAGER, '--stamp', folder], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    assert.ok(!fs.existsSync(file + '.br'));
    assert.equal(zlib.gunzipSync(fs.readFileSync(file + '.gz')).toString(),
      fs.readFileSync(file, 'utf8'));
  });

test('without atlas/screens.tsv every file comes at the start, and the packager says so once',
  () => {
    const folder = copySite(siteFolder());
    const listing = path.join(folder, 'assets', 'atlas', 'screens.tsv');
    fs.rmSync(listing, { force: true });
    const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
    const run = spawnSync(python, [PACKAGER, '--stamp', folder], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const lines = run.stderr.split('\n').filter((line) => line.includes('screens.tsv'));
    assert.deepEqual(lines, [
      `package_assets: no ${listing}: every picture loads before the first frame`]);
    const listed = JSON.parse(fs.readFileSync(path.join(folder, 'assets', 'manifest.json')));
    assert.deepEqual(listed.bundles, []);
    assert.ok(listed.preload.some((e) => e.name.startsWith('atlas/page_')));
  });
