// Chromium (Debian's) through playwright-core, headless, touches through
// the DevTools protocol: the same tab interface as the other engines.
'use strict';

const { launch } = require('../browser');
const { pageTab } = require('./page_tab');

async function launchChromium() {
  const browser = await launch();
  let context = null;
  return {
    name: 'Chromium ' + browser.version(),
    async newTab({ width, height, scale }) {
      // One profile: a later tab shares the first one's storage and worker.
      context = context || await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true,
      });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
      return pageTab(page, {
        start: (point) => touch('touchStart', [point]),
        move: (point) => touch('touchMove', [point]),
        end: () => touch('touchEnd', []),
      }, (ms) => page.waitForTimeout(ms));
    },
    close: () => browser.close(),
  };
}

module.exports = { launchChromium };
