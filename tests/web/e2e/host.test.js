// The host app's methods in a browser: the home screen's back key asks the
// browser's own quit question, Yes shows the goodbye screen; the parental
// gate's right answer opens the configured more-apps page in a new tab,
// and nothing without one.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { gate, home } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');
const { recordWebAudio } = require('../support/web_audio_record');

const suite = useBrowserAndServer();

async function openHome(game) {
  await game.start(suite.server.url + '?screen=' + home.name);
  await game.waitForScene(home.name);
  await game.play(home.busyMs);
}

test('the back key on home asks to quit; No plays on, Yes says goodbye', async () => {
  const game = await GamePage.open(suite.browser);
  await openHome(game);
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

// The gate asks a sum whose numbers come from the clock's second: with the
// clock held still, a wrong answer brings back the same tiles and a second
// page gets them too. The slots are tried in turn until the page opens.
const STILL_CLOCK = new Date('2026-06-01T10:00:00Z');

// More games ignores taps while it hops in its idle loop; it has answered
// when its click sounds.
async function openGate(game) {
  await game.page.clock.setFixedTime(STILL_CLOCK);
  const tabs = [];
  game.page.context().on('page', (tab) => tabs.push(tab));
  await openHome(game);
  for (let attempt = 0; attempt < 6; ++attempt) {
    await game.tap(...home.moreGames);
    await game.play(700);
    if (await game.page.evaluate(() => window.webAudioRecord.started.some((s) => !s.loop))) break;
  }
  await game.play(500);
  return tabs;
}

test('the right answer at the gate opens the more-apps page in a new tab; ' +
  'without an address it opens nothing', async () => {
  const address = suite.server.url + 'more-apps.html';
  suite.server.overrides['/config.json'] = JSON.stringify({ moreAppsUrl: address });
  suite.server.overrides['/more-apps.html'] = '<!doctype html><title>More apps</title>';
  let game = await GamePage.open(suite.browser, { init: recordWebAudio });
  let tabs = await openGate(game);
  await game.screenshot('31_parental_gate');
  let right = -1;
  for (let slot = 0; slot < gate.slots.length && right < 0; ++slot) {
    await game.tap(...gate.slots[slot]);
    await game.play(1800);
    if (tabs.length > 0) right = slot;
  }
  assert.ok(right >= 0, 'a slot held the right answer');
  assert.equal(tabs.length, 1, 'one new tab');
  await tabs[0].waitForLoadState();
  assert.equal(tabs[0].url(), address);
  assert.equal((await game.status()).stage, 'running');
  await game.close();
  delete suite.server.overrides['/config.json'];

  game = await GamePage.open(suite.browser, { init: recordWebAudio });
  tabs = await openGate(game);
  await game.tap(...gate.slots[right]);
  await game.play(1800);
  assert.equal(tabs.length, 0);
  // The gate took the answer and closed: Play answers again.
  await game.tap(...home.play);
  await game.waitForScene('SplashScreenForLevel');
  await game.close();
});
