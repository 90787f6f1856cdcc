// The settings store when localStorage is full, blocked or holds a damaged
// record: the game stays playable and says so in one console line.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');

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

test('a damaged record is kept aside and a good one written', async () => {
  const game = await GamePage.open(suite.browser, {
    init: () => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('brightpath-settings', 'brightpath-settings 1\nlevels11 1\n');
      }
    },
  });
  await traceLetterAndGoOn(game);
  const lines = settingsLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /damaged/);
  const items = await game.page.evaluate(() => [
    localStorage.getItem('brightpath-settings'),
    localStorage.getItem('brightpath-settings.damaged'),
  ]);
  assert.match(items[0], /^brightpath-settings 1\nlevels11 1\nend 1 [0-9a-f]{8}\n$/);
  assert.equal(items[1], 'brightpath-settings 1\nlevels11 1\n');
  await game.close();
});
