// Chromium (Debian's) through playwright-core, headless, touches through
// the DevTools protocol: the same tab interface as the other engines.
'use strict';

const { launch } = require('../browser');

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
      const tab = {
        console: [],
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (expression) => page.evaluate(expression),
        front: () => page.bringToFront(),
        async touch(points, stepMs) {
          await touch('touchStart', [points[0]]);
          for (const point of points.slice(1)) {
            await touch('touchMove', [point]);
            await page.waitForTimeout(stepMs);
          }
          await touch('touchEnd', []);
        },
        screenshot: () => page.screenshot(),
        close: () => page.close(),
      };
      page.on('console', (message) => tab.console.push(message.text()));
      page.on('pageerror', (error) => tab.console.push('pageerror: ' + error.message));
      return tab;
    },
    close: () => browser.close(),
  };
}

module.exports = { launchChromium };
