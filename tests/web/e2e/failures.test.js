// When the page cannot start the game it says so in words a parent reads,
// instead of a blank or frozen screen.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

test('a site without its asset list shows why the game cannot start', async () => {
  const game = await GamePage.open(suite.browser);
  await game.page.route('**/assets/manifest.json', (route) => route.fulfill({ status: 404 }));
  await game.goto(suite.server.url);
  await game.waitForStage('failed');
  assert.match(await game.page.textContent('#failed-reason'),
    /could not start: assets\/manifest\.json: HTTP 404/);
  await game.close();
});

test('a browser without WebGL is told so after the tap', async () => {
  const browser = await launch(['--disable-webgl']);
  try {
    const game = await GamePage.open(browser);
    await game.goto(suite.server.url);
    await game.waitForStage('ready');
    await game.tapToStart();
    await game.waitForStage('failed');
    assert.match(await game.page.textContent('#failed-reason'),
      /cannot start in this browser: WebGL is not available/);
    assert.ok(await game.page.isVisible('#failed'));
    await game.screenshot('40_no_webgl');
  } finally {
    await browser.close();
  }
});
