// The home screen as the host tests reach it: open, past its busy start,
// and its parental gate opened (More games answers once its bounce is over;
// it has answered when its click sounds, so the page records Web Audio).
'use strict';

const { gate, home } = require('./screens');

async function openHome(game, siteUrl) {
  await game.start(siteUrl + '?screen=' + home.name);
  await game.waitForScene(home.name);
  await game.play(home.busyMs);
}

// The gate asks a sum whose numbers come from the clock's second: with the
// clock held still, a wrong answer brings back the same tiles and a second
// page gets them too. Resolves to the list of tabs the page opens from now.
const STILL_CLOCK = new Date('2026-06-01T10:00:00Z');

async function openGate(game, siteUrl) {
  await game.page.clock.setFixedTime(STILL_CLOCK);
  const tabs = [];
  game.page.context().on('page', (tab) => tabs.push(tab));
  await openHome(game, siteUrl);
  for (let attempt = 0; attempt < 6; ++attempt) {
    await game.tap(...home.moreGames);
    await game.play(700);
    if (await game.page.evaluate(() => window.webAudioRecord.started.some((s) => !s.loop))) break;
  }
  await game.play(500);
  return tabs;
}

// Tries the answer slots in turn until a tab opens; the slot, or -1.
async function answerGate(game, tabs) {
  for (let slot = 0; slot < gate.slots.length; ++slot) {
    await game.tap(...gate.slots[slot]);
    await game.play(1800);
    if (tabs.length > 0) return slot;
  }
  return -1;
}

module.exports = { answerGate, openGate, openHome };
