// The game installed on a home screen: opened as an app (standalone, with
// its service worker), it is installable as it stands, and the quit
// question, the more-apps tab, the turn-sideways picture and the restart
// after lost graphics work as they do in a browser tab.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { launchInstalled } = require('../support/browser');
const { answerGate, openGate, openHome } = require('../support/home');
const { waitUntilOffline } = require('../support/offline');
const { startServer } = require('../support/server');
const { tracing } = require('../support/screens');
const { traceLetterOne } = require('../support/tracing');
const { recordWebAudio } = require('../support/web_audio_record');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server?.close(); });

const displayMode = (game) => game.page.evaluate(() =>
  ['fullscreen', 'standalone', 'minimal-ui', 'browser']
    .find((mode) => matchMedia('(display-mode: ' + mode + ')').matches));

test('installed: nothing stands in the way of installing; quit asks and says goodbye; ' +
  'lost graphics restart with progress kept', async () => {
  const game = await launchInstalled(server.url);
  try {
    await game.goto(server.url + tracing.query);
    assert.equal(await displayMode(game), 'standalone');
    await game.waitForStage('ready');
    await game.tapToStart();
    await game.waitForStage('running');
    await game.waitForScene(tracing.name);
    await waitUntilOffline(game);
    await game.screenshot('53_installed_ready_offline');
    const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await traceLetterOne(game);
    await game.play(600);
    await game.screenshot('54_installed_tracing');

    const navigated = game.page.waitForNavigation();
    await game.page.evaluate(() => {
      const lose = document.getElementById('canvas').getContext('webgl')
        .getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 200);
    });
    await navigated;
    await game.waitForStage('ready');
    assert.match(await game.settingsItem(), /\nlevels11 1\n/);

    await openHome(game, server.url);
    game.page.on('dialog', (dialog) => dialog.accept());
    await game.page.keyboard.press('Escape');
    await game.waitForStage('goodbye');
    assert.ok(await game.page.isVisible('#goodbye'));
  } finally {
    await game.close();
  }
});

test('installed: an upright phone is asked to turn; the gate opens the more-apps tab', async () => {
  const address = server.url + 'more-apps.html';
  server.overrides['/config.json'] = JSON.stringify({ moreAppsUrl: address });
  server.overrides['/more-apps.html'] = '<!doctype html><title>More apps</title>';
  const game = await launchInstalled(server.url, { width: 390, height: 844, init: recordWebAudio });
  try {
    await game.goto(server.url);
    await game.waitForStage('ready');
    await game.tapToStart();
    await game.page.waitForTimeout(300);
    assert.ok(await game.page.isVisible('#rotate'));
    assert.equal((await game.status()).stage, 'ready');

    await game.page.setViewportSize({ width: 1024, height: 768 });
    await game.waitForStage('running');
    const tabs = await openGate(game, server.url);
    assert.ok((await answerGate(game, tabs)) >= 0, 'a slot held the right answer');
    assert.equal(tabs.length, 1);
    await tabs[0].waitForLoadState();
    assert.equal(tabs[0].url(), address);
  } finally {
    delete server.overrides['/config.json'];
    delete server.overrides['/more-apps.html'];
    await game.close();
  }
});
