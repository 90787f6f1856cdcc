// The core journeys, the same in every engine: the walk from the start tap
// to one stroke on letter A (its tracing screen's desk looked at, at device
// scale 2), two tabs keeping each other's records, and, after that one
// visit, the game with the server gone, its progress kept over the reload.
// Each engine's test file runs them in order in one profile.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { deskSeam } = require('./desk_seam');
const { readPng } = require('./png');
const { corner, gate, home, intro, levelMap, picker, tracing } = require('./screens');
const { startServer } = require('./server');

const DESIGN = { width: 1024, height: 768 };
const SCALE = 2;
const RECORD = /\nlevels11 1\n/;
// A driver that stops answering fails its test instead of holding the suite.
const LIMIT = { timeout: 180000 };

// A tab's game, driven at design coordinates (origin bottom-left).
class Game {
  constructor(tab) {
    this.tab = tab;
  }

  value(expression) {
    return this.tab.evaluate(expression);
  }

  async waitFor(expression, what, timeout = 20000) {
    const until = Date.now() + timeout;
    for (;;) {
      if (await this.value(`!!(${expression})`)) return;
      if (Date.now() > until) {
        const status = await this.value('JSON.stringify(window.brightpathStatus)');
        throw new Error(`waited ${timeout} ms for ${what}; status ${status}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  stage(name) {
    return this.waitFor(`window.brightpathStatus && window.brightpathStatus.stage === '${name}'`,
      'stage ' + name);
  }

  scene(name, timeout) {
    return this.waitFor(`window.brightpathStatus && window.brightpathStatus.scene === '${name}'`,
      'scene ' + name, timeout);
  }

  // The game's own clock `ms` further on: on a busy machine frames come slower.
  async play(ms) {
    const start = await this.value('window.brightpathStatus.gameSeconds || 0');
    await this.waitFor(`(window.brightpathStatus.gameSeconds || 0) >= ${start + ms / 1000}`,
      `${ms} ms of play`, 20000 + 4 * ms);
  }

  async toPage(x, y) {
    const [width, height] = await this.value('[innerWidth, innerHeight]');
    return { x: (x * width) / DESIGN.width, y: height - (y * height) / DESIGN.height };
  }

  async tap(x, y) {
    await this.tab.touch([await this.toPage(x, y)], 0);
  }

  async drag(from, to, seconds) {
    const steps = Math.max(2, Math.round(seconds * 30));
    const start = await this.toPage(...from), end = await this.toPage(...to);
    const points = [];
    for (let i = 0; i <= steps; ++i) {
      points.push({ x: start.x + ((end.x - start.x) * i) / steps,
        y: start.y + ((end.y - start.y) * i) / steps });
    }
    await this.tab.touch(points, (seconds * 1000) / steps);
  }

  async start(url) {
    await this.tab.goto(url);
    await this.stage('ready');
    await this.tap(DESIGN.width / 2, DESIGN.height / 2);
    await this.stage('running');
  }

  // Date.now() held at its present value (the gate draws its sum from the
  // wall clock's second, so a wrong answer brings back the same tiles), or
  // let go again.
  holdClock(held) {
    return this.value(held
      ? '(window.realDateNow = window.realDateNow || Date.now, ' +
        'Date.now = ((t) => () => t)(window.realDateNow()), true)'
      : '(window.realDateNow && (Date.now = window.realDateNow), true)');
  }

  // From the home screen through the parental gate (the grown-ups button
  // held past its 2 s), each slot tried in turn.
  async openCorner() {
    await this.holdClock(true);
    await this.drag(home.grownUps, home.grownUps, 2.6);
    await this.play(700);
    for (const slot of gate.slots) {
      await this.tap(...slot);
      await this.play(1800);
      if ((await this.value('window.brightpathStatus.scene')) === corner.name) break;
    }
    await this.holdClock(false);
    await this.scene(corner.name);
  }

  settings() {
    return this.value("localStorage.getItem('brightpath-settings')");
  }

  problems() {
    return this.tab.console.filter((line) => /pageerror|Aborted|not loaded|missing/.test(line));
  }
}

function screenshotFolder() {
  const folder = process.env.BRIGHTPATH_WEB_SCREENSHOTS ||
    path.resolve(__dirname, '..', '..', '..', 'build-web', 'screenshots');
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}

// Registers the journeys for the engine `launchEngine` starts, its files
// named with `label`. `asksToKeep`: the engine asks the user before it keeps
// a site's storage (the corner then offers it); its launcher answers that
// question yes without showing it.
function coreJourneys(label, launchEngine, { asksToKeep = false } = {}) {
  const run = { server: null, engine: null, game: null };
  before(async () => {
    run.server = await startServer();
    run.engine = await launchEngine({ scale: SCALE });
  });
  after(async () => {
    await run.engine?.close();
    await run.server?.close();
  });
  const newGame = async () => new Game(await run.engine.newTab({ ...DESIGN, scale: SCALE }));

  test(`${label}: the walk from the start tap to a stroke on letter A; the desk has no seam`,
    LIMIT, async (t) => {
      t.diagnostic(run.engine.name);
      const game = (run.game = await newGame());
      await game.start(run.server.url);
      await game.scene(home.name, 15000);
      await game.play(home.busyMs);
      await game.tap(...home.play);
      await game.scene(intro.name);
      await game.scene(levelMap.name, intro.leavesAfterMs + 5000);
      await game.play(levelMap.busyMs);
      await game.tap(...levelMap.level1);
      await game.scene(picker.name);
      await game.play(picker.busyMs);
      await game.tap(...picker.letter1);
      await game.scene(tracing.name);
      await game.play(tracing.gateMs);

      const shot = await game.tab.screenshot();
      fs.writeFileSync(path.join(screenshotFolder(), `${label}_tracing_scale${SCALE}.png`), shot);
      const image = readPng(shot);
      assert.equal(image.width, DESIGN.width * SCALE, 'the screenshot is in device pixels');
      const seam = deskSeam(image);
      assert.ok(seam.fraction < 0.02,
        `a dark column at design x ${seam.designX.toFixed(2)} on ${seam.rows} rows`);

      await game.drag(tracing.capital, tracing.small, 0.8);
      await game.waitFor(`${RECORD}.test(localStorage.getItem('brightpath-settings') || '')`,
        'the stroke recorded');
      assert.deepEqual(game.problems(), []);
    });

  test(`${label}: the grown-ups' corner offers to keep the game ` +
    (asksToKeep ? 'and asks the browser from there' : 'nowhere: the browser decides itself'),
    LIMIT, async () => {
    const game = run.game;
    await game.start(run.server.url + '?screen=' + home.name);
    await game.scene(home.name);
    await game.play(home.busyMs);
    // Asked silently once the game ran where the engine decides itself (not
    // at all where it has no such question, as WebKitGTK); never 'asking'.
    const offered = await game.value('!!(navigator.storage && navigator.storage.persist)');
    const atPlay = await game.value('window.brightpathStatus.persisted');
    const expected = asksToKeep ? [false] : offered ? [true, false] : [null, undefined];
    assert.ok(expected.includes(atPlay), `kept: ${atPlay} while the child plays`);
    assert.equal(await game.value("document.getElementById('keep').hidden"), true);

    await game.openCorner();
    await game.play(corner.busyMs);
    const shown = !(await game.value("document.getElementById('keep').hidden"));
    fs.writeFileSync(path.join(screenshotFolder(), `${label}_corner_keep.png`),
      await game.tab.screenshot());
    assert.equal(shown, asksToKeep, 'the button is shown only where the browser would ask');
    if (asksToKeep) {
      const [x, y] = await game.value("(() => { const r = document.getElementById('keep')" +
        '.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
      await game.tab.touch([{ x, y }], 0);
      await game.waitFor('window.brightpathStatus.persisted === true', 'the storage kept');
      assert.equal(await game.value("document.getElementById('keep').textContent"),
        'Kept on this device');
      fs.writeFileSync(path.join(screenshotFolder(), `${label}_corner_kept.png`),
        await game.tab.screenshot());
      await game.play(600);
      assert.equal(await game.value('window.brightpathStatus.scene'), corner.name,
        'the tap on the button reached no control of the corner');
    }
    assert.deepEqual(game.problems(), []);
  });

  // Saved for offline play first, so that the journey after this one finds
  // the whole game kept.
  test(`${label}: saved for offline play, then two tabs keep each other's records`, LIMIT,
    async () => {
    const first = run.game;
    await first.waitFor("window.brightpathStatus.offline && " +
      "window.brightpathStatus.offline.state === 'ready'", 'ready to play offline', 60000);
    await first.start(run.server.url + '?screen=phase_1_tracing&letter=3&level=1');
    await first.scene(tracing.name);
    const second = await newGame();
    await second.start(run.server.url + '?screen=phase_1_tracing&letter=2&level=1');
    await second.scene(tracing.name);
    for (const game of [second, first]) {
      await game.tab.front();
      await game.play(tracing.gateMs);
      await game.drag(tracing.capital, tracing.small, 0.6);
      await game.play(600);
    }
    const item = await first.settings();
    for (const key of ['levels11', 'levels21', 'levels31']) {
      assert.match(item, new RegExp(`\\n${key} 1\\n`), key);
    }
    assert.deepEqual([...first.problems(), ...second.problems()], []);
    await second.tab.close();
    await first.tab.front();
  });

  test(`${label}: after one visit it plays with the server gone, its progress kept`, LIMIT,
    async () => {
    const game = run.game;
    await run.server.close();
    await game.tab.reload();
    await game.stage('ready');
    await game.tap(DESIGN.width / 2, DESIGN.height / 2);
    await game.scene(tracing.name);
    await game.play(tracing.gateMs);
    assert.match(await game.settings(), RECORD);
    assert.deepEqual(game.problems(), []);
  });
}

module.exports = { coreJourneys };
