// The page's life around the game: hidden and shown again, the mouse and
// pens as fingers, and Escape as the back key.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

async function startTracing(game) {
  await game.start(suite.server.url + tracing.query);
  await game.waitForScene(tracing.name);
}

// Headless Chromium never hides its page, so the page is told it is.
function setHidden(game, hidden) {
  return game.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (value ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page draws nothing and is silent; shown again it goes on', async () => {
  const game = await GamePage.open(suite.browser);
  await startTracing(game);
  await game.waitFrames(5);
  await setHidden(game, true);
  const hiddenAt = (await game.status()).frames;
  await game.page.waitForTimeout(500);
  assert.ok((await game.status()).frames <= hiddenAt + 1, 'no frames while hidden');
  await game.waitFor(() => window.Module.audioContext.state === 'suspended');

  await setHidden(game, false);
  await game.waitFrames(10);
  await game.waitFor(() => window.Module.audioContext.state === 'running');
  await game.close();
});

for (const pointer of ['mouse', 'pen']) {
  test(`a ${pointer} paints like a finger`, async () => {
    const game = await GamePage.open(suite.browser);
    await startTracing(game);
    await game.play(tracing.gateMs);
    await game.pointerDrag(pointer, tracing.capital, tracing.small, 0.6);
    await game.waitFor(() => /\nlevels11 1\n/.test(localStorage.getItem('brightpath-settings')));
    await game.close();
  });
}

// The page lets a reader zoom; the game's own touch handling keeps the
// browser's pinch out of play.
test('a pinch in play is two fingers for the game: the page does not zoom', async () => {
  const game = await GamePage.open(suite.browser, { mobile: true });
  await startTracing(game);
  assert.doesNotMatch(await game.page.getAttribute('meta[name=viewport]', 'content'),
    /user-scalable=no|maximum-scale/);
  await game.play(tracing.gateMs);
  const from = await game.toPage(...tracing.capital), to = await game.toPage(...tracing.small);
  const steps = 24;
  for (let i = 0; i <= steps; ++i) {
    const f = i / steps;
    // The first finger traces; the second moves away from it, a pinch apart.
    const fingers = [
      { id: 1, x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f },
      { id: 2, x: 900 + 80 * f, y: 600 + 120 * f },
    ];
    await game.touch(i === 0 ? 'touchStart' : 'touchMove', fingers);
    await game.page.waitForTimeout(25);
  }
  await game.touch('touchEnd', []);
  await game.waitFor(() => /\nlevels11 1\n/.test(localStorage.getItem('brightpath-settings')));
  assert.equal(await game.page.evaluate(() => window.visualViewport.scale), 1);
  await game.close();
});

test('graphics lost and given back restart the page with the progress kept', async () => {
  const game = await GamePage.open(suite.browser);
  await startTracing(game);
  await game.play(tracing.gateMs);
  await game.drag(tracing.capital, tracing.small, 0.6);
  await game.waitFor(() => /\nlevels11 1\n/.test(localStorage.getItem('brightpath-settings')));
  const navigated = game.page.waitForNavigation();
  await game.page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const lose = gl.getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 200);
  });
  await navigated;
  await game.waitForStage('ready');
  assert.ok(await game.page.isVisible('#start'));
  assert.match(await game.settingsItem(), /\nlevels11 1\n/);
  await game.close();
});

test('Escape is the back key', async () => {
  const game = await GamePage.open(suite.browser);
  await startTracing(game);
  await game.play(tracing.gateMs);
  await game.page.keyboard.press('Escape');
  await game.waitForScene('Level_screen');
  await game.close();
});
