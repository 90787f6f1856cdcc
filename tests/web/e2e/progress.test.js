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
