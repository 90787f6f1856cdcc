// The page as a child first meets it: the start screen at once, the
// progress bar, nothing running before the tap, then the game.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

test('the start screen waits for a tap, which unlocks sound and starts the game', async (t) => {
  const game = await GamePage.open(suite.browser);
  await game.goto(suite.server.url);
  await game.screenshot('01_start_screen_loading');
  await game.waitForStage('ready');
  const progress = await game.page.getAttribute('#progress', 'aria-valuenow');
  assert.equal(progress, '100');

  // Loaded, but without a tap nothing runs: no frame, no screen, no clock.
  await game.page.waitForTimeout(400);
  let status = await game.status();
  assert.equal(status.frames, 0);
  assert.equal(status.scene, undefined);
  assert.equal(await game.page.evaluate(() => window.Module.audioContext), undefined);
  await game.screenshot('02_start_screen_ready');

  await game.tapToStart();
  await game.waitForStage('running');
  await game.waitFrames(10);
  status = await game.status();
  assert.ok(status.scene, 'a screen is running');
  assert.equal(await game.page.evaluate(() => window.Module.audioContext.state), 'running');
  await game.page.waitForSelector('#start', { state: 'hidden', timeout: 2000 });
  await game.screenshot('03_first_screen');

  const bytes = (pattern) => suite.server.requests.filter((r) => pattern.test(r.path))
    .reduce((sum, r) => sum + r.bytes, 0);
  t.diagnostic(`first download ${(bytes(/./) / 1e6).toFixed(2)} MB ` +
    `(code ${(bytes(/brightpath\.(js|wasm)$/) / 1e3).toFixed(0)} kB); timings ms ` +
    JSON.stringify(status.timings) + '; first frame after the tap ' +
    `${status.timings.firstFrame - status.timings.tapped} ms`);
  await game.close();

  // A child who taps at once: the time from the address to the first frame.
  const eager = await GamePage.open(suite.browser);
  await eager.goto(suite.server.url);
  await eager.tapToStart();
  await eager.waitFrames(1);
  const timings = (await eager.status()).timings;
  t.diagnostic(`tapped at once: first frame ${timings.firstFrame} ms after navigation ` +
    `(start screen ${timings.startScreen} ms, files in ${timings.ready} ms)`);
  await eager.close();
});

test('the canvas fills the window in device pixels and the page never scrolls', async () => {
  const game = await GamePage.open(suite.browser, { width: 900, height: 600, scale: 2 });
  await game.goto(suite.server.url);
  await game.waitForStage('ready');
  await game.tapToStart();
  await game.waitFrames(5);
  const sizes = await game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(document.body);
    return {
      pixels: [canvas.width, canvas.height],
      css: [canvas.clientWidth, canvas.clientHeight],
      touchAction: style.touchAction,
      userSelect: style.userSelect || style.webkitUserSelect,
      scrollable: document.documentElement.scrollHeight > window.innerHeight,
    };
  });
  assert.deepEqual(sizes.css, [900, 600]);
  assert.deepEqual(sizes.pixels, [1800, 1200]);
  assert.equal(sizes.touchAction, 'none');
  assert.equal(sizes.userSelect, 'none');
  assert.equal(sizes.scrollable, false);

  // A rotated tablet: the canvas follows the new window size.
  await game.page.setViewportSize({ width: 600, height: 900 });
  await game.waitFrames(5);
  const rotated = await game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height];
  });
  assert.deepEqual(rotated, [1200, 1800]);
  await game.close();
});

test('an upright phone is asked to turn sideways before the game starts', async () => {
  const game = await GamePage.open(suite.browser, { width: 390, height: 844, scale: 3 });
  await game.goto(suite.server.url);
  await game.waitForStage('ready');
  await game.screenshot('04_phone_upright_start');
  await game.tapToStart();
  await game.page.waitForTimeout(300);
  assert.ok(await game.page.isVisible('#rotate'));
  assert.equal((await game.status()).stage, 'ready');
  await game.screenshot('05_phone_turn_sideways');

  await game.page.setViewportSize({ width: 844, height: 390 });
  await game.waitForStage('running');
  await game.waitFrames(10);
  assert.ok(await game.page.isHidden('#rotate'));
  await game.screenshot('06_phone_sideways_game');
  await game.close();
});
