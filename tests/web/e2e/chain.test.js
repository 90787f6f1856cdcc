// The screens a child walks through from the start: each one shown,
// photographed and left the way a child leaves it.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { home, intro, levelMap, picker, splash, tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');
const { traceLetterOne } = require('../support/tracing');

const suite = useBrowserAndServer();

test('from the splash through home, the intro, the level map and the letter picker to tracing; ' +
  'letter 2 opens after it', async () => {
  const game = await GamePage.open(suite.browser);
  await game.start(suite.server.url);
  await game.waitForScene(splash.name);
  await game.play(800);
  await game.screenshot('18_splash');
  await game.waitForScene(home.name, 4000);
  await game.play(home.busyMs);
  await game.screenshot('19_home');
  assert.ok(suite.server.requests.some((r) => r.path === '/assets/BG_MUSIC.mp3'),
    'the home screen started its music');
  await game.tap(...home.play);
  await game.waitForScene(intro.name);
  await game.play(2500);
  await game.screenshot('20_level_intro');
  await game.waitForScene(levelMap.name, intro.leavesAfterMs + 3000);
  // The web shows no ads: the intro's banner and full-screen requests come
  // to one line.
  const ads = game.console.filter((line) => line.startsWith('ads:'));
  assert.equal(ads.length, 1, ads.join('\n'));

  await game.play(levelMap.busyMs);
  await game.screenshot('21_level_map');
  await game.tap(...levelMap.level1);
  await game.waitForScene(picker.name);
  await game.play(picker.busyMs);
  await game.screenshot('22_letter_picker_letter_1_open');

  // Letter 2 is closed: a tap on it leaves the picker where it is.
  await game.tap(...picker.letter2);
  await game.play(1500);
  assert.equal((await game.status()).scene, picker.name);

  await game.tap(...picker.letter1);
  await game.waitForScene(tracing.name);
  await traceLetterOne(game);
  await game.play(500);
  await game.screenshot('23_tracing_letter_1_done');

  // Another visit: the picker reads the record and letter 2 is open.
  await game.page.goto(suite.server.url + '?screen=' + picker.name + '&level=1');
  await game.waitForStage('ready');
  await game.tapToStart();
  await game.waitForScene(picker.name);
  await game.play(picker.busyMs);
  await game.screenshot('24_letter_picker_letter_2_open');
  await game.tap(...picker.letter2);
  await game.waitForScene(tracing.name);
  await game.play(tracing.gateMs);
  await game.screenshot('25_tracing_letter_2');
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
