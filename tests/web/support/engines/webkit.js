// WebKitGTK (Debian's, the engine family of Safari) through selenium-webdriver
// and WebKitWebDriver, its MiniBrowser in a window on a virtual display of
// its own; the device scale is GTK's (GDK_SCALE), fixed for the session.
// Touches are WebDriver touch actions where the driver takes them, mouse
// actions otherwise.
'use strict';

const fs = require('node:fs');
const net = require('node:net');
const { spawn } = require('node:child_process');
const { Builder } = require('selenium-webdriver');
const input = require('selenium-webdriver/lib/input');
const { startDisplay } = require('./display');

const DRIVER = process.env.BRIGHTPATH_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.BRIGHTPATH_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForDriver(port, driverProcess) {
  for (let attempt = 0; attempt < 100; ++attempt) {
    if (driverProcess.exitCode !== null) throw new Error('WebKitWebDriver ended at start');
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('WebKitWebDriver did not listen');
}

async function launchWebKit({ scale = 1 } = {}) {
  for (const file of [DRIVER, MINIBROWSER]) {
    if (!fs.existsSync(file)) throw new Error(`no ${file}: run make deps`);
  }
  const display = await startDisplay();
  const port = await freePort();
  const driverProcess = spawn(DRIVER, ['--port=' + port], {
    env: { ...process.env, DISPLAY: display.name, GDK_SCALE: String(scale) },
    stdio: 'ignore',
  });
  let driver;
  try {
    await waitForDriver(port, driverProcess);
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    }).build();
  } catch (error) {
    driverProcess.kill();
    await display.stop();
    throw error;
  }
  let current = await driver.getWindowHandle();
  let touchWorks = true;
  const first = { handle: current, used: false };

  async function use(handle) {
    if (handle !== current) await driver.switchTo().window(handle);
    current = handle;
  }

  async function pointerPath(points, stepMs, type) {
    const pointer = new input.Pointer('finger', type);
    let actions = driver.actions({ async: true, devices: [pointer] })
      .move({ x: Math.round(points[0].x), y: Math.round(points[0].y), origin: input.Origin.VIEWPORT })
      .press();
    let at = { x: Math.round(points[0].x), y: Math.round(points[0].y) };
    for (const point of points.slice(1)) {
      let next = { x: Math.round(point.x), y: Math.round(point.y) };
      // The driver ends a move to where the finger already is at once,
      // whatever its duration: a finger held still trembles by a pixel.
      if (next.x === at.x && next.y === at.y) next = { x: next.x + (next.x > point.x ? -1 : 1), y: next.y };
      actions = actions.move({ x: next.x, y: next.y, origin: input.Origin.VIEWPORT,
        duration: Math.round(stepMs) });
      at = next;
    }
    await actions.release().perform();
  }

  const version = (await driver.getCapabilities()).get('browserVersion');
  return {
    name: 'WebKitGTK ' + version,
    async newTab({ width, height }) {
      let handle;
      if (!first.used) {
        first.used = true;
        handle = first.handle;
      } else {
        // A window, not a tab: input actions sent to MiniBrowser's second
        // tab never complete (WebKitGTK 2.50), while every window is shown
        // and takes them.
        await driver.switchTo().newWindow('window');
        handle = current = await driver.getWindowHandle();
      }
      await use(handle);
      // The window's size less the browser's bar gives the page's.
      await driver.manage().window().setRect({ width, height });
      const inner = await driver.executeScript('return [innerWidth, innerHeight]');
      await driver.manage().window().setRect({ width: width * 2 - inner[0],
        height: height * 2 - inner[1] });
      return {
        console: [],
        goto: async (url) => { await use(handle); await driver.get(url); },
        reload: async () => { await use(handle); await driver.navigate().refresh(); },
        evaluate: async (expression) => {
          await use(handle);
          return driver.executeScript(`return (${expression});`);
        },
        front: () => use(handle),
        async touch(points, stepMs) {
          await use(handle);
          if (touchWorks) {
            try {
              await pointerPath(points, stepMs, input.Pointer.Type.TOUCH);
              return;
            } catch (error) {
              if (!/unsupported|not supported|invalid argument/i.test(error.message)) throw error;
              touchWorks = false;
            }
          }
          await pointerPath(points, stepMs, input.Pointer.Type.MOUSE);
        },
        screenshot: async () => { await use(handle); return Buffer.from(await driver.takeScreenshot(), 'base64'); },
        close: async () => { await use(handle); await driver.close(); current = null; },
      };
    },
    async close() {
      try {
        await driver.quit();
      } finally {
        driverProcess.kill();
        await display.stop();
      }
    },
  };
}

module.exports = { launchWebKit };
