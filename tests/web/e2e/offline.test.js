// The page as an installed app: its manifest and icons, the service worker
// that keeps the whole game after one visit, a fresh launch with no network,
// a new build taken whole at the next launch, and a site under a sub-path.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { buildOf, cacheNames, copySite, restamp, waitUntilOffline } = require('../support/offline');
const { home, intro, levelMap, picker, splash, tracing } = require('../support/screens');
const { siteFolder, startServer } = require('../support/server');
const { traceLetterOne } = require('../support/tracing');
const { recordWebAudio } = require('../support/web_audio_record');

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Every request of the page (and of its service worker) that failed.
function watchFailures(game) {
  const failures = [];
  game.page.context().on('requestfailed', (request) =>
    failures.push(request.url() + ' ' + (request.failure() || {}).errorText));
  game.page.context().on('response', (response) => {
    if (response.status() >= 400) failures.push(response.url() + ' HTTP ' + response.status());
  });
  return failures;
}

test('the manifest has every field, its icons their sizes, and the worker controls the page',
  async () => {
    const server = await startServer();
    const game = await GamePage.open(browser, { offline: true });
    try {
      await game.start(server.url);
      await game.waitFrames(1);
      const { url, errors, data } = await game.cdp.send('Page.getAppManifest');
      assert.equal(url, server.url + 'manifest.webmanifest');
      assert.deepEqual(errors, []);
      const manifest = JSON.parse(data);
      assert.equal(manifest.name, 'Brightpath');
      assert.equal(manifest.short_name, 'Brightpath');
      assert.ok(manifest.description.length > 20);
      assert.equal(manifest.start_url, './');
      assert.equal(manifest.scope, './');
      assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
      assert.equal(manifest.orientation, 'landscape');
      assert.equal(manifest.theme_color, '#8FD3FF');
      assert.equal(manifest.background_color, '#8FD3FF');

      const icons = manifest.icons.map((icon) => ({ ...icon, purpose: icon.purpose || 'any' }));
      const apple = await game.page.getAttribute('link[rel="apple-touch-icon"]', 'href');
      icons.push({ src: apple, sizes: '180x180', purpose: 'apple' });
      for (const size of ['192x192', '512x512']) {
        assert.ok(icons.some((i) => i.sizes === size && i.purpose === 'any'), size);
      }
      assert.ok(icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
      for (const icon of icons) {
        const measured = await game.page.evaluate(async (src) => {
          const bitmap = await createImageBitmap(await (await fetch(src)).blob());
          return bitmap.width + 'x' + bitmap.height;
        }, icon.src);
        assert.equal(measured, icon.sizes, icon.src);
      }
      for (const name of ['apple-mobile-web-app-capable', 'apple-mobile-web-app-title',
        'apple-mobile-web-app-status-bar-style', 'theme-color']) {
        assert.ok(await game.page.$(`meta[name="${name}"]`), name);
      }

      await game.waitFor(() => navigator.serviceWorker.controller !== null);
      // A test browser's profile is a private one, where nothing installs.
      const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
      // The next visit is the worker's from its start.
      await game.page.reload();
      await game.waitForStage('ready');
      assert.ok(await game.page.evaluate(() => navigator.serviceWorker.controller !== null));
    } finally {
      await game.close();
      await server.close();
    }
  });

test('after one visit the whole game plays with no network, sounds from the cache', async (t) => {
  const server = await startServer();
  let game = await GamePage.open(browser, { offline: true, init: recordWebAudio });
  try {
    const began = Date.now();
    await game.start(server.url);
    await game.waitFrames(1);
    await game.screenshot('50_saving_for_offline');
    await waitUntilOffline(game);
    const seconds = (Date.now() - began) / 1000;
    const bytes = server.requests.reduce((sum, r) => sum + r.bytes, 0);
    t.diagnostic(`until fully offline ${(bytes / 1e6).toFixed(2)} MB in ` +
      `${server.requests.length} requests, ${seconds.toFixed(1)} s (uncompressed test server)`);

    // No network at all from here: the server is gone and the browser offline.
    await server.close();
    await game.page.context().setOffline(true);
    game = await game.reopen();
    const failures = watchFailures(game);
    await game.goto(server.url);
    await game.waitForStage('ready');
    assert.equal(await game.page.textContent('#offline'), 'Ready to play offline');
    await game.screenshot('51_ready_to_play_offline');
    await game.tapToStart();
    await game.waitForStage('running');
    await game.waitForScene(splash.name);
    await game.waitForScene(home.name, 6000);
    await game.play(home.busyMs);
    await game.tap(...home.play);
    await game.waitForScene(intro.name);
    await game.waitForScene(levelMap.name, intro.leavesAfterMs + 3000);
    await game.play(levelMap.busyMs);
    await game.tap(...levelMap.level1);
    await game.waitForScene(picker.name);
    await game.play(picker.busyMs);
    await game.tap(...picker.letter1);
    await game.waitForScene(tracing.name);
    await traceLetterOne(game);
    await game.play(500);
    await game.screenshot('52_offline_tracing');

    const heard = await game.page.evaluate(() => window.webAudioRecord.started);
    assert.ok(heard.some((s) => s.loop), 'the music played');
    assert.ok(heard.filter((s) => !s.loop).length >= 3, 'effects and words played');
    assert.deepEqual(failures, []);
    const missing = game.console.filter((line) => /missing|not loaded|unplayable/.test(line));
    assert.deepEqual(missing, []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a new build is taken whole at the next launch; progress stays, the old cache goes',
  async () => {
    const buildA = copySite(siteFolder());
    const versionA = buildOf(buildA);
    const server = await startServer(buildA);
    let game = await GamePage.open(browser, { offline: true });
    try {
      await game.start(server.url + tracing.query);
      await game.waitForScene(tracing.name);
      await traceLetterOne(game);
      await waitUntilOffline(game);
      assert.deepEqual((await cacheNames(game)).map((n) => n.split(' ').pop()), [versionA]);

      // Build B: the same game with a changed page, marked so it shows.
      const buildB = copySite(buildA);
      const page = path.join(buildB, 'index.html');
      fs.writeFileSync(page, fs.readFileSync(page, 'utf8')
        .replace('<title>', '<meta name="build" content="B">\n<title>'));
      const versionB = restamp(buildB);
      assert.notEqual(versionB, versionA);
      server.root = buildB;

      game = await game.reopen();
      const failures = watchFailures(game);
      await game.goto(server.url);
      // The launch finds B, takes it over in one step and starts afresh on it.
      await game.page.waitForSelector('meta[name="build"]', { state: 'attached', timeout: 30000 });
      await game.waitForStage('ready');
      const controllerBuild = await game.page.evaluate(() => new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data.build);
        navigator.serviceWorker.controller.postMessage({ ask: 'progress' }, [channel.port2]);
      }));
      assert.equal(controllerBuild, versionB);
      const listed = await game.page.evaluate(() =>
        fetch('assets/manifest.json').then((r) => r.json()).then((m) => m.version));
      assert.equal(listed, versionB);
      assert.deepEqual((await cacheNames(game)).map((n) => n.split(' ').pop()), [versionB]);
      assert.match(await game.settingsItem(), /\nlevels11 1\n/);
      await game.tapToStart();
      await game.waitForStage('running');
      await game.waitFrames(10);
      assert.deepEqual(failures, []);
    } finally {
      await game.close();
      await server.close();
    }
  });

test('a site under a sub-path installs and plays there', async () => {
  const base = '/games/brightpath/';
  const server = await startServer(siteFolder(), { base });
  const game = await GamePage.open(browser, { offline: true });
  try {
    await game.start(server.url);
    await game.waitForScene(home.name, 8000);
    const scope = await game.page.evaluate(() =>
      navigator.serviceWorker.ready.then((registration) => registration.scope));
    assert.equal(scope, server.url);
    const { data } = await game.cdp.send('Page.getAppManifest');
    assert.equal(new URL(JSON.parse(data).start_url, server.url + 'manifest.webmanifest').href,
      server.url);
    await waitUntilOffline(game);
    const outside = server.requests.filter((r) => !r.path.startsWith(base));
    assert.deepEqual(outside, []);
  } finally {
    await game.close();
    await server.close();
  }
});
