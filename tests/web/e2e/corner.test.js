// The grown-ups' corner in a browser, reached with touches: the grown-ups
// button, the parental gate's sum, then a practice sheet that opens in a
// new tab.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { corner, gate, home } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

// With the clock held still a wrong answer brings back the same tiles, so
// the slots are tried in turn until the corner opens.
const STILL_CLOCK = new Date('2026-06-01T10:00:00Z');

test('the grown-ups button and the sum lead to the corner; a sheet opens in a new tab', async () => {
  const game = await GamePage.open(suite.browser);
  await game.page.clock.setFixedTime(STILL_CLOCK);
  const tabs = [];
  game.page.context().on('page', (tab) => tabs.push(tab));
  await game.start(suite.server.url + '?screen=' + home.name);
  await game.waitForScene(home.name);
  await game.play(home.busyMs);
  await game.screenshot('50_home_grownups_button');
  // The grown-ups button opens the gate after a 2 s hold.
  await game.drag(home.grownUps, home.grownUps, 2.3);
  await game.play(700);
  await game.screenshot('51_gate_for_grownups');
  for (let slot = 0; slot < gate.slots.length; ++slot) {
    await game.tap(...gate.slots[slot]);
    await game.play(1800);
    if ((await game.status()).scene === corner.name) break;
  }
  await game.waitForScene(corner.name);
  assert.equal(tabs.length, 0, 'the gate opened no page');
  await game.play(corner.busyMs);
  await game.screenshot('52_parents_corner');

  await game.tap(...corner.printLetter);
  await game.play(800);
  assert.equal(tabs.length, 1, 'one new tab');
  await tabs[0].waitForLoadState();
  assert.equal(tabs[0].url(), suite.server.url + 'assets/sheets/practice_1_a4.pdf');
  assert.ok(suite.server.requests.some((r) => r.path === '/assets/sheets/practice_1_a4.pdf'),
    'the sheet was fetched from the site');
  assert.equal((await game.status()).stage, 'running');
  await game.close();
});
