// The audio devices' case table (tests/audio/device_cases.json, which the
// native suite runs on the SDL device and the recorder) on the Web Audio
// device, in Chromium, Firefox and WebKitGTK: the test page of the web build
// folder runs each case through the audio engine and hears it through the
// page's sound graph. A device that plays nothing fails the table there too.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { launchChromium } = require('../support/engines/chromium');
const { launchFirefox } = require('../support/engines/firefox');
const { launchWebKit } = require('../support/engines/webkit');
const { siteFolder, startServer } = require('../support/server');

const TABLE_FILE = path.resolve(__dirname, '..', '..', 'audio', 'device_cases.json');
const TABLE_TEXT = fs.readFileSync(TABLE_FILE, 'utf8');
const TABLE = JSON.parse(TABLE_TEXT);
// A driver that stops answering fails its test instead of holding the suite.
const LIMIT = { timeout: 180000 };

function pageFolder() {
  const folder = process.env.BRIGHTPATH_WEB_AUDIO_CASES ||
    path.join(siteFolder(), '..', 'cmake', 'audio-cases');
  if (!fs.existsSync(path.join(folder, 'web_audio_cases.wasm'))) {
    throw new Error(`no audio case page in ${folder}: run make test-web`);
  }
  return folder;
}

// An 8-bit mono WAV of a square tone, `seconds` long, as the native suite
// writes its sounds.
function wav(seconds) {
  const rate = 8000;
  const samples = Math.round(seconds * rate);
  const bytes = Buffer.alloc(44 + samples);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + samples, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(rate, 28);
  bytes.writeUInt16LE(1, 32);
  bytes.writeUInt16LE(8, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(samples, 40);
  for (let i = 0; i < samples; ++i) bytes[44 + i] = Math.floor(i / 20) % 2 ? 200 : 56;
  return bytes;
}

async function waitFor(tab, expression, what, timeout = 20000) {
  const until = Date.now() + timeout;
  while (!(await tab.evaluate(`!!(${expression})`))) {
    if (Date.now() > until) {
      const state = await tab.evaluate('JSON.stringify(window.audioCases)');
      throw new Error(`waited ${timeout} ms for ${what}; the page: ${state}; its log: ` +
        tab.console.join(' | '));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Runs the table in the page: each case's outcome ({name, failures,
// expectsSound} or {name, skipped}).
async function runTable(engine, tab, { silent = false } = {}) {
  assert.ok(await tab.evaluate(`window.audioCases.run(${JSON.stringify(TABLE_TEXT)}, ${silent})`));
  await waitFor(tab, "window.audioCases.state === 'ready'", 'the cases', 60000);
  const { outcomes, error } = JSON.parse(await tab.evaluate(
    'JSON.stringify({ outcomes: window.audioCases.outcomes, error: window.audioCases.error })'));
  assert.equal(error, null, `${engine.name}: ${error}; the page said ${tab.console.join(' | ')}`);
  assert.deepEqual(outcomes.map((o) => o.name), TABLE.cases.map((c) => c.name));
  return outcomes;
}

// The page in a new tab, loaded; its sound still locked.
async function openPage(engine, server) {
  const tab = await engine.newTab({ width: 640, height: 480, scale: 1 });
  await tab.goto(server.url + 'index.html');
  await waitFor(tab, "window.audioCases.state === 'ready'", 'the page to load');
  return tab;
}

// The tap that unlocks sound, as a child's first tap does.
async function unlock(engine, tab) {
  await tab.touch([{ x: 320, y: 240 }], 0);
  await waitFor(tab, "!['locked', 'unlocking'].includes(window.audioCases.sound)",
    'the tap to unlock sound');
  assert.equal(await tab.evaluate('window.audioCases.sound'), 'running',
    `${engine.name}: the sound context runs after the tap`);
}

// Every case that expects a sound fails.
function assertSilent(outcomes, why) {
  const sounding = outcomes.filter((o) => o.expectsSound);
  assert.ok(sounding.length > 0, 'some case expects a sound');
  for (const outcome of sounding) {
    assert.ok(outcome.failures.length > 0, `${outcome.name} passed ${why}`);
  }
}

function failuresOf(engineName, outcomes) {
  return outcomes.flatMap((o) => (o.failures || []).map((f) => `${engineName}: ${o.name}: ${f}`));
}

async function withEngine(launch, use) {
  const server = await startServer(pageFolder());
  for (const [file, seconds] of Object.entries(TABLE.sounds)) server.overrides['/' + file] = wav(seconds);
  let engine;
  try {
    engine = await launch();
    await use(engine, server);
  } finally {
    await engine?.close();
    await server.close();
  }
}

// Only a case the table skips for the web device, with its reason, may be
// left out.
function assertPasses(engine, outcomes) {
  for (const outcome of outcomes) {
    const reason = TABLE.cases.find((c) => c.name === outcome.name).skip?.web;
    assert.equal(outcome.skipped, reason, `${engine.name}: ${outcome.name} skipped`);
  }
  assert.deepEqual(failuresOf(engine.name, outcomes), []);
}

test('Chromium: the Web Audio device passes every case once sound is unlocked; ' +
  'before the tap, and on a device that plays nothing, they fail', LIMIT,
() => withEngine(launchChromium, async (engine, server) => {
  const tab = await openPage(engine, server);
  assertSilent(await runTable(engine, tab), 'before the tap unlocked sound');
  await unlock(engine, tab);
  assertPasses(engine, await runTable(engine, tab));
  assertSilent(await runTable(engine, tab, { silent: true }), 'in silence');
  await tab.close();
}));

for (const [name, launch] of [['Firefox', () => launchFirefox({ sound: true })],
  ['WebKitGTK', launchWebKit]]) {
  test(`${name}: the Web Audio device passes every case`, LIMIT,
    () => withEngine(launch, async (engine, server) => {
      const tab = await openPage(engine, server);
      await unlock(engine, tab);
      assertPasses(engine, await runTable(engine, tab));
      await tab.close();
    }));
}
