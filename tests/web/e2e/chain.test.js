// The screens a child walks through, as far as this build has them: each
// one shown, photographed and left the way a child leaves it.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

test('the level intro shows, asks for no ad and goes on to the level map', async () => {
  const game = await GamePage.open(suite.browser);
  await game.start(suite.server.url + '?screen=SplashScreenForLevel');
  await game.waitForScene('SplashScreenForLevel');
  await game.page.waitForTimeout(2500);
  await game.screenshot('20_level_intro');
  await game.waitForScene('Level_screen', 8000);
  // The web shows no ads: the intro's banner and full-screen requests come
  // to one line.
  const ads = game.console.filter((line) => line.startsWith('ads:'));
  assert.equal(ads.length, 1, ads.join('\n'));
  await game.close();
});

test('a page address naming no real screen starts the game from its beginning', async () => {
  const plain = await GamePage.open(suite.browser);
  await plain.start(suite.server.url);
  await plain.waitFrames(1);
  const first = (await plain.status()).scene;
  await plain.close();

  const game = await GamePage.open(suite.browser);
  await game.start(suite.server.url + '?screen=../../etc&letter=99');
  await game.waitFrames(1);
  assert.equal((await game.status()).scene, first);
  assert.ok(game.console.some((line) => /bad value for --screen/.test(line)));
  await game.close();
});
