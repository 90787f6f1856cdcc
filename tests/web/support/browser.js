// Headless Chromium through playwright-core, and the game as a child meets
// it: finger taps and drags (real touch events) at design coordinates
// (1024 x 768, origin bottom-left), and the page's status.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

// Chromium from BRIGHTPATH_CHROMIUM, or the first on PATH.
function chromiumPath() {
  if (process.env.BRIGHTPATH_CHROMIUM) return process.env.BRIGHTPATH_CHROMIUM;
  const names = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium found: install it or set BRIGHTPATH_CHROMIUM');
}

// This machine's network is closed: Chromium's own background traffic is
// switched off. Playwright adds --headless, --no-sandbox and a fresh profile.
const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--autoplay-policy=user-gesture-required',
];

function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [...extraArgs, ...CHROMIUM_ARGS],
  });
}

const DESIGN = { width: 1024, height: 768 };

function screenshotFolder() {
  const folder = process.env.BRIGHTPATH_WEB_SCREENSHOTS ||
    path.resolve(__dirname, '..', '..', '..', 'build-web', 'screenshots');
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.console = [];
    page.on('console', (message) => this.console.push(message.text()));
    page.on('pageerror', (error) => this.console.push('pageerror: ' + error.message));
  }

  // A phone-like page: touch screen, `scale` device pixels per CSS pixel.
  // `init` runs in every page of its profile before the page's own scripts,
  // with `initArg`. The service worker is off unless `offline` (it would
  // fetch the whole game in the background, which tests of other things do
  // not want).
  static async open(browser,
    { width = 1024, height = 768, scale = 1, init, initArg, offline = false } = {}) {
    const context = await browser.newContext({
      viewport: { width, height },
      deviceScaleFactor: scale,
      hasTouch: true,
      isMobile: false,
      serviceWorkers: offline ? 'allow' : 'block',
    });
    if (init) await context.addInitScript(init, initArg);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return new GamePage(page, cdp);
  }

  // Another page in the same browser profile: a later launch of the game.
  async reopen() {
    const context = this.page.context();
    await this.page.close();
    const page = await context.newPage();
    return new GamePage(page, await context.newCDPSession(page));
  }

  async goto(url) {
    await this.page.goto(url);
  }

  status() {
    return this.page.evaluate(() => window.brightpathStatus);
  }

  async waitFor(predicateSource, arg, timeout = 15000) {
    await this.page.waitForFunction(predicateSource, arg, { timeout, polling: 50 });
  }

  async waitForStage(stage) {
    await this.waitFor((s) => window.brightpathStatus && window.brightpathStatus.stage === s, stage);
  }

  async waitForScene(name, timeout) {
    await this.waitFor((n) => window.brightpathStatus && window.brightpathStatus.scene === n,
      name, timeout);
  }

  // Waits until the game has drawn `count` more frames.
  async waitFrames(count) {
    const start = (await this.status()).frames || 0;
    await this.waitFor((n) => (window.brightpathStatus.frames || 0) >= n, start + count);
  }

  // Waits until the game's own clock has run `ms` further: on a busy machine
  // its frames come slower than the wall clock's.
  async play(ms) {
    const start = (await this.status()).gameSeconds || 0;
    await this.waitFor((until) => (window.brightpathStatus.gameSeconds || 0) >= until,
      start + ms / 1000, 15000 + 4 * ms);
  }

  // Design units to CSS pixels of the full-window canvas (exact fit).
  async toPage(x, y) {
    const size = await this.page.evaluate(() => [window.innerWidth, window.innerHeight]);
    return { x: (x * size[0]) / DESIGN.width, y: size[1] - (y * size[1]) / DESIGN.height };
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  async tap(x, y) {
    const at = await this.toPage(x, y);
    await this.touch('touchStart', [{ x: at.x, y: at.y, id: 1 }]);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
  }

  // A finger drag in a straight line over about `seconds`, a move a frame;
  // with `keepDown` the finger stays on the screen at its end.
  async drag(from, to, seconds, { keepDown = false } = {}) {
    const steps = Math.max(2, Math.round(seconds * 60));
    const start = await this.toPage(from[0], from[1]);
    const end = await this.toPage(to[0], to[1]);
    await this.touch('touchStart', [{ x: start.x, y: start.y, id: 1 }]);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      const x = start.x + (end.x - start.x) * t;
      const y = start.y + (end.y - start.y) * t;
      await this.touch('touchMove', [{ x, y, id: 1 }]);
      await this.page.waitForTimeout(1000 / 60);
    }
    if (!keepDown) await this.touch('touchEnd', []);
  }

  // The same drag with a mouse (pointer 'mouse') or a pen (pointer 'pen').
  async pointerDrag(pointerType, from, to, seconds) {
    const steps = Math.max(2, Math.round(seconds * 60));
    const start = await this.toPage(from[0], from[1]);
    const end = await this.toPage(to[0], to[1]);
    const send = (type, x, y, buttons) => this.cdp.send('Input.dispatchMouseEvent', {
      type, x, y, button: 'left', buttons, clickCount: 1, pointerType,
    });
    await send('mousePressed', start.x, start.y, 1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await send('mouseMoved', start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 1);
      await this.page.waitForTimeout(1000 / 60);
    }
    await send('mouseReleased', end.x, end.y, 0);
  }

  // Opens the page, waits for its files and taps to start the game.
  async start(url) {
    await this.goto(url);
    await this.waitForStage('ready');
    await this.tapToStart();
    await this.waitForStage('running');
  }

  // The tap that starts the game from the start screen.
  async tapToStart() {
    const size = await this.page.evaluate(() => [window.innerWidth, window.innerHeight]);
    await this.touch('touchStart', [{ x: size[0] / 2, y: size[1] / 2, id: 1 }]);
    await this.touch('touchEnd', []);
  }

  async screenshot(name) {
    const file = path.join(screenshotFolder(), name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }

  // Another tab of the same browser profile (the same localStorage).
  async newTab() {
    const page = await this.page.context().newPage();
    return new GamePage(page, await this.page.context().newCDPSession(page));
  }

  settingsItem() {
    return this.page.evaluate(() => window.localStorage.getItem('brightpath-settings'));
  }

  async close() {
    await this.page.context().close();
  }
}

// The game as an installed app opens it: its own window without the
// browser's bars (display-mode standalone), in a profile of its own (kept
// until close, so the service worker and storage last between launches).
async function launchInstalled(url, { width = 1024, height = 768, init } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brightpath-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    args: [...CHROMIUM_ARGS, '--app=' + url],
    viewport: { width, height },
    hasTouch: true,
  });
  if (init) await context.addInitScript(init);
  const page = context.pages()[0] || (await context.newPage());
  const game = new GamePage(page, await context.newCDPSession(page));
  const close = game.close.bind(game);
  game.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return game;
}

module.exports = { launch, launchInstalled, GamePage, DESIGN };
