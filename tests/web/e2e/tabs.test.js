// Two tabs of the game on one profile's store: saves made together both
// last, and a reset in the grown-ups' corner of one tab holds while the
// other plays on.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { corner, tracing } = require('../support/screens');
const { openSeeded, settingsText } = require('../support/settings_item');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

const tracingOf = (letter) => `?screen=${tracing.name}&letter=${letter}&level=1`;
// The store's own lines and any page error.
const settingsLines = (game) =>
  game.console.filter((line) => /^settings:|pageerror|Aborted/.test(line));

// Waits (a few seconds at most) until the item is `wanted`; the item then.
async function itemBecomes(game, wanted) {
  try {
    await game.waitFor((text) => localStorage.getItem('brightpath-settings') === text, wanted, 5000);
  } catch {
    // compared below
  }
  return game.settingsItem();
}

test('two tabs saving within the same moment both keep their records', async () => {
  const first = await openSeeded(suite.browser, { 'brightpath-settings': settingsText(['levels11']) });
  await first.start(suite.server.url + tracingOf(3));
  const second = await first.newTab();
  await second.start(suite.server.url + tracingOf(2));
  const tabs = [first, second];
  for (const tab of tabs) await tab.waitForScene(tracing.name);
  assert.deepEqual(await Promise.all(tabs.map((tab) => tab.page.evaluate(
    () => [document.hidden, typeof navigator.locks.request]))),
  [[false, 'function'], [false, 'function']], 'both tabs run, with Web Locks');
  await Promise.all(tabs.map((tab) => tab.play(tracing.gateMs)));

  // A stroke from the capital to halfway to the small letter in each tab,
  // the finger kept down; then the move into the small letter, which
  // completes the tracing and saves, in both tabs at once: their saves come
  // within a frame of each other.
  const halfway = [(tracing.capital[0] + tracing.small[0]) / 2, tracing.capital[1]];
  for (const tab of tabs) await tab.drag(tracing.capital, halfway, 0.3, { keepDown: true });
  const ends = await Promise.all(tabs.map((tab) => tab.toPage(...tracing.small)));
  await Promise.all(tabs.map((tab, i) => tab.touch('touchMove', [{ ...ends[i], id: 1 }])));
  await Promise.all(tabs.map((tab) => tab.touch('touchEnd', [])));
  const wanted = settingsText(['levels11', 'levels21', 'levels31']);
  assert.equal(await itemBecomes(first, wanted), wanted);
  assert.equal(await second.settingsItem(), wanted);
  assert.deepEqual([...settingsLines(first), ...settingsLines(second)], []);
  await second.close();
  await first.close();
});

// What a tab with a stale view of the item writes when it saves just after
// this one: its own record without this tab's. The game's tab hears of it
// and writes its record again.
test('a tab whose record another tab\'s save lost writes it again', async () => {
  const game = await openSeeded(suite.browser, { 'brightpath-settings': settingsText(['levels11']) });
  await game.start(suite.server.url + tracingOf(3));
  await game.waitForScene(tracing.name);
  await game.play(tracing.gateMs);
  await game.drag(tracing.capital, tracing.small, 0.6);
  const saved = settingsText(['levels11', 'levels31']);
  assert.equal(await itemBecomes(game, saved), saved);

  const stale = await game.newTab();
  await stale.goto(suite.server.url + '/no-such-page');
  await stale.page.evaluate((text) => localStorage.setItem('brightpath-settings', text),
    settingsText(['levels11', 'levels21']));
  const wanted = settingsText(['levels11', 'levels21', 'levels31']);
  assert.equal(await itemBecomes(game, wanted), wanted);
  assert.deepEqual(settingsLines(game), []);
  await game.close();
});

test('a reset in one tab holds while the other tab plays on', async () => {
  const before = settingsText(['levels11', ['levels12', 2], 'levels21', 'levels41']);
  const playing = await openSeeded(suite.browser, { 'brightpath-settings': before });
  await playing.start(suite.server.url + tracingOf(3));
  await playing.waitForScene(tracing.name);

  // The grown-ups' corner in another tab: the reset held for 2 s.
  const resetting = await playing.newTab();
  await resetting.start(suite.server.url + '?screen=' + corner.name);
  await resetting.waitForScene(corner.name);
  await resetting.play(corner.busyMs);
  const at = await resetting.toPage(...corner.reset);
  await resetting.touch('touchStart', [{ x: at.x, y: at.y, id: 1 }]);
  await resetting.play(2300);
  await resetting.touch('touchEnd', []);
  const afterReset = settingsText([['progressGeneration', 1]]);
  assert.equal(await itemBecomes(resetting, afterReset), afterReset);

  // The child completes letter 3's tracing in the first tab.
  await playing.page.bringToFront();
  await playing.play(tracing.gateMs);
  await playing.drag(tracing.capital, tracing.small, 0.6);
  const wanted = settingsText(['levels31', ['progressGeneration', 1]]);
  assert.equal(await itemBecomes(playing, wanted), wanted);
  assert.deepEqual([...settingsLines(playing), ...settingsLines(resetting)], []);
  await resetting.close();
  await playing.close();
});
