// The corner's sounds and voice switches in a browser: each sets the gain of
// its own class of effects (plain effects, voices) under the effects volume,
// which the screens alone set, and each is kept across a reload.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { corner } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');
const { recordWebAudio } = require('../support/web_audio_record');

const suite = useBrowserAndServer();

const EFFECTS_VOLUME = 0;
const EFFECTS = 2;
const VOICES = 3;
const gainsOf = (record, made) => record.gains.filter(([m]) => m === made).map(([, v]) => v);

test('the sounds and voice switches each silence their own class, and are kept', async () => {
  const game = await GamePage.open(suite.browser, { init: recordWebAudio });
  await game.start(suite.server.url + '?screen=' + corner.name);
  await game.waitForScene(corner.name);
  await game.play(corner.busyMs);
  await game.tap(...corner.voice);
  await game.play(600);
  let record = await game.page.evaluate(() => window.webAudioRecord);
  assert.deepEqual(gainsOf(record, VOICES), [0], 'the voices silenced');
  assert.deepEqual(gainsOf(record, EFFECTS), [], 'the effects untouched');
  assert.ok(!gainsOf(record, EFFECTS_VOLUME).includes(0), 'the effects volume stays');

  await game.tap(...corner.effects);
  await game.play(600);
  record = await game.page.evaluate(() => window.webAudioRecord);
  assert.deepEqual(gainsOf(record, EFFECTS), [0], 'the effects silenced');
  assert.deepEqual(gainsOf(record, VOICES), [0], 'the voices still silent');

  // A later launch in the same profile: both off from the start.
  const again = await game.reopen();
  await again.start(suite.server.url + '?screen=' + corner.name);
  await again.waitForScene(corner.name);
  await again.play(corner.busyMs);
  record = await again.page.evaluate(() => window.webAudioRecord);
  assert.deepEqual(gainsOf(record, EFFECTS), [0]);
  assert.deepEqual(gainsOf(record, VOICES), [0]);
  await again.close();
});
