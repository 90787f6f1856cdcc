#!/usr/bin/env node
// Measures the web build as a family meets it, served by platform/web/serve.py
// (precompressed files included) to headless Chromium:
//  - on a 10 Mbit/s link with 40 ms latency (Chromium's own network
//    emulation), a child who taps at once: the time from the address to the
//    game's first frame, and the bytes and requests before it;
//  - the same on the local server without a limit, against the peer: an
//    empty WebGL page of the same toolchain (platform/web/peer, built into
//    build-web/cmake/peer) served the same way, its first frame measured in
//    the same runs, and the ratio of the two medians;
//  - a slow phone: Chromium's CPU slowed 4x on 1.6 Mbit/s with 150 ms and
//    on 10 Mbit/s with 40 ms, the game's first frame tapped at once against
//    the peer's on the same phone and link, and the ratio of the medians;
//  - in each of the three engines (Chromium, Firefox ESR and WebKitGTK as
//    the browser tests drive them, at device scale 1, the game tapped at
//    once), the first frame on the local server beside the peer's;
//  - on the local server: the bytes the server sends, and the time, until
//    the service worker holds the whole game for offline play.
// Each figure is the median of RUNS runs (default 3), each in a fresh profile.
//
//   node measure.js [SITE_FOLDER] [--peer PEER_FOLDER] [--runs N] [--json]
//                                                          (make web-measure)
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { GamePage, launch } = require('./support/browser');
const { launchChromium } = require('./support/engines/chromium');
const { launchFirefox } = require('./support/engines/firefox');
const { launchWebKit } = require('./support/engines/webkit');

const ENGINES = [['Chromium', launchChromium], ['Firefox', launchFirefox],
  ['WebKitGTK', launchWebKit]];

const SERVE = path.resolve(__dirname, '..', '..', 'platform', 'web', 'serve.py');
const LINK = { latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const SLOW_LINK = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// The slow phones: a CPU four times slower on each link.
const PHONES = [
  { name: '4x CPU, 1.6 Mbit/s 150 ms', cpu: 4, link: SLOW_LINK },
  { name: '4x CPU, 10 Mbit/s 40 ms', cpu: 4, link: LINK },
];

function options() {
  const args = process.argv.slice(2);
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 3;
  const peerAt = args.indexOf('--peer');
  const peerGiven = peerAt >= 0 ? args.splice(peerAt, 2)[1] : null;
  const json = args.includes('--json');
  const site = args.find((a) => !a.startsWith('--')) || process.env.BRIGHTPATH_WEB_SITE ||
    path.resolve(__dirname, '..', '..', 'build-web', 'site');
  const peer = peerGiven || path.resolve(site, '..', 'cmake', 'peer');
  if (!Number.isInteger(runs) || runs < 1) throw new Error('--runs wants a whole number');
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    throw new Error(`no web build in ${site}: run make web-build first`);
  }
  if (!fs.existsSync(path.join(peer, 'peer.wasm'))) {
    throw new Error(`no peer page in ${peer}: run make web-build first`);
  }
  return { runs, json, site, peer };
}

// serve.py on a free port, its log read for the bytes of every answer.
function serve(site) {
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const child = spawn(python, [SERVE, '--port', '0', site], { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  let pending = '';
  child.stderr.on('data', (chunk) => {
    pending += chunk;
    const lines = pending.split('\n');
    pending = lines.pop();
    for (const line of lines) {
      const found = /"GET (\S+) [^"]*" (\d+) (\d+)/.exec(line);
      if (found) log.push({ path: found[1], status: Number(found[2]), bytes: Number(found[3]) });
    }
  });
  return new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error('serve.py ended with ' + code)));
    child.stdout.on('data', (chunk) => {
      const found = /open (http:\/\/\S+) in a browser/.exec(String(chunk));
      if (!found) return;
      child.removeAllListeners('exit');
      resolve({ url: found[1], log, close: () => child.kill() });
    });
  });
}

// The child's tap, as soon as the loader listens for it: looked for every
// few milliseconds and sent at the middle of the known viewport, so that the
// measurement adds little wait of its own.
async function tapOnceListening(game) {
  await game.page.waitForFunction(() => window.brightpathStatus && window.brightpathStatus.timings,
    undefined, { timeout: 120000, polling: 5 });
  const size = game.page.viewportSize();
  await game.touch('touchStart', [{ x: size.width / 2, y: size.height / 2, id: 1 }]);
  await game.touch('touchEnd', []);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's link and CPU made those of a slower device (null: as they are).
async function slowDown(game, link, cpu) {
  if (link) {
    await game.cdp.send('Network.enable');
    await game.cdp.send('Network.emulateNetworkConditions', { offline: false, ...link });
  }
  if (cpu) await game.cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
}

// Opens the page, taps as soon as the start screen is there, and reads the
// page's own timings and Resource Timing's bytes up to the first frame.
async function firstFrame(browser, url, link, cpu = null) {
  const game = await GamePage.open(browser, {
    offline: false,
    init: () => performance.setResourceTimingBufferSize(1000),
  });
  try {
    await slowDown(game, link, cpu);
    await game.page.goto(url, { waitUntil: 'commit' });
    await tapOnceListening(game);
    await game.waitFor(() => window.brightpathStatus && window.brightpathStatus.timings &&
      window.brightpathStatus.timings.firstFrame !== undefined,
      undefined, 120000);
    return await game.page.evaluate(() => {
      const at = window.brightpathStatus.timings.firstFrame;
      const entries = [...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource')].filter((e) => e.responseEnd <= at);
      return {
        ms: at,
        bytes: entries.reduce((sum, e) => sum + e.transferSize, 0),
        requests: entries.length,
      };
    });
  } finally {
    await game.close();
  }
}

// The peer page's first frame: the same fresh profile, the same wait.
async function peerFirstFrame(browser, url, link = null, cpu = null) {
  const game = await GamePage.open(browser, { offline: false });
  try {
    await slowDown(game, link, cpu);
    await game.page.goto(url, { waitUntil: 'commit' });
    await game.page.waitForFunction(() => window.peerFirstFrame !== undefined ||
      window.peerFailed !== undefined, undefined, { timeout: 120000, polling: 5 });
    const result = await game.page.evaluate(() => [window.peerFirstFrame, window.peerFailed]);
    if (result[1] !== undefined) throw new Error('the peer page failed: ' + result[1]);
    return { ms: result[0] };
  } finally {
    await game.close();
  }
}

// `expression` polled in `tab` until it gives a number.
async function numberFrom(tab, expression) {
  const until = Date.now() + 120000;
  for (;;) {
    const value = await tab.evaluate(expression);
    if (typeof value === 'number') return value;
    if (Date.now() > until) throw new Error('waited 120 s for ' + expression);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

// One launch of an engine, fresh profile: the game's first frame tapped at
// once, then the peer's, each in a page of its own.
async function engineFirstFrames(launchEngine, url, peerUrl) {
  const engine = await launchEngine({ scale: 1 });
  try {
    const tab = await engine.newTab({ width: 1024, height: 768, scale: 1 });
    await tab.goto(url);
    await numberFrom(tab, 'window.brightpathStatus && window.brightpathStatus.timings ? 0 : null');
    await tab.touch([{ x: 512, y: 384 }], 0);
    const gameMs = await numberFrom(tab, 'window.brightpathStatus.timings.firstFrame');
    const peer = await engine.newTab({ width: 1024, height: 768, scale: 1 });
    await peer.goto(peerUrl);
    const peerMs = await numberFrom(peer, 'window.peerFirstFrame');
    return { name: engine.name, gameMs: Math.round(gameMs), peerMs: Math.round(peerMs) };
  } finally {
    await engine.close();
  }
}

// One visit with the service worker on: the bytes the server sent and the
// seconds until the page says the whole game is kept for offline play.
async function untilOffline(browser, server) {
  const game = await GamePage.open(browser, { offline: true });
  const startAt = server.log.length;
  try {
    const began = Date.now();
    await game.page.goto(server.url, { waitUntil: 'commit' });
    await tapOnceListening(game);
    await game.waitFor(() => window.brightpathStatus && window.brightpathStatus.offline &&
      window.brightpathStatus.offline.state === 'ready', undefined, 300000);
    const seconds = (Date.now() - began) / 1000;
    const answers = server.log.slice(startAt);
    const total = await game.page.evaluate(() => window.brightpathStatus.offline.total);
    return {
      seconds,
      bytes: answers.reduce((sum, a) => sum + a.bytes, 0),
      requests: answers.length,
      gameBytes: total,
    };
  } finally {
    await game.close();
  }
}

async function main() {
  const { runs, json, site, peer } = options();
  const server = await serve(site);
  const peerServer = await serve(peer);
  const browser = await launch();
  const results = { throttled: [], local: [], peer: [], offline: [], phones: {}, engines: {} };
  for (const phone of PHONES) results.phones[phone.name] = { game: [], peer: [] };
  try {
    for (let run = 0; run < runs; ++run) {
      results.throttled.push(await firstFrame(browser, server.url, LINK));
      for (const phone of PHONES) {
        const row = results.phones[phone.name];
        row.game.push(await firstFrame(browser, server.url, phone.link, phone.cpu));
        row.peer.push(await peerFirstFrame(browser, peerServer.url, phone.link, phone.cpu));
      }
      results.peer.push(await peerFirstFrame(browser, peerServer.url));
      results.local.push(await firstFrame(browser, server.url, null));
      results.offline.push(await untilOffline(browser, server));
    }
    for (const [label, launchEngine] of ENGINES) {
      results.engines[label] = [];
      for (let run = 0; run < runs; ++run) {
        results.engines[label].push(await engineFirstFrames(launchEngine, server.url,
          peerServer.url).catch((error) => ({ error: String(error.message || error) })));
      }
    }
  } finally {
    await browser.close();
    server.close();
    peerServer.close();
  }
  const pick = (list, key) => median(list.map((r) => r[key]));
  const summary = {
    runs,
    link: '10 Mbit/s, 40 ms',
    throttledFirstFrameMs: pick(results.throttled, 'ms'),
    throttledBytesBeforeFirstFrame: pick(results.throttled, 'bytes'),
    requestsBeforeFirstFrame: pick(results.throttled, 'requests'),
    localFirstFrameMs: pick(results.local, 'ms'),
    peerLocalFirstFrameMs: pick(results.peer, 'ms'),
    bytesUntilOffline: pick(results.offline, 'bytes'),
    requestsUntilOffline: pick(results.offline, 'requests'),
    secondsUntilOffline: pick(results.offline, 'seconds'),
    gameBytes: pick(results.offline, 'gameBytes'),
  };
  summary.localFirstFrameRatio =
    Number((summary.localFirstFrameMs / summary.peerLocalFirstFrameMs).toFixed(2));
  summary.slowPhones = PHONES.map((phone) => {
    const row = results.phones[phone.name];
    const gameMs = pick(row.game, 'ms'), peerMs = pick(row.peer, 'ms');
    return { phone: phone.name, gameMs, peerMs, ratio: Number((gameMs / peerMs).toFixed(2)) };
  });
  summary.engines = Object.entries(results.engines).map(([label, list]) => {
    const done = list.filter((r) => !r.error);
    if (done.length === 0) return { engine: label, error: list[0].error };
    const gameMs = pick(done, 'gameMs'), peerMs = pick(done, 'peerMs');
    return { engine: done[0].name, gameMs, peerMs, ratio: Number((gameMs / peerMs).toFixed(2)) };
  });
  if (json) {
    console.log(JSON.stringify({ summary, results }, null, 1));
    return;
  }
  const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
  console.log(`web measurements, median of ${runs} (${site})`);
  console.log(`  first frame on ${summary.link}, tapped at once: ${summary.throttledFirstFrameMs} ms`);
  console.log(`  bytes before the first frame: ${mb(summary.throttledBytesBeforeFirstFrame)} ` +
    `in ${summary.requestsBeforeFirstFrame} requests`);
  console.log(`  first frame on the local server: ${summary.localFirstFrameMs} ms, the empty ` +
    `WebGL page's ${summary.peerLocalFirstFrameMs} ms: ${summary.localFirstFrameRatio}x`);
  for (const row of summary.slowPhones) {
    console.log(`  slow phone (${row.phone}), tapped at once: first frame ${row.gameMs} ms, ` +
      `the empty WebGL page's ${row.peerMs} ms: ${row.ratio}x`);
  }
  for (const row of summary.engines) {
    console.log(row.error ? `  ${row.engine}: not measured (${row.error})`
      : `  ${row.engine}, local server, tapped at once: first frame ${row.gameMs} ms, the ` +
        `empty WebGL page's ${row.peerMs} ms: ${row.ratio}x`);
  }
  console.log(`  until fully offline (local server): ${mb(summary.bytesUntilOffline)} in ` +
    `${summary.requestsUntilOffline} requests, ${summary.secondsUntilOffline.toFixed(1)} s ` +
    `(the game's files: ${mb(summary.gameBytes)} uncompressed)`);
}

main().catch((error) => {
  console.error('measure: ' + (error.message || error));
  process.exit(1);
});
