// The tracing desk on a high-density screen: its two pictures join with no
// dark column at 2 and 3 device pixels per CSS pixel.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { GamePage } = require('../support/browser');
const { deskSeam } = require('../support/desk_seam');
const { readPng } = require('../support/png');
const { tracing } = require('../support/screens');
const { useBrowserAndServer } = require('../support/suite');

const suite = useBrowserAndServer();

for (const scale of [2, 3]) {
  test(`the tracing desk at device scale ${scale} has no seam`, async () => {
    const game = await GamePage.open(suite.browser, { scale });
    await game.start(suite.server.url + tracing.query);
    await game.waitForScene(tracing.name);
    await game.play(tracing.gateMs);
    const image = readPng(fs.readFileSync(await game.screenshot(`12_tracing_scale${scale}`)));
    assert.equal(image.width, 1024 * scale);
    const seam = deskSeam(image);
    assert.ok(seam.fraction < 0.02,
      `a dark column at design x ${seam.designX.toFixed(2)} on ${seam.rows} rows`);
    await game.close();
  });
}
