// The content packs in the browser: the first visit plays the browser's
// language where the game has it, and the page keeps for offline play only
// the played pack's own files; a later choice fetches that pack's and then
// plays offline too.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { waitUntilOffline } = require('../support/offline');
const { startServer } = require('../support/server');

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// An init script: the browser speaks `list`, the most wanted first.
function speak(list) {
  Object.defineProperty(navigator, 'languages', { get: () => list });
  Object.defineProperty(navigator, 'language', { get: () => list[0] });
}

async function played(game) {
  await game.waitFor(() => window.brightpathStatus && window.brightpathStatus.language);
  return (await game.status()).language;
}

test('the first visit follows the browser language where a pack matches it', async () => {
  const server = await startServer();
  try {
    for (const [languages, pack] of [[['it-CH', 'de'], 'it-IT'], [['en-GB'], 'en-GB'],
      [['fr-FR', 'de-DE'], 'en-US']]) {
      const game = await GamePage.open(browser, { init: speak, initArg: languages });
      try {
        await game.start(server.url);
        assert.equal(await played(game), pack, languages.join());
      } finally {
        await game.close();
      }
    }
  } finally {
    await server.close();
  }
});

test('offline play keeps the played pack alone, and a later choice fetches its own',
  async () => {
    const server = await startServer();
    let game = await GamePage.open(browser, { offline: true, init: speak, initArg: ['en-US'] });
    const fetched = (folder) => server.requests.filter((r) => r.path.includes('/assets/' + folder));
    try {
      await game.start(server.url);
      assert.equal(await played(game), 'en-US');
      await waitUntilOffline(game);
      assert.deepEqual(fetched('it-IT/').map((r) => r.path), []);
      const manifest = await game.page.evaluate(
        async () => (await fetch('assets/manifest.json')).json());
      const italian = manifest.packs['it-IT'];
      assert.ok(italian.some((name) => name.endsWith('.mp3')), 'the Italian clips are listed');
      assert.ok(italian.some((name) => name.startsWith('atlas/')), 'and their pictures\' pages');

      // The same profile, now asked for Italian: its files come, then it is ready again.
      game = await game.reopen();
      await game.start(server.url + '?language=it-IT');
      assert.equal(await played(game), 'it-IT');
      await waitUntilOffline(game);
      const got = new Set(fetched('').map((r) => new URL(r.path, server.url).pathname));
      for (const name of italian) {
        assert.ok(got.has(new URL('assets/' + name, server.url).pathname), name + ' fetched');
      }
      // Ready means kept: every file of the pack is in the service worker's cache.
      const unkept = await game.page.evaluate(async (names) => {
        const kept = await Promise.all(names.map((name) => caches.match(
          'assets/' + name.split('/').map(encodeURIComponent).join('/'))));
        return names.filter((name, i) => !kept[i]);
      }, italian);
      assert.deepEqual(unkept, []);
      assert.equal(await game.page.textContent('#offline'), 'Ready to play offline');
    } finally {
      await game.close();
      await server.close();
    }
  });
