// The page's life around the game: hidden and shown again, and Escape as
// the back key.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { launch, GamePage } = require('../support/browser');
const { startServer } = require('../support/server');

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function startTracing(game) {
  await game.goto(server.url);
  await game.waitForStage('ready');
  await game.tapToStart();
  await game.waitForScene('phase_1_tracing');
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
  const game = await GamePage.open(browser);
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

test('Escape is the back key', async () => {
  const game = await GamePage.open(browser);
  await startTracing(game);
  await game.page.waitForTimeout(1300);
  await game.page.keyboard.press('Escape');
  await game.waitForScene('Level_screen');
  await game.close();
});
