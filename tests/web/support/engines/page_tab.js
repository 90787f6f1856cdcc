// The tab interface the journeys drive, over a page of playwright-core or
// puppeteer-core (their pages answer the same calls); `finger` is the
// engine's own way to touch: start(point), move(point), end().
'use strict';

function pageTab(page, finger, pause) {
  const tab = {
    console: [],
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (expression) => page.evaluate(expression),
    front: () => page.bringToFront(),
    async touch(points, stepMs) {
      await finger.start(points[0]);
      for (const point of points.slice(1)) {
        await finger.move(point);
        await pause(stepMs);
      }
      await finger.end();
    },
    screenshot: () => page.screenshot(),
    close: () => page.close(),
  };
  page.on('console', (message) => tab.console.push(message.text()));
  page.on('pageerror', (error) => tab.console.push('pageerror: ' + error.message));
  return tab;
}

module.exports = { pageTab };
