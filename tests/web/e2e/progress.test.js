// A child's progress through the page: the tracing painted to completion
// with a finger, the record in localStorage, the next control with its
// sound, and the record still there after a reload.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

const requested = (file) =>
  suite.server.requests.some((r) => decodeURIComponent(r.path) === '/assets/' + file);

test('tracing painted with a finger is recorded, survives a reload and leads on', async () => {
  const game = await GamePage.open(suite.browser);
  await game.start(suite.server.url + tracing.query);
  await game.waitForScene(tracing.name);
  // The controls wait a second; painting does not, but the child sees it then.
  await game.play(tracing.gateMs);
  await game.screenshot('10_tracing_letter_1');
  assert.equal(await game.settingsItem(), null, 'nothing recorded before tracing');

  await game.drag(tracing.capital, tracing.small, 0.8);
  await game.waitFor(() => /\nlevels11 1\n/.test(
    window.localStorage.getItem('brightpath-settings') || ''));
  await game.play(500);
  await game.screenshot('11_tracing_painted');

  assert.equal(requested('Other button.mp3'), false);
  await game.tap(...tracing.next);
  await game.waitFor(() => window.brightpathStatus.scene === 'phase_2_words');
  assert.ok(requested('Other button.mp3'), 'the next control clicked through Web Audio');

  await game.page.reload();
  await game.waitForStage('ready');
  assert.match(await game.settingsItem(), /\nlevels11 1\n/);
  await game.tapToStart();
  await game.waitForScene(tracing.name);
  await game.play(tracing.gateMs);
  // A second completion of a letter already done writes nothing new.
  const before = await game.settingsItem();
  await game.drag(tracing.capital, tracing.small, 0.6);
  await game.play(600);
  assert.equal(await game.settingsItem(), before);
  const problems = game.console.filter((line) => /pageerror|Aborted|asset /.test(line));
  assert.deepEqual(problems, []);
  await game.close();
});

// A reload cuts off the sounds still on their way: that is no missing asset.
test('a reload while a sound is on its way reports nothing missing', async () => {
  const pictureWords = { name: 'phase_2_words', query: '?screen=phase_2_words&letter=1&level=1' };
  const sound = '/assets/Tool Entry & Exit 1.mp3';
  suite.server.stalled.add(sound);
  try {
    const game = await GamePage.open(suite.browser);
    await game.start(suite.server.url + pictureWords.query);
    await game.waitForScene(pictureWords.name);
    const asked = () => suite.server.requests.some((r) => decodeURIComponent(r.path) === sound);
    for (let waited = 0; !asked() && waited < 10000; waited += 100) await game.play(100);
    assert.ok(asked(), 'the picture words screen asked for its entry sound');
    await game.page.reload();
    await game.waitForStage('ready');
    await game.tapToStart();
    await game.waitForStage('running');
    await game.play(500);
    const problems = game.console.filter((line) => /pageerror|Aborted|asset /.test(line));
    assert.deepEqual(problems, []);
    await game.close();
  } finally {
    suite.server.stalled.delete(sound);
  }
});
