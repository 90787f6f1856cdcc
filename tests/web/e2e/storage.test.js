// The settings store when localStorage is full, blocked or holds a damaged
// record: the game stays playable and says so in one console line.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');
const { openSeeded: seeded, settingsText } = require('../support/settings_item');

const suite = useBrowserAndServer();

async function traceLetterAndGoOn(game) {
  await game.start(suite.server.url + tracing.query);
  await game.waitForScene(tracing.name);
  await game.play(tracing.gateMs);
  await game.drag(tracing.capital, tracing.small, 0.6);
  await game.play(600);
  await game.tap(...tracing.next);
  await game.waitForScene('phase_2_words');
}

const settingsLines = (game) => game.console.filter((line) => line.startsWith('settings:'));

test('a full localStorage: the game plays on, one console line', async () => {
  const game = await GamePage.open(suite.browser, {
    init: () => {
      Storage.prototype.setItem = function () {
        throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      };
    },
  });
  await traceLetterAndGoOn(game);
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /QuotaExceededError/);
  assert.equal(game.console.filter((l) => /pageerror|Aborted/.test(l)).length, 0);
  await game.close();
});

test('a blocked localStorage: the game plays on, one console line', async () => {
  const game = await GamePage.open(suite.browser, {
    init: () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('access is denied', 'SecurityError');
        },
      });
    },
  });
  await traceLetterAndGoOn(game);
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /SecurityError/);
  assert.equal(game.console.filter((l) => /pageerror|Aborted/.test(l)).length, 0);
  await game.close();
});

const openSeeded = (items, options) => seeded(suite.browser, items, options);

test('an item that cannot be read is never written over', async () => {
  const stored = settingsText(['levels11', ['levels12', 2], 'levels21', 'levels31']);
  // Reads of the game's item fail; writes work.
  const game = await openSeeded({ 'brightpath-settings': stored }, { failReads: true });
  await traceLetterAndGoOn(game);
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /UnknownError.*progress is kept only while this page is open/);
  const item = await game.page.evaluate(() => {
    window.testReadsWork = true;
    return localStorage.getItem('brightpath-settings');
  });
  assert.equal(item, stored, 'the four records are still there');
  await game.close();
});

test('a damaged record: its good records kept, an exact copy aside, a good one written', async () => {
  const damaged = 'brightpath-settings 1\r\nlevels11 1\r\nlevels11 1\r\nlevels21 99999999999\r\n';
  const game = await openSeeded({ 'brightpath-settings': damaged });
  await traceLetterAndGoOn(game);
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /damaged .*repeats levels11.*value out of range.*levels21.*kept them as brightpath-settings\.damaged-1 and went on with its 1 good records/);
  const [item, copy] = await game.page.evaluate(() => [
    localStorage.getItem('brightpath-settings'),
    localStorage.getItem('brightpath-settings.damaged-1'),
  ]);
  assert.equal(item, settingsText(['levels11']));
  assert.equal(JSON.parse(copy).text, damaged);
  await game.close();
});

test('kept copies are exact and bounded, the oldest dropped first', async () => {
  const strange = 'brightpath-settings 1\nlevels11 1\n\0 cut \ud800 lone \udc00 surrogates \ud83d\ude00\n';
  const game = await openSeeded({
    'brightpath-settings': strange,
    'brightpath-settings.damaged-1': 'oldest',
    'brightpath-settings.damaged-2': 'older',
    'brightpath-settings.damaged-3': 'old',
  });
  await game.start(suite.server.url + tracing.query);
  const items = await game.page.evaluate(() => {
    const found = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const name = localStorage.key(i);
      if (name.startsWith('brightpath-settings.damaged-')) found[name] = localStorage.getItem(name);
    }
    return found;
  });
  assert.deepEqual(Object.keys(items).sort(), [
    'brightpath-settings.damaged-2', 'brightpath-settings.damaged-3', 'brightpath-settings.damaged-4',
  ]);
  const kept = JSON.parse(items['brightpath-settings.damaged-4']);
  assert.equal(kept.text, strange);
  assert.equal(kept.length, strange.length);
  assert.match(settingsLines(game)[0], /damaged .*; kept them as brightpath-settings\.damaged-4 and went on with its 1 good records/);
  await game.close();
});

test('a damaged item of megabytes is kept in part, and says so', async () => {
  const huge = 'brightpath-settings 1\nlevels11 1\n' + 'x'.repeat(3 * 1024 * 1024);
  const game = await openSeeded({ 'brightpath-settings': huge });
  await game.start(suite.server.url + tracing.query);
  const copy = await game.page.evaluate(() => localStorage.getItem('brightpath-settings.damaged-1'));
  const kept = JSON.parse(copy);
  assert.equal(kept.length, huge.length);
  assert.equal(kept.text, huge.slice(0, 64 * 1024));
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.ok(lines[0].includes(`(its first 65536 of ${huge.length} characters) and went on with its 1 good records`),
    lines[0]);
  await game.close();
});

test('two tabs keep each other\'s records', async () => {
  const first = await openSeeded({ 'brightpath-settings': settingsText(['levels11']) });
  await first.start(suite.server.url + '?screen=phase_1_tracing&letter=3&level=1');
  await first.waitForScene(tracing.name);
  const second = await first.newTab();
  await second.start(suite.server.url + '?screen=phase_1_tracing&letter=2&level=1');
  await second.waitForScene(tracing.name);

  for (const tab of [second, first]) {
    await tab.page.bringToFront();
    await tab.play(tracing.gateMs);
    await tab.drag(tracing.capital, tracing.small, 0.6);
    await tab.play(600);
  }
  assert.equal(await first.settingsItem(), settingsText(['levels11', 'levels21', 'levels31']));
  assert.equal(settingsLines(first).length + settingsLines(second).length, 0);
  // The history of play keeps its own item, which the tabs share the same way.
  const history = await first.page.evaluate(() => window.localStorage.getItem('brightpath-history'));
  assert.match(history, /\nfirst21 \d+\n/);
  assert.match(history, /\nfirst31 \d+\n/);
  await second.close();
  await first.close();
});
