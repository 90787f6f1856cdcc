// Firefox ESR (Debian's) through puppeteer-core over WebDriver BiDi, in a
// window on a virtual display of its own: headless Firefox has no WebGL here.
// Touches are WebDriver touch actions. With `sound`, it plays to a silent
// sound server of its own, so that its sound context runs.
'use strict';

const fs = require('node:fs');
const puppeteer = require('puppeteer-core');
const { startDisplay } = require('./display');
const { startSoundServer } = require('./sound_server');

const FIREFOX = process.env.BRIGHTPATH_FIREFOX || '/usr/bin/firefox-esr';

async function launchFirefox({ sound = false } = {}) {
  if (!fs.existsSync(FIREFOX)) throw new Error(`no Firefox at ${FIREFOX}: run make deps`);
  const display = await startDisplay();
  let soundServer = null;
  let browser;
  try {
    soundServer = sound ? await startSoundServer() : null;
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      protocol: 'webDriverBiDi',
      headless: false,
      env: { ...process.env, DISPLAY: display.name,
        ...(soundServer ? { PULSE_SERVER: soundServer.address } : {}) },
      extraPrefsFirefox: {
        'dom.w3c_touch_events.enabled': 1,
        // The question persist() asks is answered yes unseen (Gecko's own
        // tests' switch), so a test sees what the page does with the answer.
        'dom.storageManager.prompt.testing': true,
        'dom.storageManager.prompt.testing.allow': true,
      },
    });
  } catch (error) {
    await soundServer?.stop();
    await display.stop();
    throw error;
  }
  return {
    name: 'Firefox ' + (await browser.version()),
    async newTab({ width, height, scale }) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      const tab = {
        console: [],
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (expression) => page.evaluate(expression),
        front: () => page.bringToFront(),
        async touch(points, stepMs) {
          await page.touchscreen.touchStart(points[0].x, points[0].y);
          for (const point of points.slice(1)) {
            await page.touchscreen.touchMove(point.x, point.y);
            await new Promise((resolve) => setTimeout(resolve, stepMs));
          }
          await page.touchscreen.touchEnd();
        },
        screenshot: () => page.screenshot(),
        close: () => page.close(),
      };
      page.on('console', (message) => tab.console.push(message.text()));
      page.on('pageerror', (error) => tab.console.push('pageerror: ' + error.message));
      return tab;
    },
    async close() {
      try {
        await browser.close();
      } finally {
        await soundServer?.stop();
        await display.stop();
      }
    },
  };
}

module.exports = { launchFirefox };
