// The host app's methods in a browser: the home screen's back key asks the
// browser's own quit question, Yes shows the goodbye screen; the parental
// gate's right answer opens the configured more-apps page in a new tab,
// and nothing without one.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { gate, home } = require('../support/screens');
const { answerGate, openGate, openHome } = require('../support/home');
const { useBrowserAndServer } = require('../support/suite');
const { recordWebAudio } = require('../support/web_audio_record');

const suite = useBrowserAndServer();

test('the back key on home asks to quit; No plays on, Yes says goodbye', async () => {
  const game = await GamePage.open(suite.browser);
  await openHome(game, suite.server.url);
  const questions = [];
  let answer = false;
  game.page.on('dialog', (dialog) => {
    questions.push(dialog.type() + ': ' + dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });

  await game.page.keyboard.press('Escape');
  await game.waitFrames(10);
  assert.deepEqual(questions, ['confirm: Quit Brightpath?']);
  assert.equal((await game.status()).stage, 'running');

  answer = true;
  await game.page.keyboard.press('Escape');
  await game.waitForStage('goodbye');
  assert.ok(await game.page.isVisible('#goodbye'));
  assert.ok(await game.page.isHidden('#canvas'));
  const frames = (await game.status()).frames;
  await game.page.waitForTimeout(300);
  assert.equal((await game.status()).frames, frames, 'the game has stopped');
  assert.equal(await game.page.evaluate(() => window.Module.audioContext.state), 'suspended');
  await game.screenshot('30_goodbye');

  // The goodbye screen's button plays again.
  await game.page.click('#again', { force: true });
  await game.waitForStage('ready');
  await game.close();
});

test('the right answer at the gate opens the more-apps page in a new tab; ' +
  'without an address it opens nothing', async () => {
  const address = suite.server.url + 'more-apps.html';
  suite.server.overrides['/config.json'] = JSON.stringify({ moreAppsUrl: address });
  suite.server.overrides['/more-apps.html'] = '<!doctype html><title>More apps</title>';
  let game = await GamePage.open(suite.browser, { init: recordWebAudio });
  let tabs = await openGate(game, suite.server.url);
  await game.screenshot('31_parental_gate');
  const right = await answerGate(game, tabs);
  assert.ok(right >= 0, 'a slot held the right answer');
  assert.equal(tabs.length, 1, 'one new tab');
  await tabs[0].waitForLoadState();
  assert.equal(tabs[0].url(), address);
  assert.equal((await game.status()).stage, 'running');
  await game.close();
  delete suite.server.overrides['/config.json'];

  game = await GamePage.open(suite.browser, { init: recordWebAudio });
  tabs = await openGate(game, suite.server.url);
  await game.tap(...gate.slots[right]);
  await game.play(1800);
  assert.equal(tabs.length, 0);
  // The gate took the answer and closed: Play answers again.
  await game.tap(...home.play);
  await game.waitForScene('SplashScreenForLevel');
  await game.close();
});
