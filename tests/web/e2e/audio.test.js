// Sound through Web Audio as the home screen uses it: looping music on its
// own volume, effects on theirs, the sound button muting and unmuting the
// music, and each file fetched and decoded once however often it plays.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { home } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');
const { recordWebAudio } = require('../support/web_audio_record');

const suite = useBrowserAndServer();

const EFFECTS = 0;
const MUSIC = 1;
const lastGain = (record, bus) =>
  record.gains.filter(([made]) => made === bus).map(([, v]) => v).pop();

// The sound button ignores taps while it hops in its idle loop, so a child
// may have to tap again; so does the test, a few times at most.
async function tapSoundUntilMusicAt(game, volume) {
  let record;
  for (let attempt = 0; attempt < 6; ++attempt) {
    await game.tap(...home.sound);
    await game.play(700);
    record = await game.page.evaluate(() => window.webAudioRecord);
    if (lastGain(record, MUSIC) === volume) break;
  }
  return record;
}

test('music loops on its volume, the sound button mutes it, effects decode once', async () => {
  const game = await GamePage.open(suite.browser, { init: recordWebAudio });
  await game.start(suite.server.url + '?screen=' + home.name);
  await game.waitForScene(home.name);
  await game.waitFor(() => window.webAudioRecord.started.some((s) => s.loop));
  let record = await game.page.evaluate(() => window.webAudioRecord);
  assert.equal(lastGain(record, MUSIC), 0.2);
  assert.equal(lastGain(record, EFFECTS), 0.4);

  await game.play(home.busyMs);
  const clicksBefore = record.started.filter((s) => !s.loop).length;
  record = await tapSoundUntilMusicAt(game, 0);
  assert.equal(lastGain(record, MUSIC), 0, 'muted');
  const clicks = record.started.filter((s) => !s.loop).length;
  assert.ok(clicks > clicksBefore, 'the button clicked');

  record = await tapSoundUntilMusicAt(game, 0.2);
  assert.equal(lastGain(record, MUSIC), 0.2, 'unmuted');
  assert.ok(record.started.filter((s) => !s.loop).length > clicks, 'clicked again');
  assert.equal(record.started.filter((s) => s.loop).length, 1, 'the music never restarted');

  const fetches = suite.server.requests.filter((r) => r.path.endsWith('.mp3'))
    .map((r) => r.path);
  assert.deepEqual(fetches, [...new Set(fetches)], 'each sound fetched once');
  await game.close();
});
