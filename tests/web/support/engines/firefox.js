// Firefox ESR (Debian's) through puppeteer-core over WebDriver BiDi, in a
// window on a virtual display of its own: headless Firefox has no WebGL here.
// Touches are WebDriver touch actions. With `sound`, it plays to a silent
// sound server of its own, so that its sound context runs.
'use strict';

const fs = require('node:fs');
const puppeteer = require('puppeteer-core');
const { startDisplay } = require('./display');
const { pageTab } = require('./page_tab');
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
      return pageTab(page, {
        start: (point) => page.touchscreen.touchStart(point.x, point.y),
        move: (point) => page.touchscreen.touchMove(point.x, point.y),
        end: () => page.touchscreen.touchEnd(),
      }, (ms) => new Promise((resolve) => setTimeout(resolve, ms)));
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
