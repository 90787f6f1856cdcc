// When the page cannot start the game it says so in words a parent reads,
// instead of a blank or frozen screen.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

test('a site without its asset list shows why the game cannot start', async () => {
  const game = await GamePage.open(suite.browser);
  await game.page.route('**/assets/manifest.json', (route) => route.fulfill({ status: 404 }));
  await game.goto(suite.server.url);
  await game.waitForStage('failed');
  assert.match(await game.page.textContent('#failed-reason'),
    /could not start: assets\/manifest\.json: HTTP 404/);
  await game.close();
});

test('a browser without WebGL is told so before the tap, with what to do instead', async () => {
  const browser = await launch(['--disable-webgl']);
  try {
    const game = await GamePage.open(browser);
    const before = suite.server.requests.length;
    await game.goto(suite.server.url);
    await game.waitForStage('failed');
    const words = await game.page.textContent('#failed-reason');
    assert.match(words, /cannot start in this browser: it cannot draw the game's pictures \(WebGL is missing or switched off\)/);
    // Chromium is told where its setting is, and pointed at other browsers.
    assert.match(words, /In Chrome, turn on "Use graphics acceleration when available"/);
    assert.match(words, /or open the game in Firefox, Edge or Safari\.$/);
    assert.ok(await game.page.isVisible('#failed'));
    // This visit's requests only: the other tests share the server.
    const visit = suite.server.requests.slice(before);
    assert.ok(visit.some((r) => r.path === '/'), 'the page was served');
    assert.ok(!visit.some((r) => /\.wasm$|\/brightpath\.js$|\/assets\//.test(r.path)),
      'nothing of the game loaded');
    await game.screenshot('40_no_webgl');
  } finally {
    await browser.close();
  }
});

test('a Firefox without WebGL is not told to get Firefox', async () => {
  const browser = await launch(['--disable-webgl']);
  try {
    const game = await GamePage.open(browser);
    await game.page.context().addInitScript(() => {
      Object.defineProperty(navigator, 'userAgent', {
        get: () => 'Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0',
      });
    });
    await game.goto(suite.server.url);
    await game.waitForStage('failed');
    const words = await game.page.textContent('#failed-reason');
    assert.match(words, /In Firefox, turn on "Use hardware acceleration when available"/);
    assert.match(words, /or open the game in Chrome, Edge or Safari\.$/);
    assert.doesNotMatch(words, /(recent|newer|another|open the game in)[^.]*Firefox/);
  } finally {
    await browser.close();
  }
});

// A site that shows the game inside a sandboxed frame: without
// allow-same-origin the page may neither fetch its files nor keep progress,
// without allow-scripts it runs nothing at all. Either way the frame says why.
test('a page inside a sandboxed frame says why it cannot start', async () => {
  const cases = [
    { sandbox: 'allow-scripts', shown: '#failed-reason',
      words: /^Brightpath cannot start inside this frame: .* keep a child's progress\. Open the game in a tab of its own: http:\/\/127\.0\.0\.1:\d+\/$/ },
    { sandbox: '', shown: '#no-scripts',
      words: /Brightpath cannot start here: this page is not allowed to run the game\.\s+If it is shown inside another page, open the game in a tab of its own/ },
  ];
  for (const c of cases) {
    const framing = `/framed-${c.sandbox || 'nothing'}.html`;
    suite.server.overrides[framing] = '<!doctype html><iframe sandbox="' + c.sandbox +
      '" src="/" width="1024" height="768"></iframe>';
    const game = await GamePage.open(suite.browser);
    try {
      const before = suite.server.requests.length;
      await game.page.goto(suite.server.url + framing.slice(1));
      const frame = game.page.frames().find((f) => f !== game.page.mainFrame());
      assert.ok(frame, c.sandbox);
      await frame.waitForSelector(c.shown, { state: 'visible', timeout: 10000 });
      assert.match((await frame.textContent(c.shown)).trim(), c.words, c.sandbox);
      const visit = suite.server.requests.slice(before);
      assert.ok(!visit.some((r) => /\.wasm$|\/assets\//.test(r.path)), 'nothing of the game loaded');
      await game.screenshot(`41_framed_${c.sandbox || 'nothing'}`);
    } finally {
      delete suite.server.overrides[framing];
      await game.close();
    }
  }
});
